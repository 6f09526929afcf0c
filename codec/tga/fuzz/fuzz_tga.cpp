// Feeds arbitrary bytes to the TGA decoder and the paths behind it.
#include "codec/fuzz/CodecFuzzBody.h"
#include "codec/tga/TgaCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzCodec<TgaCodec>(data, size);
}
