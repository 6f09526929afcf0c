/*
 * Cuts text being inserted to whole UTF-8 characters so that the kept text plus the cut text stays
 * within a byte limit. Each character is costed by passing its own bytes to GbkLength, and
 * characters are added while the running total fits.
 */
#include "platform/controls/TextLimit.h"

#include "platform/system/CodePage.h"

namespace platform {
namespace {

// Bytes of the UTF-8 character that starts with `lead`.
size_t CharacterLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 6) return 2;
  if ((lead >> 4) == 14) return 3;
  if ((lead >> 3) == 30) return 4;
  return 1;
}

}  // namespace

std::string FitToByteLimit(std::string_view kept, std::string_view insertion, size_t limit) {
  if (limit == 0) return std::string(insertion);
  size_t used = GbkLength(kept);
  if (used >= limit) return std::string();
  size_t end = 0;
  while (end < insertion.size()) {
    size_t length = CharacterLength(static_cast<unsigned char>(insertion[end]));
    // A character cut short at the end of the insertion stops the loop, so it and anything after
    // it are dropped.
    if (end + length > insertion.size()) break;
    size_t cost = GbkLength(insertion.substr(end, length));
    if (used + cost > limit) break;
    used += cost;
    end += length;
  }
  return std::string(insertion.substr(0, end));
}

}  // namespace platform
