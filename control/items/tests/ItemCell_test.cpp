// The cell of a picture item drawn into a bitmap: the background, the box's
// grey frame and white inside, a 200 × 100 picture fitted to 83 × 41 and
// centred, the selection frame two pixels outside the box, the name under
// the box, and the name in the box while there is no thumbnail.
#include "control/items/ItemCell.h"

#include <gtest/gtest.h>

#include "codec/Picture.h"
#include "control/items/ImageItem.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/DrawObjects.h"
#include "tools/testsupport/TempDir.h"

namespace {

using platform::RECT;

// A red picture file of w × h.
std::string WriteRed(const testsupport::TempDir& dir, const std::string& name, int width, int height) {
  Picture picture(kImagePng);
  EXPECT_TRUE(picture.Create(width, height, 24));
  for (int y = 0; y < height; ++y) {
    uint8_t* row = picture.Row(y);
    for (int x = 0; x < width; ++x) row[3 * x] = 0, row[3 * x + 1] = 0, row[3 * x + 2] = 255;
  }
  const std::string path = (dir / name).string();
  EXPECT_TRUE(picture.SaveToFile(path, kImagePng));
  return path;
}

// A 130 × 150 canvas with one cell drawn at (10, 10, 110, 130).
class Canvas {
 public:
  Canvas() {
    bitmap_ = platform::CreateBitmap32(kWidth, kHeight, &bits_, &stride_);
    dc_ = platform::CreateCompatibleDC(nullptr);
    old_ = platform::SelectObject(dc_, bitmap_);
  }
  ~Canvas() {
    platform::SelectObject(dc_, old_);
    platform::DeleteDC(dc_);
    platform::DeleteObject(bitmap_);
  }
  void Draw(CImageItem& item, bool doubleBuffered) {
    item_cell::DrawCell(item, dc_, kCell, doubleBuffered);
    platform::FlushBitmap(bitmap_);
  }
  // The pixel as 0x00BBGGRR, like the colours given to the drawing.
  platform::COLORREF At(int x, int y) const {
    const uint8_t* p = bits_ + y * stride_ + x * 4;
    return platform::RGB(p[2], p[1], p[0]);
  }
  // Pixels of `rect` that differ from `colour`.
  int Differing(const RECT& rect, platform::COLORREF colour) const {
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
      for (int x = rect.left; x < rect.right; ++x) count += At(x, y) != colour;
    return count;
  }

  static constexpr int kWidth = 130;
  static constexpr int kHeight = 150;
  static constexpr RECT kCell{10, 10, 110, 130};

 private:
  platform::HBITMAP bitmap_;
  platform::HDC dc_;
  platform::HBITMAP old_;
  uint8_t* bits_ = nullptr;
  int stride_ = 0;
};

TEST(ItemCell, FitsAPictureIntoTheAreaKeepingItsShapeWithoutEnlargingIt) {
  struct Case {
    int width, height;
    RECT expected;
  };
  const RECT inner{0, 0, 83, 83};
  for (const Case& c : {Case{200, 100, {0, 21, 83, 62}}, Case{100, 200, {21, 0, 62, 83}},
                        Case{50, 40, {16, 21, 66, 61}}, Case{83, 83, {0, 0, 83, 83}}, Case{0, 10, {}}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const RECT r = item_cell::FittedRect(inner, c.width, c.height);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.bottom, c.expected.bottom);
  }
}

TEST(ItemCell, DrawsTheBoxTheCentredThumbnailAndTheName) {
  testsupport::TempDir dir;
  auto* item = new CImageItem(WriteRed(dir, "wide.png", 200, 100));
  ASSERT_TRUE(item->MakeThumbnail());
  for (bool doubleBuffered : {false, true}) {
    SCOPED_TRACE(doubleBuffered);
    Canvas canvas;
    canvas.Draw(*item, doubleBuffered);
    EXPECT_EQ(item->Cell().left, 10);
    // Box: x 17..102, y 20..105; inside 18..101, 21..104; thumbnail 83 × 41 from y 42.
    EXPECT_EQ(canvas.At(12, 12), 0xF1F1F1u);
    EXPECT_EQ(canvas.At(17, 60), 0xBFBFBFu);
    EXPECT_EQ(canvas.At(60, 20), 0xBFBFBFu);
    EXPECT_EQ(canvas.Differing(RECT{18, 21, 101, 41}, 0xFFFFFF), 0);
    // (The resampled thumbnail may soften its outermost pixels.)
    EXPECT_EQ(canvas.Differing(RECT{19, 43, 100, 82}, platform::RGB(255, 0, 0)), 0);
    EXPECT_EQ(canvas.Differing(RECT{18, 84, 101, 104}, 0xFFFFFF), 0);
    // The name "wide" below the box, nothing else drawn there.
    EXPECT_GT(canvas.Differing(RECT{15, 106, 105, 126}, 0xF1F1F1), 10);
    // Not selected: no frame around the box.
    EXPECT_EQ(canvas.At(15, 18), 0xF1F1F1u);
  }
  item->SetFlags(CImageItem::kSelected);
  Canvas canvas;
  canvas.Draw(*item, true);
  EXPECT_EQ(canvas.At(15, 18), 0x8E8E8Fu);
  EXPECT_EQ(canvas.At(103, 106), 0x8E8E8Fu);
  item->Release();
}

TEST(ItemCell, WithoutAThumbnailTheNameStandsInTheBox) {
  auto* item = new CImageItem("/nowhere/missing.jpg");
  Canvas canvas;
  canvas.Draw(*item, true);
  EXPECT_GT(canvas.Differing(RECT{23, 26, 96, 99}, 0xFFFFFF), 10);
  item->Release();
}

}  // namespace
