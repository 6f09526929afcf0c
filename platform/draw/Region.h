// Regions: sets of pixels made of rectangles, for clipping and window shapes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/draw/DrawTypes.h"

namespace platform {

// A rectangle; an empty or inverted rectangle gives an empty region.
HRGN CreateRectRgn(LONG left, LONG top, LONG right, LONG bottom);
HRGN CreateRectRgnIndirect(const RECT& rect);
// The union of a list of rectangles.
HRGN CreateRectListRgn(const std::vector<RECT>& rects);
// dst = a op b (RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, or RGN_COPY of a). dst
// may be a or b. Returns the kind of the result, RGN_ERROR on failure.
int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode);
int OffsetRgn(HRGN region, LONG dx, LONG dy);
bool PtInRegion(HRGN region, LONG x, LONG y);
// The bounding box; returns the kind.
int GetRgnBox(HRGN region, RECT* box);
bool EqualRgn(HRGN a, HRGN b);
// The rectangles that make up the region, in rows from top to bottom.
std::vector<RECT> GetRegionRects(HRGN region);

// The pixels of an image that are not the key colour: a pixel is left out
// when each of its red, green and blue lies within `tolerance` above the key's
// channel (the skins use magenta with tolerance 16: red 255, green 0 to 16,
// blue 255). Pixels are 32-bit blue, green, red, alpha rows, top-down;
// alpha is ignored.
HRGN CreateRegionFromPixels(const std::uint8_t* pixels, int width, int height, int stride, COLORREF key,
                            int tolerance);
// The same for a bitmap.
HRGN CreateRegionFromBitmap(HBITMAP bitmap, COLORREF key, int tolerance);

}  // namespace platform
