/*
 * Owns a private folder created in the temporary folder on construction and removed with all its
 * contents on destruction. CreateConversionFile makes private files inside such a folder. An empty
 * path means creation failed: Remove then does nothing, and CreateConversionFile returns empty.
 */
#include "control/upload/ConversionFolder.h"

#include <filesystem>
#include <system_error>

#include "platform/system/PrivateFiles.h"
#include "platform/system/SpecialFolders.h"

namespace upload {

CConversionFolder::CConversionFolder()
    : path_(platform::CreatePrivateFolder(platform::TempFolder(), "tessel-")) {}

CConversionFolder::~CConversionFolder() { Remove(); }

bool CConversionFolder::Remove() {
  if (path_.empty()) return true;
  std::error_code error;
  std::filesystem::remove_all(path_, error);
  // On failure the path is kept, so a later Remove can try again. The destructor ignores the
  // result.
  if (error) return false;
  path_.clear();
  return true;
}

std::string CreateConversionFile(const std::string& folder, const std::string& name) {
  if (folder.empty()) return std::string();
  std::string path = folder + "/" + name;
  return platform::CreatePrivateFile(path) ? path : std::string();
}

}  // namespace upload
