// Length limits of edit boxes, counted in bytes of the product code page
// (GBK: a Chinese character counts two, ASCII one), as the product's windows
// count what users type.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The longest leading run of whole characters of `insertion` that keeps
// `kept` + the run within `limit` GBK bytes (limit 0: no limit).
std::string FitToByteLimit(std::string_view kept, std::string_view insertion, size_t limit);

}  // namespace platform
