/*
 * Converts UTF-8 to UTF-16LE bytes: NextCodePoint decodes one sequence or yields U+FFFD, and
 * PutUnit writes each 16-bit unit low byte first.
 */
#include "common/text/Utf16.h"

#include <cstdint>

namespace common {
namespace {

constexpr uint32_t kReplacement = 0xFFFD;

// Decodes one code point at `at` and moves past it.
uint32_t NextCodePoint(std::string_view text, size_t* at) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  uint8_t lead = byte(*at);
  // Lead patterns 0xxxxxxx, 110xxxxx, 1110xxxx and 11110xxx give lengths 1 to 4; any other lead,
  // such as a continuation byte, gives 0.
  size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
  if (length == 0 || *at + length > text.size()) {
    ++*at;
    return kReplacement;
  }
  uint32_t value = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(*at + i) & 0xC0) != 0x80) {
      // Only the lead is skipped, so decoding resumes at the byte right after it.
      ++*at;
      return kReplacement;
    }
    value = (value << 6) | (byte(*at + i) & 0x3F);
  }
  static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  *at += length;
  // Overlong forms (below the smallest value for their length), values above U+10FFFF and
  // surrogates are replaced once the whole sequence is consumed.
  bool valid = value >= kSmallest[length] && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
  return valid ? value : kReplacement;
}

void PutUnit(std::string* out, uint32_t unit) {
  out->push_back(static_cast<char>(unit & 0xFF));
  out->push_back(static_cast<char>(unit >> 8));
}

}  // namespace

std::string Utf8ToUtf16Le(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() * 2);
  for (size_t at = 0; at < utf8.size();) {
    uint32_t code = NextCodePoint(utf8, &at);
    if (code < 0x10000) {
      PutUnit(&out, code);
    } else {
      // E.g. U+1F600 leaves 0xF600, giving 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
      code -= 0x10000;
      PutUnit(&out, 0xD800 + (code >> 10));
      PutUnit(&out, 0xDC00 + (code & 0x3FF));
    }
  }
  return out;
}

}  // namespace common
