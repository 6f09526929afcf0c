#include "tools/tessel-upload/Texts.h"

#include <libintl.h>

#include <clocale>

namespace tessel_upload {
namespace {

constexpr const char* kDomain = "tessel-upload";

}  // namespace

const char* Tr(const char* text) { return dgettext(kDomain, text); }

void InitTexts() {
  std::setlocale(LC_ALL, "");
  bind_textdomain_codeset(kDomain, "UTF-8");
}

}  // namespace tessel_upload
