#include "host/download/DownloadNaming.h"

#include <filesystem>
#include <system_error>

#include "common/text/UrlCoding.h"

namespace host {
namespace {

bool Exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::path(path), error);
}

}  // namespace

std::string RemoteNameFromObjectPath(std::string_view object_path) {
  size_t cut = object_path.find_last_of("/\\");
  std::string_view segment = cut == std::string_view::npos ? object_path : object_path.substr(cut + 1);
  if (cut == std::string_view::npos || segment.size() < 2) segment = object_path;
  std::string name = common::UrlDecode(segment, true);
  // NOTE: the decoded name comes from the server; "%2F.." must not walk out of
  // the save folder, and a NUL would cut the name where the file is opened.
  for (char& c : name) {
    if (c == '/' || c == '\0') c = '_';
  }
  if (name.empty() || name == "." || name == "..") name = "_";
  return name;
}

std::string JoinSavePath(std::string_view folder, std::string_view name) {
  std::string joined(folder);
  joined += '/';
  joined += name;
  std::string reduced;
  reduced.reserve(joined.size());
  for (char c : joined) {
    if (c == '/' && !reduced.empty() && reduced.back() == '/') continue;
    reduced.push_back(c);
  }
  return reduced;
}

std::string MakeFreshPath(const std::string& path) {
  if (!Exists(path)) return path;
  // NOTE: the counter goes before the last "." of the file name only, never
  // into a folder name such as "~/.cache".
  size_t name_start = path.rfind('/');
  name_start = name_start == std::string::npos ? 0 : name_start + 1;
  size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot < name_start) dot = path.size();
  const std::string stem = path.substr(0, dot);
  const std::string rest = path.substr(dot);
  for (int counter = 1;; ++counter) {
    std::string candidate = stem + "(" + std::to_string(counter) + ")" + rest;
    if (!Exists(candidate)) return candidate;
  }
}

}  // namespace host
