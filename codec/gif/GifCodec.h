// The GIF codec: decodes a GIF stream into a Picture and encodes one.
#pragma once

#include <cstdint>

#include "codec/Picture.h"

class GifCodec : public Picture {
 public:
  GifCodec() : Picture(kImageGif) {}

  // Decodes the stream from its current position; false with an error text.
  bool Decode(PictureFile& file) override;
  // Encodes this picture at the stream's current position; false with an error text.
  bool Encode(PictureFile& file) override;

  // Refuses logical screens of more than this many pixels ("GIF: image too
  // large"), for callers that only want small pictures, such as the fuzzer.
  // The picture limits of Picture hold either way.
  void SetMaxCanvasPixels(int64_t pixels) { max_canvas_pixels_ = pixels; }

 private:
  int64_t max_canvas_pixels_ = INT64_MAX;
};
