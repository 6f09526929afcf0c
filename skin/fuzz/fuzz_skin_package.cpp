// Fuzzes the skin package reader: the input is written to a file, opened as
// a package, and every entry is found and extracted.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "skin/CExtractFiles.h"

namespace {

std::string PackagePath() {
  static const std::string path = [] {
    char name[] = "/tmp/fuzz_skin_package_XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    return std::string(name);
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = PackagePath();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  VELL::CExtractFiles files;
  if (!files.Open(path)) return 0;
  for (const auto& entry : files.Entries()) {
    const std::string inner = entry.folder + "\\" + entry.name;
    std::string bytes;
    files.ExtractToString(inner, &bytes);
    char small[16];
    files.Extract(inner, small, sizeof small);
  }
  files.Find("missing/none.xml", nullptr);
  return 0;
}
