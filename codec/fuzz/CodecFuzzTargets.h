// One entry point per decoder, shared by the libFuzzer targets and by the
// test that replays their corpora and regression files in every build.
#pragma once

#include <cstddef>
#include <cstdint>

#include "codec/MemoryPictureFile.h"
#include "codec/ShrinkingRowSink.h"
#include "codec/bmp/BmpCodec.h"
#include "codec/fuzz/CodecFuzzBody.h"
#include "codec/gif/GifCodec.h"
#include "codec/jpeg/JpegCodec.h"
#include "codec/pcx/PcxCodec.h"
#include "codec/png/PngCodec.h"
#include "codec/psd/PsdCodec.h"
#include "codec/tga/TgaCodec.h"
#include "codec/wmf/WmfCodec.h"

inline int FuzzBmp(const uint8_t* data, size_t size) { return FuzzCodec<BmpCodec>(data, size); }
// Also the thumbnail road: rows shrunk in the decoder and fitted as they arrive.
inline int FuzzJpeg(const uint8_t* data, size_t size) {
  MemoryPictureFile file(data, size);
  JpegCodec thumbnail;
  ShrinkingRowSink sink(
      [](int width, int height, int& canvas_width, int& canvas_height) {
        canvas_width = width < 83 ? width : 83;
        canvas_height = height < 62 ? height : 62;
      },
      CanvasColour{255, 255, 255});
  thumbnail.DecodeRows(file, sink);
  return FuzzCodec<JpegCodec>(data, size);
}
inline int FuzzPng(const uint8_t* data, size_t size) { return FuzzCodec<PngCodec>(data, size); }
inline int FuzzTga(const uint8_t* data, size_t size) { return FuzzCodec<TgaCodec>(data, size); }
inline int FuzzPcx(const uint8_t* data, size_t size) { return FuzzCodec<PcxCodec>(data, size); }
inline int FuzzPsd(const uint8_t* data, size_t size) { return FuzzCodec<PsdCodec>(data, size); }

// Small canvases: the decoder's paths, not the filling of huge screens, are what is tested.
inline int FuzzGif(const uint8_t* data, size_t size) {
  return FuzzCodec<GifCodec>(data, size, [](GifCodec& codec) { codec.SetMaxCanvasPixels(256 * 256); });
}

// The player's paths, not big pictures, are what is tested.
inline int FuzzWmf(const uint8_t* data, size_t size) {
  return FuzzCodec<WmfCodec>(data, size, [](WmfCodec& codec) { codec.SetMaxSide(256); });
}
