// Pins the fonts of a drawing test program: fontconfig reads the test's own
// configuration (testdata/fonts.conf), which knows only the DejaVu and
// WenQuanYi faces, before the first text is laid out.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

namespace platform {

class PinnedFontsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { setenv("FONTCONFIG_FILE", TESSEL_TESTDATA_DIR "/fonts.conf", 1); }
};

// Registered once per program by the file that includes this header first.
inline ::testing::Environment* const kPinnedFonts =
    ::testing::AddGlobalTestEnvironment(new PinnedFontsEnvironment);

}  // namespace platform
