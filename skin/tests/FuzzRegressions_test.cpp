// Inputs that once broke (or were made to stress) the document and package
// readers, replayed on every test run: each must load or fail cleanly.
#include <gtest/gtest.h>

#include <filesystem>

#include "skin/CExtractFiles.h"
#include "skin/tests/SkinTestSupport.h"
#include "tools/testsupport/TempDir.h"

namespace VELL {
namespace {

TEST(FuzzRegressions, DocumentsLoadOrFailCleanly) {
  int replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(TESSEL_TESTDATA_DIR "/regressions/document")) {
    auto document = skintest::Read(testsupport::ReadFileBytes(entry.path()));
    (void)document->Dump();
    ++replayed;
  }
  EXPECT_GT(replayed, 0);
}

TEST(FuzzRegressions, PackagesOpenOrFailCleanly) {
  int replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(TESSEL_TESTDATA_DIR "/regressions/package")) {
    CExtractFiles files;
    if (files.Open(entry.path().string())) {
      for (const auto& e : files.Entries()) {
        std::string bytes;
        files.ExtractToString(e.folder + "\\" + e.name, &bytes);
      }
    }
    ++replayed;
  }
  EXPECT_GT(replayed, 0);
}

}  // namespace
}  // namespace VELL
