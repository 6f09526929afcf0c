#include "control/widgets/PicturePieces.h"

#include "platform/draw/Bitmap.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/DrawObjects.h"

namespace widget_pictures {

using platform::HBITMAP;
using platform::HDC;
using platform::RECT;

PiecePicture::~PiecePicture() {
  if (bitmap_) platform::DeleteObject(bitmap_);
}

bool PiecePicture::Load(unsigned id, std::string_view type) {
  if (bitmap_) platform::DeleteObject(bitmap_);
  bitmap_ = nullptr;
  // NOTE: the codec looks the resource up in the module that calls it, so
  // this call must stay inside the control library.
  if (picture_.LoadFromResource(id, type, kImagePng)) return true;
  picture_.Clear();
  return false;
}

HBITMAP PiecePicture::Bitmap() const {
  if (bitmap_ || !picture_.HasPixels()) return bitmap_;
  std::uint8_t* bits = nullptr;
  int stride = 0;
  HBITMAP bitmap = platform::CreateBitmap32(picture_.Width(), picture_.Height(), &bits, &stride);
  if (!bitmap) return nullptr;
  // Painted over nothing, the picture leaves exactly its own premultiplied pixels.
  HDC dc = platform::CreateCompatibleDC(nullptr);
  HBITMAP old = platform::SelectObject(dc, bitmap);
  picture_.Paint(dc, 0, 0, picture_.Width(), picture_.Height(), nullptr, false);
  platform::SelectObject(dc, old);
  platform::DeleteDC(dc);
  bitmap_ = bitmap;
  return bitmap_;
}

void PiecePicture::PaintPiece(HDC dc, const zq_button::Slice& slice) const {
  const RECT& s = slice.source;
  const RECT& t = slice.target;
  if (s.right <= s.left || s.bottom <= s.top || t.right <= t.left || t.bottom <= t.top) return;
  if (s.left < 0 || s.top < 0 || s.right > Width() || s.bottom > Height()) return;
  if (HBITMAP bitmap = Bitmap()) platform::DrawBitmap(dc, t, bitmap, s, true, true);
}

void PiecePicture::PaintWhole(HDC dc, int x, int y) const {
  PaintPiece(dc, {RECT{0, 0, Width(), Height()}, RECT{x, y, x + Width(), y + Height()}});
}

}  // namespace widget_pictures
