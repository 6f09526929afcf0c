/*
 * Paints a window element's tree either onto a context the caller gives or into a new bitmap
 * surface, and turns such a bitmap into a picture or a PNG file. RenderWindowToPng chains
 * RenderWindow and SavePng, which goes through SurfaceToPicture; only a surface that made its own
 * bitmap has pixels to read.
 */
#include "skin/paint/Render.h"

#include <cstdint>

#include "codec/Picture.h"
#include "platform/draw/Bitmap.h"
#include "skin/elements/WindowElement.h"
#include "skin/paint/Surface.h"

namespace VELL {

void PaintWindow(WindowElement& window, platform::HDC dc) {
  Surface surface(dc);
  if (surface.IsValid()) window.Draw(surface);
}

std::unique_ptr<Surface> RenderWindow(WindowElement& window, int width, int height) {
  // A width or height of 0 or less replaces both with the window's size: (0, 50) on a 200 × 100
  // window gives 200 × 100.
  if (width <= 0 || height <= 0) {
    const Rect area = window.AbsoluteRect();
    width = area.Width();
    height = area.Height();
  }
  // This context is only the pattern the bitmap is made compatible with; it goes when the function
  // returns.
  Surface screen;
  auto surface = std::make_unique<Surface>(screen, width, height);
  if (!surface->IsValid() || surface->Bitmap() == nullptr) return nullptr;
  window.Draw(*surface);
  return surface;
}

bool SurfaceToPicture(const Surface& surface, ::Picture& picture) {
  if (surface.Bitmap() == nullptr) return false;
  platform::FlushBitmap(surface.Bitmap());
  int stride = 0;
  const uint8_t* bits = platform::GetBitmapBits(surface.Bitmap(), &stride);
  const int w = surface.Width(), h = surface.Height();
  if (bits == nullptr || !picture.Create(w, h, 24)) return false;
  bool opaque = true;
  // Pixels are four bytes with alpha last; the first alpha byte other than 255 stops the scan and
  // adds an alpha plane.
  for (int y = 0; y < h && opaque; ++y) {
    for (int x = 0; x < w; ++x) {
      if (bits[static_cast<size_t>(y) * stride + x * 4 + 3] != 255) {
        opaque = false;
        break;
      }
    }
  }
  if (!opaque) picture.CreateAlpha();
  for (int y = 0; y < h; ++y) {
    const uint8_t* src = bits + static_cast<size_t>(y) * stride;
    uint8_t* dst = picture.Row(y);
    uint8_t* alpha = opaque ? nullptr : picture.AlphaRow(y);
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = src + x * 4;
      const int a = p[3];
      // Colours are stored premultiplied by alpha.
      auto plain = [a](int c) {
        // Undoes the premultiplication with rounding: a = 128, c = 64 gives (16320 + 64) / 128 =
        // 128.
        return static_cast<uint8_t>(a == 0 ? 0 : a == 255 ? c : (c * 255 + a / 2) / a);
      };
      dst[x * 3] = plain(p[0]);
      dst[x * 3 + 1] = plain(p[1]);
      dst[x * 3 + 2] = plain(p[2]);
      if (alpha != nullptr) alpha[x] = static_cast<uint8_t>(a);
    }
  }
  return true;
}

bool SavePng(const Surface& surface, const std::string& path) {
  ::Picture picture(kImagePng);
  return SurfaceToPicture(surface, picture) && picture.SaveToFile(path, kImagePng);
}

bool RenderWindowToPng(WindowElement& window, const std::string& path, int width, int height) {
  const std::unique_ptr<Surface> surface = RenderWindow(window, width, height);
  return surface != nullptr && SavePng(*surface, path);
}

}  // namespace VELL
