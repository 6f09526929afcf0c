// Feeds arbitrary bytes to the PCX decoder and the paths behind it.
#include "codec/fuzz/CodecFuzzBody.h"
#include "codec/pcx/PcxCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzCodec<PcxCodec>(data, size);
}
