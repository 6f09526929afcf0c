// Golden-image comparison over Cairo's PNG reader and writer.
#include "tools/testsupport/GoldenImage.h"

#include <cairo.h>
#include <stdlib.h>

#include <cstdlib>
#include <cstring>
#include <sstream>

namespace testsupport {
namespace {

// Caps how many differing pixels the failure message lists; the count in the message still
// includes all of them.
constexpr int kReportedPixels = 8;

cairo_surface_t* Wrap(const std::uint8_t* pixels, int width, int height, int stride) {
  // Cairo only reads the data when writing the PNG.
  return cairo_image_surface_create_for_data(const_cast<std::uint8_t*>(pixels), CAIRO_FORMAT_ARGB32, width,
                                             height, stride);
}

// Drops the last four characters (taken as ".png"), so "button.png" becomes "button.actual.png"; a
// name of four characters or fewer keeps all of them.
std::string ActualPath(const std::string& expected) {
  const std::string stem = expected.size() > 4 ? expected.substr(0, expected.size() - 4) : expected;
  return stem + ".actual.png";
}

// Lower-case hex without leading zeros: 0x00ff0000 prints as "ff0000".
std::string Hex(std::uint32_t value) {
  std::ostringstream out;
  out << std::hex << value;
  return out.str();
}

}  // namespace

::testing::AssertionResult MatchesGoldenImage(const std::uint8_t* pixels, int width, int height, int stride,
                                              const std::string& expected_png, int tolerance,
                                              int allowed_pixels) {
  cairo_surface_t* actual = Wrap(pixels, width, height, stride);
  const char* update = getenv("TESSEL_UPDATE_GOLDEN");
  // Only the exact value "1" selects update mode, which writes the PNG and succeeds without
  // comparing.
  if (update != nullptr && std::strcmp(update, "1") == 0) {
    cairo_surface_write_to_png(actual, expected_png.c_str());
    cairo_surface_destroy(actual);
    return ::testing::AssertionSuccess() << "wrote " << expected_png;
  }
  // Cairo returns a surface in an error state rather than null when the file is missing or
  // unreadable, which the status check below catches.
  cairo_surface_t* expected = cairo_image_surface_create_from_png(expected_png.c_str());
  // Every failure path returns through this lambda, which destroys both surfaces, so those paths
  // must not destroy them themselves.
  auto fail = [&](std::ostringstream& why) {
    cairo_surface_write_to_png(actual, ActualPath(expected_png).c_str());
    cairo_surface_destroy(actual);
    cairo_surface_destroy(expected);
    return ::testing::AssertionFailure()
           << why.str() << "; rendered image written to " << ActualPath(expected_png);
  };
  std::ostringstream why;
  if (cairo_surface_status(expected) != CAIRO_STATUS_SUCCESS) {
    why << "cannot read " << expected_png;
    return fail(why);
  }
  const int ew = cairo_image_surface_get_width(expected), eh = cairo_image_surface_get_height(expected);
  if (ew != width || eh != height) {
    why << "size " << width << "x" << height << " differs from the expected " << ew << "x" << eh;
    return fail(why);
  }
  // Repainting with SOURCE onto a fresh ARGB32 surface gives the expected pixels the same layout
  // as the actual ones, even when the PNG loaded as RGB24 (then alpha becomes 0xFF).
  cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, ew, eh);
  cairo_t* cr = cairo_create(argb);
  cairo_set_source_surface(cr, expected, 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  // The data is read directly, so pending drawing must be flushed first.
  cairo_surface_flush(argb);
  const std::uint8_t* want = cairo_image_surface_get_data(argb);
  const int want_stride = cairo_image_surface_get_stride(argb);
  int bad = 0;
  std::ostringstream listed;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint32_t a, e;
      // Each pixel is read as a native-endian 32-bit value, so channel 0 is blue and channel 3 is
      // alpha, and Hex prints AARRGGBB.
      std::memcpy(&a, pixels + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4, 4);
      std::memcpy(&e, want + static_cast<size_t>(y) * want_stride + static_cast<size_t>(x) * 4, 4);
      bool differs = false;
      for (int c = 0; c < 4; ++c) {
        // With tolerance 8, 100 against 109 gives |d| = 9 and marks the pixel.
        const int d = static_cast<int>((a >> (8 * c)) & 0xFF) - static_cast<int>((e >> (8 * c)) & 0xFF);
        differs = differs || std::abs(d) > tolerance;
      }
      if (!differs) continue;
      // Every differing pixel is counted, but only the first eight in row order are listed.
      if (++bad <= kReportedPixels) listed << " (" << x << "," << y << ") 0x" << Hex(a) << " vs 0x" << Hex(e);
    }
  }
  cairo_surface_destroy(argb);
  // With the default allowed_pixels of 0, a single differing pixel fails the comparison.
  if (bad > allowed_pixels) {
    why << bad << " pixels differ by more than " << tolerance << " from " << expected_png
        << " (ARGB actual vs expected):" << listed.str();
    return fail(why);
  }
  cairo_surface_destroy(actual);
  cairo_surface_destroy(expected);
  return ::testing::AssertionSuccess();
}

}  // namespace testsupport
