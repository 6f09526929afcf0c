// CExtractFiles: the reader of skin packages (.jqp), one file holding a tree
// of files. Everything is read backwards from the end of the file:
//
//   text record   bytes, then their length (32-bit little-endian, below 260)
//   entry record  offset, size (32-bit each), flags (1 byte; bit 7: folder),
//                 name as a text record
//   list block    entry records, then base, then count (32-bit each); an
//                 entry's offset is relative to base
//   trailer       the top-level list block, then the marker text record
//                 "This is a file list ."
//
// A file's data is `size` bytes at its offset; a folder's list block ends at
// its offset + size and lists the folder's own entries.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace VELL {

class CExtractFiles {
 public:
  // One file or folder of the package.
  struct Entry {
    std::string name;
    std::string folder;  // empty at the top, otherwise "\a\b"
    uint32_t size = 0;
    uint32_t offset = 0;  // absolute once loaded
    uint8_t flags = 0;
    bool IsFolder() const { return (flags & 0x80) != 0; }
  };

  static constexpr std::string_view kMarker = "This is a file list .";

  CExtractFiles();
  ~CExtractFiles();
  CExtractFiles(const CExtractFiles&) = delete;
  CExtractFiles& operator=(const CExtractFiles&) = delete;

  // Opens a package and loads its entry table. False when the file cannot be
  // read, the marker or a record is damaged, or no file in it has any bytes.
  bool Open(const std::string& path);
  // The first entry whose folder and name equal those of `inner_path` ('/' or
  // '\' separated), without regard to case.
  bool Find(std::string_view inner_path, Entry* entry);
  // Reads the file at `inner_path` into `buffer` (zeroed first, at least
  // size + 1 bytes): the number of bytes read, or −1.
  int64_t Extract(std::string_view inner_path, char* buffer, size_t capacity);
  // Reads the file at `inner_path` whole: false when it is missing or empty.
  // At most the bytes the package file really holds are read.
  bool ExtractToString(std::string_view inner_path, std::string* bytes);
  void Close();

  const std::vector<Entry>& Entries() const { return entries_; }
  // The sum of the sizes of all file entries.
  uint64_t TotalSize() const { return total_size_; }
  const std::string& PackagePath() const { return path_; }
  // The full path ("\folder\name") of the entry found last.
  const std::string& LastFound() const { return last_found_; }

 private:
  const Entry* FindFileEntry(std::string_view inner_path);
  bool FindMarker(int64_t* position);
  bool ReadBackwards(int64_t* position, void* bytes, size_t count);
  bool ReadNumber(int64_t* position, uint32_t* value);
  bool ReadText(int64_t* position, std::string* text);
  bool ReadListBlock(int64_t end, const std::string& folder, int depth, std::vector<Entry>* out);

  std::FILE* file_ = nullptr;
  int64_t file_size_ = 0;
  std::string path_;
  std::vector<Entry> entries_;
  Entry current_;
  std::string last_found_;
  uint64_t total_size_ = 0;
  std::vector<int64_t> visited_blocks_;
};

}  // namespace VELL
