// Feeds arbitrary bytes to the BMP decoder and the paths behind it.
#include "codec/bmp/BmpCodec.h"
#include "codec/fuzz/CodecFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzCodec<BmpCodec>(data, size);
}
