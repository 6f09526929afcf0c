/*
 * Makes a uniquely named private folder from a mkdtemp pattern and points TMPDIR at it; Remove
 * deletes it and its contents at most once, whichever thread calls first.
 */
#include "tools/tessel-upload/WorkFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/system/SpecialFolders.h"

namespace tessel_upload {

bool CWorkFolder::Create(std::string* error) {
  std::string pattern = platform::TempFolder() + "tessel-upload-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkdtemp makes the folder with mode 0700 under a name nobody else holds.
  if (mkdtemp(name.data()) == nullptr) {
    *error = pattern + ": " + std::strerror(errno);
    return false;
  }
  path_ = name.data();
  made_ = true;
  setenv("TMPDIR", path_.c_str(), 1);
  return true;
}

void CWorkFolder::Remove() {
  // The exchange lets only the first caller remove the folder; removal errors are ignored.
  if (!made_.exchange(false)) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace tessel_upload
