#include "tools/tessel-upload/Texts.h"

#include <libintl.h>

#include <clocale>
#include <filesystem>

#include "platform/system/SpecialFolders.h"

namespace tessel_upload {
namespace {

constexpr const char* kDomain = "tessel-upload";

// Where the catalogues are: share/locale beside the installed program's bin/,
// or locale/ beside the program in the build.
std::string CatalogueFolder() {
  std::string program = platform::ExecutableFolder();
  for (const std::string& folder : {program + "/../share/locale", program + "/locale"}) {
    std::error_code error;
    if (std::filesystem::exists(folder + "/zh/LC_MESSAGES/tessel-upload.mo", error)) return folder;
  }
  return std::string();
}

}  // namespace

const char* Tr(const char* text) { return dgettext(kDomain, text); }

void InitTexts() {
  std::setlocale(LC_ALL, "");
  // Numbers keep their dot: service answers and JSON are read and written with it.
  std::setlocale(LC_NUMERIC, "C");
  std::string folder = CatalogueFolder();
  if (!folder.empty()) bindtextdomain(kDomain, folder.c_str());
  bind_textdomain_codeset(kDomain, "UTF-8");
}

}  // namespace tessel_upload
