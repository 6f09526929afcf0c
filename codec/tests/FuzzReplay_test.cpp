// Replays every codec's fuzz corpus and regression files through the fuzz
// targets' own entry points, so that what the fuzzers found keeps being
// checked in builds without the fuzzer (and under the sanitizers when the
// test build has them).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "codec/fuzz/CodecFuzzTargets.h"
#include "tools/testsupport/TempDir.h"

namespace {

struct Target {
  const char* codec;  // the folder below codec/
  int (*run)(const uint8_t*, size_t);
};

class FuzzReplay : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzReplay, CorpusAndRegressionsDecodeWithoutFault) {
  const Target& t = GetParam();
  const std::filesystem::path base =
      std::filesystem::path(TESSEL_SOURCE_DIR) / "codec" / t.codec / "testdata";
  ASSERT_TRUE(std::filesystem::is_directory(base / "fuzz")) << "no corpus for " << t.codec;
  for (const char* folder : {"fuzz", "regressions"}) {
    if (!std::filesystem::is_directory(base / folder)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(base / folder)) {
      SCOPED_TRACE(entry.path().string());
      std::string bytes = testsupport::ReadFileBytes(entry.path());
      EXPECT_EQ(t.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Codecs, FuzzReplay,
                         ::testing::Values(Target{"bmp", FuzzBmp}, Target{"gif", FuzzGif},
                                           Target{"jpeg", FuzzJpeg}, Target{"png", FuzzPng},
                                           Target{"tga", FuzzTga}, Target{"pcx", FuzzPcx},
                                           Target{"psd", FuzzPsd}, Target{"wmf", FuzzWmf}),
                         [](const auto& info) { return std::string(info.param.codec); });

}  // namespace
