/*
 * Maps attribute keywords to numbers through small tables scanned in order after lower-casing the
 * value, with a fallback per table for anything unmatched.
 */
#include "skin/Keywords.h"

#include <string>

#include "skin/StyleText.h"

namespace VELL {
namespace {

struct Keyword {
  std::string_view name;
  int value;
};

template <size_t N>
int Lookup(std::string_view value, const Keyword (&table)[N], int fallback) {
  // Lower-casing makes "Center" and "CENTER" both match the center entry.
  const std::string lower = ToLower(value);
  for (const Keyword& k : table) {
    if (lower == k.name) return k.value;
  }
  return fallback;
}

}  // namespace

bool ParseBoolean(std::string_view value) {
  static constexpr Keyword kTable[] = {{"true", 1}, {"false", 0}, {"yes", 1}, {"no", 0}, {"1", 1}, {"0", 0}};
  // Fallback 0 makes any unknown text false, including the empty string.
  return Lookup(value, kTable, 0) != 0;
}

int ParseAlign(std::string_view value) {
  static constexpr Keyword kTable[] = {{"none", kAlignNone},     {"left", kAlignLeft},
                                       {"right", kAlignRight},   {"top", kAlignTop},
                                       {"bottom", kAlignBottom}, {"center", kAlignCenter}};
  return Lookup(value, kTable, kAlignNone);
}

int ParseRepeat(std::string_view value) {
  static constexpr Keyword kTable[] = {
      {"none", kRepeatNone}, {"x", kRepeatX}, {"y", kRepeatY}, {"center", kRepeatCenter}, {"frame", kRepeatFrame}};
  return Lookup(value, kTable, kRepeatNone);
}

int ParseLayout(std::string_view value) {
  static constexpr Keyword kTable[] = {
      {"none", kLayoutNone}, {"horizontal", kLayoutHorizontal}, {"vertical", kLayoutVertical}};
  return Lookup(value, kTable, kLayoutNone);
}

int ParseCursor(std::string_view value) {
  // An empty value matches the first entry and yields no cursor, unlike other unknown text.
  static constexpr Keyword kTable[] = {{"", kCursorNone},          {"arrow", kCursorArrow}, {"cross", kCursorCross},
                                       {"hand", kCursorHand},      {"ibeam", kCursorIBeam}, {"size", kCursorSize},
                                       {"uparrow", kCursorUpArrow}, {"wait", kCursorWait},  {"help", kCursorHelp}};
  // Any name outside the table, such as "pointer", gives the arrow.
  return Lookup(value, kTable, kCursorArrow);
}

// Compared directly, without a table: only "check", in any case, gives 1.
int ParseButtonType(std::string_view value) { return ToLower(value) == "check" ? 1 : 0; }

}  // namespace VELL
