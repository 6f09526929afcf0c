/*
 * Parses a header's leading decimal number after blanks and one plus sign, refusing a value above
 * the limit.
 */
#include "platform/net/HeaderNumber.h"

namespace platform::net {

bool ReadHeaderNumber(std::string_view text, uint64_t limit, uint64_t* value) {
  size_t at = text.find_first_not_of(" \t");
  if (at != std::string_view::npos && text[at] == '+') ++at;
  uint64_t number = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    uint64_t digit = static_cast<uint64_t>(text[at] - '0');
    // With limit 4294967295, 429496729 followed by 5 passes but followed by 6 fails, and the check
    // runs before multiplying.
    if (number > (limit - digit) / 10) return false;
    number = number * 10 + digit;
  }
  *value = number;
  return true;
}

}  // namespace platform::net
