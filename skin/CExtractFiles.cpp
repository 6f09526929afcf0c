#include "skin/CExtractFiles.h"

#include <algorithm>
#include <cstring>

namespace VELL {
namespace {

// Names and the marker are text records; longer lengths mark a damaged package.
constexpr uint32_t kMaxTextLength = 260;
// The smallest entry record: offset, size, flags and an empty name.
constexpr int64_t kMinEntryBytes = 13;
// Bounds that keep a hostile package from nesting or listing without end.
constexpr int kMaxFolderDepth = 64;
constexpr size_t kMaxEntries = 1 << 20;
constexpr int64_t kScanWindow = 1024;
constexpr int64_t kScanStep = 512;

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// An inner path split into its folder ("" or "\a\b") and its name.
void SplitInnerPath(std::string_view inner_path, std::string* folder, std::string* name) {
  std::string path(inner_path);
  std::replace(path.begin(), path.end(), '/', '\\');
  const size_t cut = path.rfind('\\');
  if (cut == std::string::npos) {
    folder->clear();
    *name = path;
    return;
  }
  *folder = path.substr(0, cut);
  *name = path.substr(cut + 1);
  if (!folder->empty() && folder->front() != '\\') folder->insert(0, 1, '\\');
}

}  // namespace

CExtractFiles::CExtractFiles() = default;

CExtractFiles::~CExtractFiles() { Close(); }

void CExtractFiles::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  file_size_ = 0;
  entries_.clear();
  visited_blocks_.clear();
  total_size_ = 0;
  current_ = Entry();
}

bool CExtractFiles::Open(const std::string& path) {
  Close();
  path_ = path;
  file_ = std::fopen(path.c_str(), "rb");
  if (file_ == nullptr) return false;
  if (std::fseek(file_, 0, SEEK_END) != 0) return false;
  file_size_ = std::ftell(file_);
  int64_t position = 0;
  std::string marker;
  if (file_size_ <= 0 || !FindMarker(&position)) return false;
  position += static_cast<int64_t>(kMarker.size()) + 4;
  if (!ReadText(&position, &marker) || marker != kMarker) return false;
  if (!ReadListBlock(position, std::string(), 0, &entries_)) {
    entries_.clear();
    return false;
  }
  for (const Entry& entry : entries_) {
    if (entry.flags == 0) total_size_ += entry.size;
  }
  return total_size_ != 0;
}

bool CExtractFiles::FindMarker(int64_t* position) {
  // Windows of 1024 bytes stepping back 512 at a time from the end overlap,
  // so a marker always lies wholly inside one of them.
  // NOTE: the first window starts 1024 bytes before the end (or at the start
  // of a smaller file), and each window is searched from its end: the marker
  // nearest the end of the file wins, even when a packed file holds the same
  // text.
  std::vector<char> window(kScanWindow);
  for (int64_t start = std::max<int64_t>(0, file_size_ - kScanWindow);; start = std::max<int64_t>(0, start - kScanStep)) {
    if (std::fseek(file_, static_cast<long>(start), SEEK_SET) != 0) return false;
    const size_t got = std::fread(window.data(), 1, window.size(), file_);
    for (size_t at = got >= kMarker.size() ? got - kMarker.size() + 1 : 0; at-- > 0;) {
      if (std::memcmp(window.data() + at, kMarker.data(), kMarker.size()) == 0) {
        *position = start + static_cast<int64_t>(at);
        return true;
      }
    }
    if (start == 0) return false;
  }
}

bool CExtractFiles::ReadBackwards(int64_t* position, void* bytes, size_t count) {
  const int64_t start = *position - static_cast<int64_t>(count);
  if (start < 0 || *position > file_size_) return false;
  if (std::fseek(file_, static_cast<long>(start), SEEK_SET) != 0) return false;
  if (std::fread(bytes, 1, count, file_) != count) return false;
  *position = start;
  return true;
}

bool CExtractFiles::ReadNumber(int64_t* position, uint32_t* value) {
  uint8_t bytes[4];
  if (!ReadBackwards(position, bytes, sizeof bytes)) return false;
  *value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
  return true;
}

bool CExtractFiles::ReadText(int64_t* position, std::string* text) {
  uint32_t length = 0;
  if (!ReadNumber(position, &length) || length >= kMaxTextLength) return false;
  text->assign(length, '\0');
  return length == 0 || ReadBackwards(position, text->data(), length);
}

bool CExtractFiles::ReadListBlock(int64_t end, const std::string& folder, int depth, std::vector<Entry>* out) {
  // NOTE: a damaged package may point a folder back at a block already read;
  // each block is read once and nesting is bounded, so reading always ends.
  if (depth > kMaxFolderDepth || std::find(visited_blocks_.begin(), visited_blocks_.end(), end) != visited_blocks_.end())
    return false;
  visited_blocks_.push_back(end);
  int64_t position = end;
  uint32_t count = 0;
  uint32_t base = 0;
  if (!ReadNumber(&position, &count) || !ReadNumber(&position, &base)) return false;
  if (count > position / kMinEntryBytes || out->size() + count > kMaxEntries) return false;
  std::vector<Entry> block(count);
  for (uint32_t i = count; i-- > 0;) {
    Entry& entry = block[i];
    uint32_t size = 0;
    uint32_t offset = 0;
    if (!ReadText(&position, &entry.name) || !ReadBackwards(&position, &entry.flags, 1) ||
        !ReadNumber(&position, &size) || !ReadNumber(&position, &offset))
      return false;
    entry.size = size;
    entry.offset = offset + base;  // 32-bit arithmetic, as stored
    entry.folder = folder;
  }
  for (const Entry& entry : block) {
    out->push_back(entry);
    if (!entry.IsFolder()) continue;
    const int64_t folder_end = static_cast<int64_t>(entry.offset) + entry.size;
    if (folder_end > file_size_) return false;
    if (!ReadListBlock(folder_end, folder + "\\" + entry.name, depth + 1, out)) return false;
  }
  return true;
}

bool CExtractFiles::Find(std::string_view inner_path, Entry* entry) {
  current_ = Entry();
  std::string folder;
  std::string name;
  SplitInnerPath(inner_path, &folder, &name);
  for (const Entry& candidate : entries_) {
    if (SameIgnoringCase(candidate.folder, folder) && SameIgnoringCase(candidate.name, name)) {
      current_ = candidate;
      last_found_ = candidate.folder + "\\" + candidate.name;
      if (entry != nullptr) *entry = candidate;
      return true;
    }
  }
  return false;
}

const CExtractFiles::Entry* CExtractFiles::FindFileEntry(std::string_view inner_path) {
  Entry found;
  if (file_ == nullptr || !Find(inner_path, &found)) return nullptr;
  // A folder and a file may share a name; the file is the one read.
  for (const Entry& e : entries_) {
    if (!e.IsFolder() && SameIgnoringCase(e.folder, found.folder) && SameIgnoringCase(e.name, found.name)) return &e;
  }
  return nullptr;
}

int64_t CExtractFiles::Extract(std::string_view inner_path, char* buffer, size_t capacity) {
  if (buffer == nullptr || capacity == 0) return -1;
  std::memset(buffer, 0, capacity);
  const Entry* file = FindFileEntry(inner_path);
  if (file == nullptr || std::fseek(file_, static_cast<long>(file->offset), SEEK_SET) != 0) return -1;
  const size_t wanted = std::min<size_t>(file->size, capacity - 1);
  return static_cast<int64_t>(std::fread(buffer, 1, wanted, file_));
}

bool CExtractFiles::ExtractToString(std::string_view inner_path, std::string* bytes) {
  const Entry* file = FindFileEntry(inner_path);
  if (file == nullptr) return false;
  // NOTE: the stored size is not trusted for the allocation: a damaged entry
  // may claim more bytes than the package holds.
  const int64_t available = std::max<int64_t>(0, file_size_ - static_cast<int64_t>(file->offset));
  std::vector<char> buffer(static_cast<size_t>(std::min<int64_t>(file->size, available)) + 1);
  const int64_t read = Extract(inner_path, buffer.data(), buffer.size());
  if (read <= 0) return false;
  bytes->assign(buffer.data(), static_cast<size_t>(read));
  return true;
}

}  // namespace VELL
