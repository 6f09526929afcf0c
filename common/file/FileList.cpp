/*
 * Lists the files under a folder into a caller's vector, optionally walking subfolders and keeping
 * only names whose ending matches without ASCII case. ReadFolder gives one folder's entries sorted
 * by name; ListFiles recurses into real folders only and returns how many paths it appended.
 */
#include "common/file/FileList.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/text/AsciiCase.h"

namespace common {
namespace {

namespace fs = std::filesystem;

bool EndsWithIgnoringCase(std::string_view name, std::string_view ending) {
  // The size check comes first so the subtraction cannot wrap; "a.JPG" with ".jpg" compares ".JPG"
  // to ".jpg" and matches.
  return ending.size() <= name.size() && AsciiEqualsNoCase(name.substr(name.size() - ending.size()), ending);
}

struct Entry {
  std::string name;
  bool folder;       // a real folder, walked when recursing
  bool folder_link;  // a symbolic link to a folder: neither walked nor listed
};

std::vector<Entry> ReadFolder(const std::string& folder) {
  std::vector<Entry> entries;
  std::error_code ec;
  // A failure to open or to step ends the loop, so a missing folder gives no entries.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind_ec;
    bool link = it->is_symlink(kind_ec);
    bool folder_kind = it->is_directory(kind_ec);
    entries.push_back({it->path().filename().string(), folder_kind && !link, folder_kind && link});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return entries;
}

}  // namespace

int ListFiles(const std::string& folder, std::vector<std::string>* paths, bool recurse,
              std::string_view ending) {
  int count = 0;
  for (const Entry& entry : ReadFolder(folder)) {
    std::string path = folder + "/" + entry.name;
    if (entry.folder) {
      if (recurse) count += ListFiles(path, paths, recurse, ending);
    } else if (!entry.folder_link && (ending.empty() || EndsWithIgnoringCase(entry.name, ending))) {
      paths->push_back(std::move(path));
      ++count;
    }
  }
  return count;
}

}  // namespace common
