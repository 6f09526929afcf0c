// Feeds arbitrary bytes to the BMP decoder and the paths behind it.
#include "codec/fuzz/CodecFuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzBmp(data, size); }
