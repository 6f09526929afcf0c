// The gallery of drawn controls matches its committed picture (the one the
// README and the architecture page show).
#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/draw/Bitmap.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/DrawObjects.h"
#include "tools/control-gallery/ControlGallery.h"
#include "tools/testsupport/GoldenImage.h"
#include "tools/testsupport/PinnedFonts.h"

namespace gallery {
namespace {

// Renders the gallery into an off-screen bitmap the window's size and compares it with the
// committed picture, under the tolerances that MatchesGoldenImage takes.
TEST(ControlGalleryTest, EveryStateLooksAsCommitted) {
  using namespace platform;
  CControlGallery window;
  ASSERT_TRUE(window.Create());
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, CControlGallery::kWidth, CControlGallery::kHeight);
  HBITMAP old = SelectObject(dc, bitmap);
  window.Print(dc);
  // The pixels are read only after FlushBitmap, so what Print drew is in the buffer.
  FlushBitmap(bitmap);
  int stride = 0;
  const std::uint8_t* bits = GetBitmapBits(bitmap, &stride);
  EXPECT_TRUE(testsupport::MatchesGoldenImage(bits, CControlGallery::kWidth, CControlGallery::kHeight, stride,
                                              TESSEL_SOURCE_DIR "/docs/screenshots/control-gallery.png", 8, 60));
  // The old bitmap is selected back into the DC before the gallery's bitmap is deleted.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  // The tip text is checked separately, so a failure here points to a tip that never came up
  // within ShowToolTip's wait.
  EXPECT_EQ(window.ToolTip().ShownText(), "上传前先选择相册");
}

}  // namespace
}  // namespace gallery
