// A memory context over a bitmap of its own, and pixel reads, for the tests.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/draw/Bitmap.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/DrawObjects.h"
#include "platform/draw/Shapes.h"

namespace platform {

struct MemoryCanvas {
  MemoryCanvas(int width, int height, COLORREF background) {
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateCompatibleBitmap(dc, width, height);
    previous = SelectObject(dc, bitmap);
    FillSolidRect(dc, RECT{0, 0, width, height}, background);
  }
  ~MemoryCanvas() {
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  MemoryCanvas(const MemoryCanvas&) = delete;
  MemoryCanvas& operator=(const MemoryCanvas&) = delete;

  // The colour of a pixel (alpha dropped).
  COLORREF At(int x, int y) const { return RGB(Byte(x, y, 2), Byte(x, y, 1), Byte(x, y, 0)); }
  std::uint8_t Alpha(int x, int y) const { return Byte(x, y, 3); }
  std::uint8_t Byte(int x, int y, int channel) const {
    int stride = 0;
    const std::uint8_t* bits = GetBitmapBits(bitmap, &stride);
    return bits[static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4 + channel];
  }

  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HBITMAP previous = nullptr;
};

}  // namespace platform
