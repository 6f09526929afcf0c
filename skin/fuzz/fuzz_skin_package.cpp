// Fuzzes the skin package reader: the input is written to a file, opened as
// a package, and every entry is found and extracted.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "skin/CExtractFiles.h"

namespace {

// The file every input is written to, removed when the fuzzer exits.
class TempPackage {
 public:
  TempPackage() {
    // Memory-backed when the system has it: every input is written once.
    for (const char* pattern : {"/dev/shm/fuzz_skin_package_XXXXXX", "/tmp/fuzz_skin_package_XXXXXX"}) {
      std::string name = pattern;
      const int fd = mkstemp(name.data());
      if (fd < 0) continue;
      close(fd);
      path_ = name;
      return;
    }
  }
  ~TempPackage() {
    if (!path_.empty()) std::remove(path_.c_str());
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

const std::string& PackagePath() {
  static TempPackage package;
  return package.path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = PackagePath();
  if (path.empty()) return 0;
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
