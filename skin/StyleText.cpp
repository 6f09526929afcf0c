/*
 * Parses the small "key:value;" text grammar and its value forms. ReadStyleKey finds a value by a
 * case-insensitive substring search, and the Parse functions turn such a value into a colour,
 * integer, font-style or line-style code. HashText gives the 32-bit hash of a text. Only ASCII
 * letters change case, and only space, tab, CR and LF count as blanks.
 */
#include "skin/StyleText.h"

#include <cstdint>
#include <cstdlib>

namespace VELL {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string ToLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// The search runs on a lowered copy, but the value is cut from the original text at the same
// offset. This works because ToLower keeps the length byte for byte. For example, "Font-Color:
// #5F5F5F ;x" with key "font-color" gives "#5F5F5F".
std::string ReadStyleKey(std::string_view text, std::string_view key) {
  if (key.empty()) return std::string();
  const std::string lower = ToLower(text);
  const size_t at = lower.find(ToLower(key));
  if (at == std::string::npos) return std::string();
  std::string_view piece = text.substr(at);
  piece = piece.substr(0, piece.find(';'));
  const size_t colon = piece.find(':');
  if (colon == std::string_view::npos) return std::string();
  return std::string(Trim(piece.substr(colon + 1)));
}

int32_t ParseColour(std::string_view text) {
  text = Trim(text);
  // Only exactly seven characters after trimming, starting with '#', are read, so "#FFF" or "red"
  // gives 0. A non-hex digit anywhere also gives 0.
  if (text.size() != 7 || text[0] != '#') return 0;
  int32_t rgb[3];
  for (int i = 0; i < 3; ++i) {
    const int high = HexDigit(text[1 + 2 * i]);
    const int low = HexDigit(text[2 + 2 * i]);
    if (high < 0 || low < 0) return 0;
    rgb[i] = high * 16 + low;
  }
  // Red goes to the low byte. For example, "#102030" gives 16 + 256*32 + 65536*48 = 3153936, which
  // is 0x302010.
  return rgb[0] + 256 * rgb[1] + 65536 * rgb[2];
}

int32_t ParseInteger(std::string_view text) {
  // NOTE: long was 32 bits where skins were written; out-of-range values
  // saturate the way strtol saturated there.
  const std::string copy(text);
  // strtol skips leading blanks, takes an optional sign and digits, and stops at the first other
  // character, so "12px" gives 12.
  const long value = std::strtol(copy.c_str(), nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

int32_t ParseFontStyle(std::string_view text) {
  const std::string lower = ToLower(text);
  int32_t style = 1;
  // Bold assigns 3 rather than adding, so the plain bit stays set. The words are matched as
  // substrings, so "Bold Italic" gives 3+4 = 7 and "italic" alone gives 1+4 = 5.
  if (lower.find("bold") != std::string::npos) style = 3;
  if (lower.find("italic") != std::string::npos) style += 4;
  if (lower.find("underline") != std::string::npos) style += 8;
  return style;
}

int32_t ParseLineStyle(std::string_view text) {
  const std::string lower = ToLower(Trim(text));
  // The comparisons use the trimmed, lowered text, so " Dash " gives 1, while "solid" falls
  // through to 0.
  if (lower == "dash") return 1;
  if (lower == "dot") return 2;
  if (lower == "dashdot") return 3;
  return 0;
}

int32_t HashText(std::string_view text) {
  uint32_t hash = 0;
  // Each byte is sign-extended, so bytes from 0x80 up add a negative amount; the unsigned
  // arithmetic wraps modulo 2^32. For example, "ab" gives 97, then 97*33+98 = 3299.
  for (char c : text) hash = hash * 33u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
  return static_cast<int32_t>(hash);
}

}  // namespace VELL
