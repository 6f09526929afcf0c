// Feeds arbitrary bytes to the PSD decoder and the paths behind it.
#include "codec/psd/PsdCodec.h"
#include "codec/fuzz/CodecFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzCodec<PsdCodec>(data, size); }
