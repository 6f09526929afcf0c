// The small text grammar shared by style texts and canonical reference texts:
// "key:value;" pairs found by substring, and the value forms (colours,
// integers, font styles, line styles).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace VELL {

// ASCII lower case (bytes of other scripts are kept).
std::string ToLower(std::string_view text);

// The value of `key` in a "key:value;" text: the first place where the key
// occurs as a substring (without regard to case), up to the next ';', after
// the first ':', trimmed. Empty when absent. The value keeps the case it was
// written in.
// NOTE: a key is found anywhere, so "padding" also matches "padding-left".
std::string ReadStyleKey(std::string_view text, std::string_view key);

// "#RRGGBB" as a colour value 0x00BBGGRR; any other form gives 0 (black).
int32_t ParseColour(std::string_view text);
// A decimal integer the way strtol reads it; empty or unreadable gives 0.
int32_t ParseInteger(std::string_view text);
// Font style bits: 1 plain, bold makes 3, italic adds 4, underline adds 8.
int32_t ParseFontStyle(std::string_view text);
// Line style: solid 0, dash 1, dot 2, dashdot 3, anything else 0.
int32_t ParseLineStyle(std::string_view text);

// The hash of a text: h = h * 33 + byte (bytes as signed characters), 32-bit.
int32_t HashText(std::string_view text);

}  // namespace VELL
