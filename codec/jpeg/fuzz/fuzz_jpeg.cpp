// Feeds arbitrary bytes to the JPEG decoder and the paths behind it.
#include "codec/fuzz/CodecFuzzBody.h"
#include "codec/jpeg/JpegCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzCodec<JpegCodec>(data, size);
}
