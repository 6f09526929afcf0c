// Writes a skin package (.jqp) holding a folder tree, in the layout the
// engine's package reader reads backwards: each folder's files, then its
// list block (entries, base, count); the top-level block; the marker record.
#pragma once

#include <filesystem>
#include <string>

namespace skinpack {

// Packs every file and folder below `folder` into `package`. False with the
// reason in `error` when a file cannot be read, a name is 260 bytes or
// longer, the package would pass 4 GB, or no file has any bytes.
bool WritePackage(const std::filesystem::path& folder, const std::filesystem::path& package, std::string* error);

}  // namespace skinpack
