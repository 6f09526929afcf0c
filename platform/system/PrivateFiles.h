// Folders and files that only the current user may read: the temporary
// conversions of an upload run live in them, so that two runs (or another
// user) never see or replace each other's files.
#pragma once

#include <string>

namespace platform {

// Makes a new, empty folder `parent`/`prefix`XXXXXX with a unique suffix and
// mode 0700. Its path (without a trailing '/'), or empty when none can be made.
std::string CreatePrivateFolder(const std::string& parent, const std::string& prefix);

// Creates the empty file `path` with mode 0600. False when anything (a file, a
// folder, a link) already has that name or it cannot be made: an existing
// file is never opened, so nobody can slip one in under the name.
bool CreatePrivateFile(const std::string& path);

}  // namespace platform
