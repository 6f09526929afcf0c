// Feeds arbitrary bytes to the GIF decoder and the paths behind it.
#include "codec/fuzz/CodecFuzzBody.h"
#include "codec/gif/GifCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Small canvases: the decoder's paths, not the filling of huge screens, are what is tested.
  return FuzzCodec<GifCodec>(data, size, [](GifCodec& codec) { codec.SetMaxCanvasPixels(256 * 256); });
}
