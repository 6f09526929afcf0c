// The number in a response header such as Content-Length, read the way the
// original internet client read it: blanks, then the decimal digits at the
// start; a value without digits reads as 0.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform::net {

// False only when the digits exceed `limit`; *value is then left alone.
bool ReadHeaderNumber(std::string_view text, uint64_t limit, uint64_t* value);

}  // namespace platform::net
