// printf-style appending for the debug dump, whose lines are fixed formats.
#pragma once

#include <string>

namespace VELL {

// Appends the formatted text to `out`.
[[gnu::format(printf, 2, 3)]] void AppendFormat(std::string& out, const char* format, ...);

}  // namespace VELL
