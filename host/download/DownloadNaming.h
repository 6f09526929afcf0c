// Where a download is stored: the local name taken from the address, and fresh
// names that never overwrite a file already there.
#pragma once

#include <string>
#include <string_view>

namespace host {

// The last segment of the object path (after the last "/" or "\"), or the
// whole path when that segment is shorter than 2 characters, percent-decoded
// ("+" is a blank). Characters that would leave the save folder ("/", NUL)
// become "_", and "." or ".." becomes "_" too.
std::string RemoteNameFromObjectPath(std::string_view object_path);

// folder + "/" + name with doubled separators reduced to one.
std::string JoinSavePath(std::string_view folder, std::string_view name);

// `path` itself when no file of that name exists, else the first of
// "name(1).ext", "name(2).ext", … (the counter goes before the last "." of the
// file name, or at its end when it has none) that does not exist.
std::string MakeFreshPath(const std::string& path);

}  // namespace host
