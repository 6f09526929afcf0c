#include "skin/paint/ImageDraw.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "codec/Picture.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/DrawObjects.h"
#include "skin/Reference.h"
#include "skin/paint/Surface.h"

namespace VELL {
namespace {

// A picture as a bitmap of the drawing layer (premultiplied 32 bits), made
// once per image reference and kept with it.
struct ImageBitmap {
  ~ImageBitmap() { platform::DeleteObject(bitmap); }
  platform::HBITMAP bitmap = nullptr;
  int width = 0;
  int height = 0;
  bool see_through = false;
};

std::shared_ptr<ImageBitmap> Convert(const ::Picture& picture) {
  if (!picture.HasPixels()) return nullptr;
  auto image = std::make_shared<ImageBitmap>();
  uint8_t* bits = nullptr;
  int stride = 0;
  image->bitmap = platform::CreateBitmap32(picture.Width(), picture.Height(), &bits, &stride);
  if (image->bitmap == nullptr) return nullptr;
  image->width = picture.Width();
  image->height = picture.Height();
  image->see_through = picture.HasAlpha() || (picture.TransparentIndex() >= 0 && picture.BitsPerPixel() <= 8);
  // The codec layer's own painting converts every depth, palette, alpha plane
  // and transparent colour; painted at its own size over a clear bitmap it
  // leaves exactly the premultiplied pixels.
  platform::HDC dc = platform::CreateCompatibleDC(nullptr);
  platform::HBITMAP old = platform::SelectObject(dc, image->bitmap);
  const bool ok = picture.Paint(dc, 0, 0, picture.Width(), picture.Height(), nullptr, false);
  platform::SelectObject(dc, old);
  platform::DeleteDC(dc);
  return ok ? image : nullptr;
}

std::shared_ptr<ImageBitmap> BitmapOf(const ImageReference* reference) {
  if (reference == nullptr || reference->Image() == nullptr) return nullptr;
  std::shared_ptr<void>& cache = reference->PaintCache();
  if (!cache) cache = Convert(*reference->Image());
  return std::static_pointer_cast<ImageBitmap>(cache);
}

// Draws the source rectangle of the image into the target rectangle of the
// surface, stretched when the sizes differ. Empty pieces draw nothing.
void Piece(Surface& surface, const ImageBitmap& image, int left, int top, int right, int bottom, int src_left,
           int src_top, int src_right, int src_bottom, bool smooth = false) {
  if (right <= left || bottom <= top || src_right <= src_left || src_bottom <= src_top) return;
  platform::DrawBitmap(surface.Dc(), platform::RECT{left, top, right, bottom}, image.bitmap,
                       platform::RECT{src_left, src_top, src_right, src_bottom}, image.see_through, smooth);
}

// The image's part of (up to) the target's size, unscaled at the target's
// top-left corner, taken from the image's right (or left) and bottom (or top).
void Part(Surface& surface, const ImageBitmap& image, const Rect& target, bool from_right, bool from_bottom) {
  const int w = std::min(target.Width(), image.width), h = std::min(target.Height(), image.height);
  const int sx = from_right ? image.width - w : 0, sy = from_bottom ? image.height - h : 0;
  Piece(surface, image, target.left, target.top, target.left + w, target.top + h, sx, sy, sx + w, sy + h);
}

// Targets farther out than this lie outside any bitmap; leaving them out keeps
// the sums below inside the integers whatever a document says.
constexpr int kFar = 1 << 19;

void Draw(Surface& surface, const ImageBitmap& image, const Rect& t, int mode, int frame_count,
          int frame_index) {
  if (std::max({std::abs(int64_t{t.left}), std::abs(int64_t{t.top}), std::abs(int64_t{t.right}),
                std::abs(int64_t{t.bottom})}) > kFar) {
    return;
  }
  if (t.Width() <= 0 || t.Height() <= 0) return;
  const int W = image.width, H = image.height;
  const int a = W / 3, b = H / 3;
  const int L = t.left, T = t.top, R = t.right, B = t.bottom;
  switch (mode) {
    case kRepeatNone:
      Piece(surface, image, L, T, R, B, 0, 0, W, H, image.see_through);
      break;
    case kRepeatX:
      Piece(surface, image, L + a, T, R - a, B, a, 0, 2 * a, H);
      if (t.Width() < a) {
        Part(surface, image, t, true, true);
      } else {
        Piece(surface, image, L, T, L + a, B, 0, 0, a, H);
        Piece(surface, image, R - a, T, R, B, W - a, 0, W, H);
      }
      break;
    case kRepeatY:
      // Down the same way as across: a target shorter than a third shows the
      // picture's top-left instead of the top and bottom thirds.
      Piece(surface, image, L, T + b, R, B - b, 0, b, W, 2 * b);
      if (t.Height() < b) {
        Part(surface, image, t, false, false);
      } else {
        Piece(surface, image, L, T, R, T + b, 0, 0, W, b);
        Piece(surface, image, L, B - b, R, B, 0, H - b, W, H);
      }
      break;
    case kRepeatCenter:
      // The edges, stretched along the sides; the centre stays as it was.
      Piece(surface, image, L + a, T, R - a, T + b, a, 0, 2 * a, b);
      Piece(surface, image, L + a, B - b, R - a, B, a, H - b, 2 * a, H);
      Piece(surface, image, L, T + b, L + a, B - b, 0, b, a, 2 * b);
      Piece(surface, image, R - a, T + b, R, B - b, W - a, b, W, 2 * b);
      if (t.Width() < a && t.Height() < b) {
        Part(surface, image, t, true, false);
      } else {
        Piece(surface, image, L, T, L + a, T + b, 0, 0, a, b);
        Piece(surface, image, R - a, T, R, T + b, W - a, 0, W, b);
        Piece(surface, image, L, B - b, L + a, B, 0, H - b, a, H);
        Piece(surface, image, R - a, B - b, R, B, W - a, H - b, W, H);
      }
      break;
    case kRepeatFrame: {
      if (frame_count <= 0 || frame_index < 0 || frame_index >= frame_count) return;
      const int fw = W / frame_count;
      Piece(surface, image, L, T, R, B, frame_index * fw, 0, (frame_index + 1) * fw, H);
      break;
    }
    default:
      break;
  }
}

}  // namespace

void DrawImage(Surface& surface, const ImageReference* image, const Rect& target, int mode, int frame_count,
               int frame_index) {
  const std::shared_ptr<ImageBitmap> bitmap = BitmapOf(image);
  if (bitmap) Draw(surface, *bitmap, target, mode, frame_count, frame_index);
}

void DrawImageUnscaled(Surface& surface, const ImageReference* image, const Rect& target) {
  const std::shared_ptr<ImageBitmap> bitmap = BitmapOf(image);
  if (bitmap && target.Width() > 0 && target.Height() > 0 && std::abs(int64_t{target.left}) <= kFar &&
      std::abs(int64_t{target.top}) <= kFar) {
    Part(surface, *bitmap, target, false, false);
  }
}

void DrawPicture(Surface& surface, const ::Picture& picture, const Rect& target, int mode, int frame_count,
                 int frame_index) {
  const std::shared_ptr<ImageBitmap> bitmap = Convert(picture);
  if (bitmap) Draw(surface, *bitmap, target, mode, frame_count, frame_index);
}

}  // namespace VELL
