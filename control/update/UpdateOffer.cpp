/*
 * Reads the update offer from a profile (INI-style) file and formats the updater's command line
 * from it.
 */
#include "control/update/UpdateOffer.h"

#include "platform/system/ProfileFile.h"

namespace {

constexpr size_t kValueBuffer = 256;
constexpr size_t kSectionBuffer = 128;

std::string ReadValue(const std::string& path, const std::string& section, const char* key) {
  std::string value;
  // A missing key reads as the empty default. The 256-byte buffer caps each value at 255 bytes.
  platform::ReadProfileString(path, section, key, "", &value, kValueBuffer);
  return value;
}

}  // namespace

UpdateOffer ReadUpdateOffer(const std::string& path) {
  UpdateOffer offer;
  // NOTE: only the first section counts, whatever its name; a later section
  // with a version is ignored.
  offer.section = platform::ReadFirstProfileSectionName(path, kSectionBuffer);
  // Without a section every field stays empty, so Run sees an empty version and stops.
  if (offer.section.empty()) return offer;
  offer.guid = ReadValue(path, offer.section, "guid");
  offer.version = ReadValue(path, offer.section, "version");
  offer.md5 = ReadValue(path, offer.section, "md5");
  offer.url = ReadValue(path, offer.section, "url");
  offer.instArg = ReadValue(path, offer.section, "instArg");
  return offer;
}

std::string BuildUpdaterCommandLine(const UpdateOffer& offer, unsigned long pid) {
  return "/url:" + offer.url + " /md5:" + offer.md5 + " /pid:" + std::to_string(pid) + " /arg:\"" +
         offer.instArg + "\"";
}
