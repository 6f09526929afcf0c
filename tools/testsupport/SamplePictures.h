// Small sample pictures for the codec tests: every depth and kind a codec
// reads or writes, with runs of equal pixels (for run-length coding), many
// distinct colours and odd widths (for row padding).
#pragma once

#include <cstdint>

#include "codec/Picture.h"

namespace testsupport {

// 24 bits; each row starts with a run of five equal pixels.
inline Picture Sample24(int width = 13, int height = 7) {
  Picture p;
  p.Create(width, height, 24);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* px = p.Row(y) + x * 3;
      bool flat = x < 5;
      px[0] = static_cast<uint8_t>(flat ? 40 : x * 19 + y * 7);
      px[1] = static_cast<uint8_t>(flat ? 200 : 255 - x * 11);
      px[2] = static_cast<uint8_t>(flat ? 90 + y : y * 37);
    }
  }
  return p;
}

// Sample24 with an alpha plane of varied levels.
inline Picture SampleWithAlpha(int width = 13, int height = 7) {
  Picture p = Sample24(width, height);
  p.CreateAlpha();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) p.AlphaRow(y)[x] = static_cast<uint8_t>(x < 3 ? 255 : x * 17 + y);
  }
  return p;
}

// Gives every palette entry of a 1, 4 or 8 bit picture its own colour, none grey.
inline void FillDistinctPalette(Picture& p) {
  for (size_t i = 0; i < p.Palette().size(); ++i) {
    p.Palette()[i] = RgbQuad{static_cast<uint8_t>(i * 3), static_cast<uint8_t>(255 - i),
                             static_cast<uint8_t>(i * 7 + 1), 0};
  }
}

// A palette picture of 1, 4 or 8 bits using the first `colours` entries (all
// of them when 0) of a palette of distinct colours.
inline Picture SampleIndexed(int width, int height, int bits, int colours = 0) {
  Picture p;
  p.Create(width, height, bits);
  FillDistinctPalette(p);
  if (colours <= 0) colours = 1 << bits;
  for (int y = 0; y < height; ++y) {
    uint8_t* row = p.Row(y);
    for (int x = 0; x < width; ++x) {
      int index = x < 4 ? 1 % colours : (x * 5 + y * 3) % colours;
      if (bits == 8) row[x] = static_cast<uint8_t>(index);
      if (bits == 4) row[x / 2] |= static_cast<uint8_t>(index << ((x & 1) ? 0 : 4));
      if (bits == 1) row[x / 8] |= static_cast<uint8_t>(index << (7 - x % 8));
    }
  }
  return p;
}

// An 8-bit palette picture using colours out of a non-grey palette.
inline Picture SamplePalette(int width = 13, int height = 7, int colours = 256) {
  return SampleIndexed(width, height, 8, colours);
}

// SamplePalette with entry 1 (the colour of every row's first pixels) transparent.
inline Picture SampleKeyed() {
  Picture p = SamplePalette();
  p.SetTransparentIndex(1);
  return p;
}

// A 4-bit picture of odd width.
inline Picture SampleFourBit() { return SampleIndexed(9, 3, 4); }

// An 8-bit grey picture (grey-ramp palette).
inline Picture SampleGrey(int width = 13, int height = 7) {
  Picture p;
  p.Create(width, height, 8);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) p.Row(y)[x] = static_cast<uint8_t>(x < 4 ? 128 : x * 20 + y * 3);
  }
  return p;
}

}  // namespace testsupport
