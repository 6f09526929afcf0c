/*
 * Builds a whole skin package in memory and writes it to disk in one go. Writer::Folder takes a
 * folder's items in sorted order, appending each file's bytes and, for each sub-folder, that
 * folder's whole contents and list block in place, then appends this folder's own list block.
 * Finish appends the marker record once the tree is done. Offsets are 32-bit positions in the
 * growing buffer, which is why appends are checked against the 4 GB limit.
 */
#include "PackageWriter.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "skin/CExtractFiles.h"

namespace skinpack {
namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxNameLength = 259;
constexpr uint64_t kMaxPackageSize = 0xFFFFFFFFu;

// offset and size locate a file's bytes, or a sub-folder's list block, relative to the containing
// folder's base; flags is 0x80 for a sub-folder and 0 for a file.
struct Entry {
  std::string name;
  uint32_t offset;  // relative to the folder's base
  uint32_t size;
  uint8_t flags;
};

class Writer {
 public:
  bool Folder(const fs::path& folder, uint32_t* block_start, uint32_t* block_end);
  bool Finish();
  uint64_t file_bytes = 0;
  std::string bytes;
  std::string error;

 private:
  // Little-endian order: 0x01020304 is appended as the bytes 04 03 02 01.
  void Number(uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  }
  // The length comes after the text so a reader going backwards meets it first: "a.png" is
  // appended as its five bytes and then 05 00 00 00.
  void Text(const std::string& text) {
    bytes += text;
    Number(static_cast<uint32_t>(text.size()));
  }
  // The cast keeps 32 bits, which is exact only while Fits() has held the buffer at or below
  // 0xFFFFFFFF.
  uint32_t Position() const { return static_cast<uint32_t>(bytes.size()); }
  bool Fits() {
    if (bytes.size() <= kMaxPackageSize) return true;
    error = "the package would be larger than 4 GB";
    return false;
  }
  bool AddFile(const fs::path& path, uint32_t base, std::vector<Entry>* entries);
};

bool Writer::AddFile(const fs::path& path, uint32_t base, std::vector<Entry>* entries) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path.string();
    return false;
  }
  // The offset is taken before the append, so size is just the growth of the buffer.
  const uint32_t offset = Position();
  bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!Fits()) return false;
  const uint32_t size = Position() - offset;
  file_bytes += size;
  // A file at buffer position 1000 in a folder whose base is 900 gets offset 100.
  entries->push_back(Entry{path.filename().string(), offset - base, size, 0});
  return true;
}

bool Writer::Folder(const fs::path& folder, uint32_t* block_start, uint32_t* block_end) {
  std::vector<fs::path> items;
  std::error_code code;
  for (const auto& item : fs::directory_iterator(folder, code)) items.push_back(item.path());
  if (code) {
    error = "cannot list " + folder.string() + ": " + code.message();
    return false;
  }
  // Sorting makes the layout independent of the order the directory listing returns.
  std::sort(items.begin(), items.end());
  const uint32_t base = Position();
  std::vector<Entry> entries;
  for (const fs::path& item : items) {
    if (item.filename().string().size() > kMaxNameLength) {
      error = "name of 260 bytes or more: " + item.string();
      return false;
    }
    if (fs::is_directory(item)) {
      uint32_t start = 0;
      uint32_t end = 0;
      if (!Folder(item, &start, &end)) return false;
      // A sub-folder entry points at that folder's list block, not at its files: offset is the
      // block start minus this folder's base, and size is the block's length.
      entries.push_back(Entry{item.filename().string(), start - base, end - start, 0x80});
    } else if (!AddFile(item, base, &entries)) {
      return false;
    }
  }
  *block_start = Position();
  // Each record is offset, size, one flags byte, the name, then the name's length, all read from
  // the end backwards.
  for (const Entry& entry : entries) {
    Number(entry.offset);
    Number(entry.size);
    bytes.push_back(static_cast<char>(entry.flags));
    Text(entry.name);
  }
  // base and count close the block, so a reader at the block's end finds the count first and then
  // the base.
  Number(base);
  Number(static_cast<uint32_t>(entries.size()));
  *block_end = Position();
  return Fits();
}

bool Writer::Finish() {
  Text(std::string(VELL::CExtractFiles::kMarker));
  // A tree of only empty files or empty folders fails here even though the marker was already
  // appended; nothing is written then.
  if (file_bytes == 0) {
    error = "no file with any bytes to pack (the package could not be opened)";
    return false;
  }
  return Fits();
}

}  // namespace

bool WritePackage(const fs::path& folder, const fs::path& package, std::string* error) {
  Writer writer;
  uint32_t start = 0;
  uint32_t end = 0;
  if (!fs::is_directory(folder)) {
    *error = folder.string() + " is not a folder";
    return false;
  }
  if (!writer.Folder(folder, &start, &end) || !writer.Finish()) {
    *error = writer.error;
    return false;
  }
  std::ofstream out(package, std::ios::binary | std::ios::trunc);
  out.write(writer.bytes.data(), static_cast<std::streamsize>(writer.bytes.size()));
  // The stream is checked after close so a failed final flush also counts as a write failure.
  out.close();
  if (!out) {
    *error = "cannot write " + package.string();
    return false;
  }
  return true;
}

}  // namespace skinpack
