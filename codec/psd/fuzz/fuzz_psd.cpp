// Feeds arbitrary bytes to the PSD decoder and the paths behind it.
#include "codec/fuzz/CodecFuzzBody.h"
#include "codec/psd/PsdCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzCodec<PsdCodec>(data, size);
}
