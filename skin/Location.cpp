/*
 * Classifies, combines and converts location strings. CombineLocation and ResolveLocation join a
 * base folder and a location in the engine's '\' form, and ToDiskPath turns that back into '/'
 * form for the file system. The package and resource helpers split such locations into their
 * parts.
 */
#include "skin/Location.h"

#include <filesystem>
#include <system_error>

#include "skin/StyleText.h"

namespace VELL {
namespace {

constexpr std::string_view kPackageExtension = ".jqp";

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Whether the package named by a location (up to and including ".jqp") is a file.
bool PackageExists(std::string_view location) {
  std::string package;
  std::string inner;
  if (!SplitPackageLocation(location, &package, &inner)) return false;
  std::error_code error;
  // The error_code overload keeps a missing or unreadable path from throwing; any error counts as
  // no package.
  const auto status = std::filesystem::status(ToDiskPath(package), error);
  return !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

std::string Backslashed(std::string_view path) {
  std::string result(path);
  for (char& c : result) {
    if (c == '/') c = '\\';
  }
  return result;
}

}  // namespace

LocationKind ClassifyLocation(std::string_view location) {
  const std::string lower = ToLower(location);
  // Schemes are found anywhere in the text, not only at its start, and the first match in this
  // order wins.
  if (Contains(lower, "res://")) return LocationKind::kResource;
  if (Contains(lower, "http://")) return LocationKind::kWeb;
  if (Contains(lower, "ftp://")) return LocationKind::kFtp;
  if (Contains(lower, "vell://")) return LocationKind::kEngine;
  // The existence check uses the original text, since the file system may be case sensitive.
  if (Contains(lower, kPackageExtension) && PackageExists(location)) return LocationKind::kPackage;
  return LocationKind::kFile;
}

bool IsRelativeLocation(std::string_view location) {
  // NOTE: drive letters do not exist here; a leading '/' makes a path absolute.
  if (!location.empty() && location.front() == '/') return false;
  return !Contains(location, ":") && !Contains(location, "\\\\") && !Contains(location, "//");
}

std::string CombineLocation(std::string_view base_in, std::string_view location_in) {
  const bool relative = IsRelativeLocation(location_in);
  std::string base = Backslashed(base_in);
  std::string location = Backslashed(location_in);
  if (!relative) return location;
  if (!location.empty() && location.front() == '\\') location.erase(0, 1);
  if (!base.empty() && base.back() == '\\') base.pop_back();
  int levels = 0;
  // Each pass drops the first three characters and counts one level; with base c:\app\skins\blue
  // and ..\img\a.png, one level leaves base c:\app\skins and the result c:\app\skins\img\a.png.
  while (Contains(location, "..\\")) {
    location.erase(0, 3);
    ++levels;
  }
  for (; levels > 0; --levels) {
    const size_t cut = base.rfind('\\');
    // More levels than the base has separators stop here, leaving its first folder.
    if (cut == std::string::npos) break;
    base.erase(cut);
  }
  return base + "\\" + location;
}

std::string ResolveLocation(std::string_view base, std::string_view location) {
  // With an empty base, CombineLocation would put a '\' in front, so a relative path is returned
  // without a leading separator.
  if (!base.empty() || !IsRelativeLocation(location)) return CombineLocation(base, location);
  std::string path = Backslashed(location);
  if (!path.empty() && path.front() == '\\') path.erase(0, 1);
  return path;
}

std::string ToDiskPath(std::string_view path) {
  std::string result(path);
  for (char& c : result) {
    if (c == '\\') c = '/';
  }
  return result;
}

bool SplitPackageLocation(std::string_view location, std::string* package, std::string* inner) {
  const size_t at = ToLower(location).find(kPackageExtension);
  if (at == std::string::npos) return false;
  const size_t end = at + kPackageExtension.size();
  *package = std::string(location.substr(0, end));
  *inner = end < location.size() ? std::string(location.substr(end + 1)) : std::string();
  return true;
}

int ImageTypeOfPath(std::string_view path) {
  static constexpr struct {
    std::string_view extension;
    int type;
  } kTypes[] = {{".bmp", 1}, {".gif", 2}, {".jpg", 3}, {".pcx", 6}, {".png", 4}, {".tga", 5}, {".wmf", 7}};
  const std::string lower = ToLower(path);
  for (const auto& entry : kTypes) {
    // Extensions are matched anywhere in the path in table order, so "a.jpg.png" gives 3, not 4.
    if (Contains(lower, entry.extension)) return entry.type;
  }
  return 9;
}

bool ParseResourceLocation(std::string_view location, unsigned* id, std::string* type) {
  const size_t scheme = ToLower(location).find("res://");
  if (scheme == std::string::npos) return false;
  std::string_view rest = location.substr(scheme + 6);
  const size_t first_bar = rest.find('|');
  const size_t last_bar = rest.rfind('|');
  if (first_bar == std::string_view::npos) return false;
  unsigned value = 0;
  size_t digits = 0;
  for (; digits < first_bar && rest[digits] >= '0' && rest[digits] <= '9'; ++digits) {
    // Refusing values above 429496728 before adding another digit keeps value * 10 + 9 within
    // unsigned range.
    if (value > 429496728u) return false;
    value = value * 10 + static_cast<unsigned>(rest[digits] - '0');
  }
  if (digits == 0) return false;
  *id = value;
  *type = std::string(rest.substr(last_bar + 1));
  return true;
}

}  // namespace VELL
