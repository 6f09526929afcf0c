// Golden-image comparison for drawing tests: a rendered 32-bit image is
// compared with a committed PNG within a per-channel tolerance. On a mismatch
// the rendered image is written beside the expected one as "<name>.actual.png"
// and the message names the pixels that differ. Setting TESSEL_UPDATE_GOLDEN=1
// writes the expected PNG instead (then look at it before committing it).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace testsupport {

// Pixels: top-down rows of blue, green, red, alpha bytes, colour premultiplied
// (a Cairo ARGB32 image). `tolerance` is the largest difference allowed in
// any channel; `allowed_pixels` how many pixels may exceed it.
::testing::AssertionResult MatchesGoldenImage(const std::uint8_t* pixels, int width, int height, int stride,
                                              const std::string& expected_png, int tolerance = 8,
                                              int allowed_pixels = 0);

}  // namespace testsupport
