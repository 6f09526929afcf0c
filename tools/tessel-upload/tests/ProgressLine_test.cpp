// The live progress line: what it says and that it never passes the width.
#include "tools/tessel-upload/ProgressLine.h"

#include <gtest/gtest.h>

namespace tessel_upload {
namespace {

TEST(ProgressLine, ColumnsCountWideCharactersTwice) {
  EXPECT_EQ(DisplayColumns("abc"), 3);
  EXPECT_EQ(DisplayColumns("西湖.jpg"), 8);
  EXPECT_EQ(DisplayColumns("…"), 1);
  // A broken byte counts as one replacement character.
  EXPECT_EQ(DisplayColumns("a\xFF"), 2);
}

TEST(ProgressLine, SaysPercentBytesRateAndTimes) {
  ProgressFigures figures{2, 5, "西湖", 524288, 1048576, 2000};
  EXPECT_EQ(FitProgressLine(figures, 200),
            "[2/5]  50%  512.00 KB/1.00 MB  0.25 MB/s  0:02 left  0:02 elapsed  西湖");
  // Before the first byte there is no rate to tell.
  figures.sentBytes = 0;
  EXPECT_EQ(FitProgressLine(figures, 200), "[2/5]  0%  0 B/1.00 MB  西湖");
  // Framing bytes never make it pass the total.
  figures.sentBytes = 2000000;
  EXPECT_EQ(FitProgressLine(figures, 200).substr(0, 11), "[2/5]  100%");
}

TEST(ProgressLine, NeverPassesTheWidthWhateverTheName) {
  const std::string names[] = {"short", std::string(300, 'x'),
                               "一张名字很长很长很长很长很长很长很长很长很长很长很长的照片"};
  for (const std::string& name : names) {
    for (int columns : {20, 40, 60, 80, 132}) {
      ProgressFigures figures{12, 345, name, 123456789, 987654321, 61000};
      std::string line = FitProgressLine(figures, columns);
      EXPECT_LE(DisplayColumns(line), columns - 1) << columns << ": " << line;
      EXPECT_EQ(line.substr(0, 8), "[12/345]") << line;
    }
  }
}

TEST(ProgressLine, DurationsAndRates) {
  EXPECT_EQ(DurationText(0), "0:00");
  EXPECT_EQ(DurationText(65), "1:05");
  EXPECT_EQ(DurationText(3725), "1:02:05");
  EXPECT_EQ(RateText(1310720), "1.25 MB/s");
}

}  // namespace
}  // namespace tessel_upload
