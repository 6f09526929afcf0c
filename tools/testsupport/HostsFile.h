// Whether the machine's hosts file answers a name: only then may a test
// resolve it, because anything else would be asked of the network (and a bare
// container may have no hosts file at all).
#pragma once

#include <string>

namespace testsupport {

// True when /etc/hosts lists `name` for some address.
bool HostsFileNames(const std::string& name);

}  // namespace testsupport
