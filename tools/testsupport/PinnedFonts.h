// Pins the fonts of a test program that compares pictures with text in them:
// fontconfig reads the drawing layer's test configuration, which knows only
// the DejaVu and WenQuanYi faces, before the first text is laid out.
// Include it in one file of the program.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

namespace testsupport {

class PinnedFontsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { setenv("FONTCONFIG_FILE", TESSEL_SOURCE_DIR "/platform/draw/testdata/fonts.conf", 1); }
};

inline ::testing::Environment* const kPinnedFonts = ::testing::AddGlobalTestEnvironment(new PinnedFontsEnvironment);

}  // namespace testsupport
