// Bitmaps and block transfers. Every bitmap is 32 bits per pixel, top-down,
// rows of blue, green, red, alpha bytes with the colour premultiplied by the
// alpha (the layout of a Cairo ARGB32 image surface on this machine).
#pragma once

#include <cstdint>

#include "platform/draw/DrawTypes.h"

namespace platform {

// An opaque black bitmap of the size (1 × 1 for a non-positive size is not
// made: null). `reference` may be any context or null.
HBITMAP CreateCompatibleBitmap(HDC reference, int width, int height);
// A transparent (all zero) bitmap whose pixels the caller may write; *bits
// receives the first row, *stride the bytes per row. Null when too large.
HBITMAP CreateBitmap32(int width, int height, std::uint8_t** bits, int* stride);
// Size of a bitmap; false for null.
bool GetBitmapSize(HBITMAP bitmap, SIZE* size);
// The pixels of a bitmap (see above). Call FlushBitmap before reading pixels
// that were drawn through a context and MarkBitmapDirty after writing them.
std::uint8_t* GetBitmapBits(HBITMAP bitmap, int* stride);
void FlushBitmap(HBITMAP bitmap);
void MarkBitmapDirty(HBITMAP bitmap);

// Copies a block (SRCCOPY), or fills it (PATCOPY with the brush, BLACKNESS,
// WHITENESS). Alpha is copied as it is.
bool BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int src_x, int src_y, DWORD rop);
// Copies a block stretched to another size by the context's stretch mode
// (COLORONCOLOR nearest, HALFTONE smooth). Negative sizes mirror.
bool StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int src_x, int src_y, int src_width,
                int src_height, DWORD rop);
// Blends a block over the destination: with AC_SRC_ALPHA by the source's
// premultiplied alpha, otherwise as opaque; both times scaled by the constant
// alpha. Stretches smoothly when the sizes differ.
bool AlphaBlend(HDC dst, int x, int y, int width, int height, HDC src, int src_x, int src_y, int src_width,
                int src_height, BLENDFUNCTION blend);
// Copies a block (stretched nearest when the sizes differ) leaving out every
// source pixel of the key colour.
bool TransparentBlt(HDC dst, int x, int y, int width, int height, HDC src, int src_x, int src_y,
                    int src_width, int src_height, COLORREF key);

// Draws a whole bitmap into a destination rectangle without a source context:
// `blend` blends by the bitmap's alpha, `smooth` interpolates when stretching.
bool DrawBitmap(HDC dst, const RECT& target, HBITMAP bitmap, const RECT& source, bool blend, bool smooth);

}  // namespace platform
