// The window element's shape: built from its background picture when it is
// initialised, and moved to every new size.
#include "skin/paint/WindowShape.h"

#include <cstdint>
#include <vector>

#include "codec/Picture.h"
#include "platform/draw/DrawObjects.h"
#include "platform/draw/Region.h"
#include "skin/Reference.h"
#include "skin/elements/WindowElement.h"

namespace VELL {

platform::HRGN RegionFromPicture(const ::Picture& picture, platform::COLORREF key, int tolerance) {
  if (!picture.HasPixels()) return nullptr;
  const int w = picture.Width(), h = picture.Height();
  // The picture as 32-bit blue, green, red rows, colours as they are (not
  // premultiplied: a see-through pixel keeps its key colour).
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t rgba[4];
      picture.PixelRgba(x, y, rgba);
      uint8_t* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = rgba[2], p[1] = rgba[1], p[2] = rgba[0], p[3] = 255;
    }
  }
  return platform::CreateRegionFromPixels(pixels.data(), w, h, w * 4, key, tolerance);
}

void CutCornerRegions(platform::HRGN whole, int picture_width, int picture_height,
                      platform::HRGN corners[4]) {
  const int a = picture_width / 3, b = picture_height / 3;
  const int left[4] = {0, picture_width - a, 0, picture_width - a};
  const int top[4] = {0, 0, picture_height - b, picture_height - b};
  for (int i = 0; i < 4; ++i) {
    corners[i] = platform::CreateRectRgn(left[i], top[i], left[i] + a, top[i] + b);
    platform::CombineRgn(corners[i], corners[i], whole, platform::RGN_AND);
    platform::OffsetRgn(corners[i], -left[i], -top[i]);
  }
}

platform::HRGN JoinCornerRegions(platform::HRGN const corners[4], int a, int b, int width, int height) {
  std::vector<platform::RECT> bands = {
      {a, 0, width - a, b},                // between the top corners
      {a, height - b, width - a, height},  // between the bottom corners
      {0, b, a, height - b},               // between the left corners
      {width - a, b, width, height - b},   // between the right corners
      {a, b, width - a, height - b},       // the middle
  };
  // Empty or inverted bands (a window smaller than two corners) add nothing.
  std::erase_if(bands, [](const platform::RECT& r) { return r.right <= r.left || r.bottom <= r.top; });
  platform::HRGN region = platform::CreateRectListRgn(bands);
  const int left[4] = {0, width - a, 0, width - a};
  const int top[4] = {0, 0, height - b, height - b};
  for (int i = 0; i < 4; ++i) {
    if (corners[i] == nullptr) continue;
    platform::HRGN moved = platform::CreateRectRgn(0, 0, 0, 0);
    platform::CombineRgn(moved, corners[i], nullptr, platform::RGN_COPY);
    platform::OffsetRgn(moved, left[i], top[i]);
    platform::CombineRgn(region, region, moved, platform::RGN_OR);
    platform::DeleteObject(moved);
  }
  return region;
}

WindowElement::~WindowElement() {
  platform::DeleteObject(region_);
  for (platform::HRGN& corner : corner_regions_) platform::DeleteObject(corner);
  platform::DeleteObject(font_object_);
}

void WindowElement::BuildShape() {
  platform::DeleteObject(region_);
  region_ = nullptr;
  for (platform::HRGN& corner : corner_regions_) {
    platform::DeleteObject(corner);
    corner = nullptr;
  }
  if (background_ == nullptr) return;
  const ::Picture* picture = background_->Image();
  const bool decoded = picture != nullptr && picture->HasPixels();
  if (transparent_) {
    region_ =
        decoded ? RegionFromPicture(*picture) : platform::CreateRectRgn(0, 0, rect_.Width(), rect_.Height());
    return;
  }
  if (!decoded) return;
  platform::HRGN whole = RegionFromPicture(*picture);
  if (whole == nullptr) return;
  CutCornerRegions(whole, picture->Width(), picture->Height(), corner_regions_);
  platform::DeleteObject(whole);
  // No region until the first resize gives the window its size.
}

void WindowElement::UpdateShape(int width, int height) {
  if (transparent_ || background_ == nullptr || corner_regions_[0] == nullptr) return;
  const ::Picture* picture = background_->Image();
  if (picture == nullptr) return;
  platform::HRGN region =
      JoinCornerRegions(corner_regions_, picture->Width() / 3, picture->Height() / 3, width, height);
  if (region == nullptr) return;
  platform::DeleteObject(region_);
  region_ = region;
}

}  // namespace VELL
