// Keyword values of skin attributes. Values are compared in lower case;
// anything outside a table falls back to the value stated for it.
#pragma once

#include <string_view>

namespace VELL {

enum Align { kAlignNone = 0, kAlignLeft = 1, kAlignRight = 2, kAlignTop = 3, kAlignBottom = 4, kAlignCenter = 5 };
enum Repeat { kRepeatNone = 0, kRepeatX = 1, kRepeatY = 2, kRepeatCenter = 3, kRepeatFrame = 5 };
enum Layout { kLayoutNone = 0, kLayoutHorizontal = 1, kLayoutVertical = 2 };
// System cursors; kCursorNone shows none at all.
enum Cursor {
  kCursorNone = 0,
  kCursorArrow,
  kCursorCross,
  kCursorHand,
  kCursorIBeam,
  kCursorSize,
  kCursorUpArrow,
  kCursorWait,
  kCursorHelp
};

// "true", "yes", "1" are true; everything else false.
bool ParseBoolean(std::string_view value);
int ParseAlign(std::string_view value);
int ParseRepeat(std::string_view value);
int ParseLayout(std::string_view value);
// Empty: no cursor; an unknown name: the arrow.
int ParseCursor(std::string_view value);
// "check" 1, anything else 0.
int ParseButtonType(std::string_view value);

}  // namespace VELL
