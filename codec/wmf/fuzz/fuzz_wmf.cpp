// Feeds arbitrary bytes to the metafile decoder and player.
#include "codec/fuzz/CodecFuzzBody.h"
#include "codec/wmf/WmfCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The player's paths, not big pictures, are what is tested.
  return FuzzCodec<WmfCodec>(data, size, [](WmfCodec& codec) { codec.SetMaxSide(256); });
}
