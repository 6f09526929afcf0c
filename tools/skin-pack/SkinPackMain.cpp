// skin-pack create OUT.jqp DIR   packs the folder DIR (with its sub-folders)
// skin-pack list PKG             prints each entry: its path and size
#include <cstdio>
#include <string>

#include "PackageWriter.h"
#include "skin/CExtractFiles.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: skin-pack create OUT.jqp DIR\n       skin-pack list PKG\n");
  return 2;
}

// "\a\b" + name as "a/b/name".
std::string DisplayPath(const VELL::CExtractFiles::Entry& entry) {
  // The leading character of folder is dropped and backslashes become slashes: folder "\a\b" with
  // name "c.png" gives "a/b/c.png", and a top-level entry with an empty folder is just its name.
  std::string path = entry.folder.empty() ? entry.name : entry.folder.substr(1) + "\\" + entry.name;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  // Folders end in "/" and are printed without a size, so they stand apart from files in the
  // listing.
  return entry.IsFolder() ? path + "/" : path;
}

int List(const std::string& package) {
  VELL::CExtractFiles files;
  if (!files.Open(package)) {
    std::fprintf(stderr, "skin-pack: %s is not a readable skin package\n", package.c_str());
    return 1;
  }
  for (const auto& entry : files.Entries()) {
    if (entry.IsFolder()) std::printf("%s\n", DisplayPath(entry).c_str());
    else std::printf("%s\t%u\n", DisplayPath(entry).c_str(), entry.size);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Any command other than list or create, or a wrong argument count, prints usage and returns 2.
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  if (command == "list" && argc == 3) return List(argv[2]);
  if (command == "create" && argc == 4) {
    std::string error;
    // The command line gives OUT before DIR while WritePackage takes the folder first, hence
    // argv[3] then argv[2].
    if (!skinpack::WritePackage(argv[3], argv[2], &error)) {
      std::fprintf(stderr, "skin-pack: %s\n", error.c_str());
      return 1;
    }
    return 0;
  }
  return Usage();
}
