// The live progress line: the picture counter, percent, bytes sent of the
// real total (sizes after conversion), rate, elapsed and remaining time, and
// the picture's name, fitted to the terminal's width.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tessel_upload {

struct ProgressFigures {
  int number = 0;
  int count = 0;
  std::string name;
  uint64_t sentBytes = 0;
  uint64_t totalBytes = 0;
  uint64_t elapsedMs = 0;
};

// Columns a UTF-8 text takes on a terminal (East Asian wide characters take two).
int DisplayColumns(std::string_view text);

// "1.25 MB/s" of a byte count per second.
std::string RateText(uint64_t bytesPerSecond);

// "1:05" or "1:02:05".
std::string DurationText(uint64_t seconds);

// The line, at most `columns` - 1 columns wide (the last column stays free so
// that the terminal never wraps); the name is shortened first, then the
// figures are dropped from the right.
std::string FitProgressLine(const ProgressFigures& figures, int columns);

}  // namespace tessel_upload
