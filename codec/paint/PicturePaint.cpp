// Picture::Paint: the picture converted once into a premultiplied 32-bit
// bitmap of the drawing layer, then stretched or blended onto the device.
#include <cstring>
#include <mutex>
#include <vector>

#include "codec/Picture.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/DrawObjects.h"

// The converted bitmap and what it was made from. Pictures hand out their
// pixels for writing (Row, Bits, Palette), so a change cannot be signalled;
// instead the cache keeps a copy of everything painting reads and compares it
// (comparing memory blocks costs a small fraction of converting again).
struct Picture::PaintCache {
  ~PaintCache() { platform::DeleteObject(bitmap); }

  // A nested class may read the picture's own members.
  bool Matches(const Picture& p) const {
    return bitmap != nullptr && width == p.width_ && height == p.height_ && bpp == p.bpp_ &&
           transparent_index == p.transparent_index_ && pixels == p.pixels_ && palette == p.palette_ &&
           alpha == p.alpha_;
  }

  void Remember(const Picture& p) {
    width = p.width_;
    height = p.height_;
    bpp = p.bpp_;
    transparent_index = p.transparent_index_;
    pixels = p.pixels_;
    palette = p.palette_;
    alpha = p.alpha_;
  }

  std::mutex lock;
  int width = 0;
  int height = 0;
  int bpp = 0;
  int transparent_index = -1;
  std::vector<uint8_t> pixels;
  std::vector<RgbQuad> palette;
  std::vector<uint8_t> alpha;
  platform::HBITMAP bitmap = nullptr;
};

namespace {

uint32_t Premultiply(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  auto mul = [a](uint8_t c) { return static_cast<uint32_t>((c * a + 127) / 255); };
  return (uint32_t{a} << 24) | (mul(r) << 16) | (mul(g) << 8) | mul(b);
}

}  // namespace

namespace codec_paint {

// Fills a premultiplied 32-bit bitmap with the picture's colours, its alpha
// plane and its transparent palette index applied.
void Convert(const Picture& picture, uint8_t* out, int out_stride) {
  const int w = picture.Width(), h = picture.Height();
  uint32_t palette[256] = {};
  const auto& colours = picture.Palette();
  for (size_t i = 0; i < colours.size() && i < 256; ++i) {
    const bool clear = static_cast<int>(i) == picture.TransparentIndex();
    palette[i] = clear ? 0 : Premultiply(colours[i].red, colours[i].green, colours[i].blue, 255);
  }
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = picture.Row(y);
    const uint8_t* alpha = picture.HasAlpha() ? picture.AlphaRow(y) : nullptr;
    auto* dst = reinterpret_cast<uint32_t*>(out + static_cast<size_t>(y) * out_stride);
    for (int x = 0; x < w; ++x) {
      uint32_t px;
      switch (picture.BitsPerPixel()) {
        case 1:
          px = palette[(row[x >> 3] >> (7 - (x & 7))) & 1];
          break;
        case 4:
          px = palette[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
          break;
        case 8:
          px = palette[row[x]];
          break;
        default:
          px = 0xFF000000u | (uint32_t{row[x * 3 + 2]} << 16) | (uint32_t{row[x * 3 + 1]} << 8) | row[x * 3];
      }
      if (alpha != nullptr && px != 0) {
        px = Premultiply((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF, alpha[x]);
      }
      dst[x] = px;
    }
  }
}

}  // namespace codec_paint

bool Picture::Paint(platform::HDC device, int x, int y, int width, int height, const platform::RECT* clip,
                    bool smooth) const {
  if (device == nullptr || !HasPixels()) return false;
  if (width < 0) width = width_;
  if (height < 0) height = height_;
  if (width == 0 || height == 0) return true;
  if (!paint_cache_) paint_cache_ = std::make_shared<PaintCache>();
  PaintCache& cache = *paint_cache_;
  std::lock_guard<std::mutex> hold(cache.lock);
  if (!cache.Matches(*this)) {
    platform::DeleteObject(cache.bitmap);
    uint8_t* bits = nullptr;
    int stride = 0;
    cache.bitmap = platform::CreateBitmap32(width_, height_, &bits, &stride);
    if (cache.bitmap == nullptr) return false;
    codec_paint::Convert(*this, bits, stride);
    platform::MarkBitmapDirty(cache.bitmap);
    cache.Remember(*this);
  }
  const bool see_through = HasAlpha() || (transparent_index_ >= 0 && bpp_ <= 8);
  // Blending an opaque picture gives what copying it gives, only slower.
  const bool interpolate = see_through || smooth;
  if (clip != nullptr) {
    platform::SaveDC(device);
    platform::IntersectClipRect(device, clip->left, clip->top, clip->right, clip->bottom);
  }
  const bool ok = platform::DrawBitmap(device, platform::RECT{x, y, x + width, y + height}, cache.bitmap,
                                       platform::RECT{0, 0, width_, height_}, see_through, interpolate);
  if (clip != nullptr) platform::RestoreDC(device, -1);
  return ok;
}
