/*
 * Builds the one-line upload progress display and fits it to a terminal width. Width is counted in
 * columns, not bytes: NextCodePoint walks the UTF-8, CodePointColumns gives each code point zero,
 * one or two columns, and DisplayColumns and Shortened build on those two. FitProgressLine derives
 * the percent, rate and remaining time. It then drops figures from the end until the name has
 * room, shortening the name and, as a last resort, the whole line.
 */
#include "tools/tessel-upload/ProgressLine.h"

#include <cstdio>
#include <vector>

#include "common/text/Format.h"
#include "tools/tessel-upload/Texts.h"

namespace tessel_upload {
namespace {

// Decodes the UTF-8 sequence at text[*pos], moving past it; U+FFFD for a bad byte.
char32_t NextCodePoint(std::string_view text, size_t* pos) {
  unsigned char lead = static_cast<unsigned char>(text[*pos]);
  // The lead byte gives the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3, 11110xxx is 4; a
  // continuation byte or any other lead byte is invalid (0).
  size_t length = lead < 0x80           ? 1
                  : (lead >> 5) == 0x6  ? 2
                  : (lead >> 4) == 0xE  ? 3
                  : (lead >> 3) == 0x1E ? 4
                                        : 0;
  if (length == 0 || *pos + length > text.size()) {
    ++*pos;
    return 0xFFFD;
  }
  // The mask keeps the lead byte's payload bits and continuation bytes are not checked; for "é"
  // (C3 A9): 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 = 0xE9.
  char32_t code = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i)
    code = (code << 6) | (static_cast<unsigned char>(text[*pos + i]) & 0x3F);
  *pos += length;
  return code;
}

bool IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) || (c >= 0x20000 && c <= 0x3FFFD);
}

int CodePointColumns(char32_t c) {
  // Control characters take no columns.
  if (c < 0x20 || c == 0x7F) return 0;
  return IsWide(c) ? 2 : 1;
}

// The longest front of `text` that fits `columns`, with "…" when shortened.
std::string Shortened(std::string_view text, int columns) {
  if (DisplayColumns(text) <= columns) return std::string(text);
  if (columns <= 0) return std::string();
  std::string out;
  int used = 0;
  for (size_t pos = 0; pos < text.size();) {
    size_t start = pos;
    int width = CodePointColumns(NextCodePoint(text, &pos));
    // One column is kept for the ellipsis; "abcdef" in 4 columns keeps "abc" and becomes "abc…".
    if (used + width > columns - 1) break;
    out.append(text.substr(start, pos - start));
    used += width;
  }
  return out + "…";
}

}  // namespace

int DisplayColumns(std::string_view text) {
  int columns = 0;
  for (size_t pos = 0; pos < text.size();) columns += CodePointColumns(NextCodePoint(text, &pos));
  return columns;
}

std::string RateText(uint64_t bytesPerSecond) {
  char text[32];
  // Divides by 1048576, so 1310720 bytes per second shows as "1.25 MB/s".
  std::snprintf(text, sizeof text, "%.2f MB/s", static_cast<double>(bytesPerSecond) / 1048576.0);
  return text;
}

std::string DurationText(uint64_t seconds) {
  char text[32];
  // 3725 s gives "1:02:05"; 65 s gives "1:05", with the minutes unpadded below an hour.
  if (seconds >= 3600) {
    std::snprintf(text, sizeof text, "%llu:%02llu:%02llu", static_cast<unsigned long long>(seconds / 3600),
                  static_cast<unsigned long long>(seconds / 60 % 60),
                  static_cast<unsigned long long>(seconds % 60));
  } else {
    std::snprintf(text, sizeof text, "%llu:%02llu", static_cast<unsigned long long>(seconds / 60),
                  static_cast<unsigned long long>(seconds % 60));
  }
  return text;
}

std::string FitProgressLine(const ProgressFigures& f, int columns) {
  // The clamp keeps the percent at most 100 and stops the remaining-bytes subtraction below from
  // wrapping.
  uint64_t sent = f.sentBytes < f.totalBytes ? f.sentBytes : f.totalBytes;
  uint64_t percent = f.totalBytes ? sent * 100 / f.totalBytes : 0;
  uint64_t rate = f.elapsedMs ? sent * 1000 / f.elapsedMs : 0;
  // Figures in the order they are given up when the line is too narrow.
  std::vector<std::string> parts{
      "[" + std::to_string(f.number) + "/" + std::to_string(f.count) + "]", std::to_string(percent) + "%",
      common::FormatSize(sent, false) + "/" + common::FormatSize(f.totalBytes, false)};
  // Rate figures appear only when the rate is above zero, which also avoids dividing by zero for
  // the time left; 2000000 bytes in 4000 ms gives 500000 bytes per second.
  if (rate > 0) {
    parts.push_back(RateText(rate));
    parts.push_back(DurationText((f.totalBytes - sent) / rate) + Tr(" left"));
    parts.push_back(DurationText(f.elapsedMs / 1000) + Tr(" elapsed"));
  }
  int room = columns - 1;
  for (;;) {
    std::string figures;
    for (const std::string& part : parts) figures += (figures.empty() ? "" : "  ") + part;
    // The 2 is the separator placed before the name.
    int left = room - DisplayColumns(figures) - 2;
    // A name needs a few columns to say anything; otherwise a figure goes.
    if (left >= 8 || parts.size() == 1) {
      std::string line = figures;
      if (left > 0) line += "  " + Shortened(f.name, left);
      // When only the counter is left, the line can still exceed room, and then the whole line is
      // shortened.
      return DisplayColumns(line) <= room ? line : Shortened(line, room);
    }
    // Figures go from the end: elapsed time first, then time left, rate, bytes and percent; the
    // counter always stays.
    parts.pop_back();
  }
}

}  // namespace tessel_upload
