// Feeds arbitrary bytes to the PNG decoder and the paths behind it.
#include "codec/fuzz/CodecFuzzBody.h"
#include "codec/png/PngCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzCodec<PngCodec>(data, size);
}
