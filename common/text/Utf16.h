// UTF-8 to UTF-16 little-endian bytes, for files that other programs read as
// UTF-16 (Spindle's log).
#pragma once

#include <string>
#include <string_view>

namespace common {

// Each malformed UTF-8 sequence becomes U+FFFD; code points above U+FFFF
// become surrogate pairs.
std::string Utf8ToUtf16Le(std::string_view utf8);

}  // namespace common
