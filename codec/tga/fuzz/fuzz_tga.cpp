// Feeds arbitrary bytes to the TGA decoder and the paths behind it.
#include "codec/fuzz/CodecFuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzTga(data, size); }
