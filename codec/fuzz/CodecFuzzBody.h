// The body every codec fuzz target shares: feeds arbitrary bytes to one
// decoder and, when they decode, sends the picture through the paths that
// trust a decoded picture (pixel reads, turning, encoding again, fitting onto
// a canvas), so those paths see odd sizes and depths too.
#pragma once

#include <cstddef>
#include <cstdint>

#include "codec/MemoryPictureFile.h"
#include "codec/Picture.h"

// Pictures above this many pixels are only decoded: turning and encoding
// them would cost time without reaching new code.
inline constexpr int64_t kFuzzMaxFollowUpPixels = 4 * 1024 * 1024;

// Prepare runs on the fresh codec before decoding (for work budgets).
template <typename Codec, typename Prepare>
int FuzzCodec(const uint8_t* data, size_t size, Prepare prepare) {
  MemoryPictureFile file(data, size);
  Codec codec;
  prepare(codec);
  if (!codec.Decode(file)) return 0;
  uint8_t rgba[4];
  codec.PixelRgba(codec.Width() - 1, codec.Height() - 1, rgba);
  if (static_cast<int64_t>(codec.Width()) * codec.Height() > kFuzzMaxFollowUpPixels) return 0;
  codec.TurnRight();
  MemoryPictureFile sink;
  codec.Encode(sink);
  codec.ShrinkOntoCanvas(17, 11, CanvasColour{255, 255, 255});
  return 0;
}

template <typename Codec>
int FuzzCodec(const uint8_t* data, size_t size) {
  return FuzzCodec<Codec>(data, size, [](Codec&) {});
}
