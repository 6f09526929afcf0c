// Drawing text: at a point and in a rectangle with layout flags. Text is
// UTF-8; Chinese and Latin may be mixed freely. Colours and background come
// from the context (SetTextColor, SetBkColor, SetBkMode).
#pragma once

#include <string_view>

#include "platform/draw/DrawTypes.h"

namespace platform {

// One line of text with its top-left corner at (x, y).
bool TextOut(HDC dc, LONG x, LONG y, std::string_view text);

// Text in a rectangle. Flags: DT_LEFT/DT_CENTER/DT_RIGHT; DT_SINGLELINE with
// DT_TOP/DT_VCENTER/DT_BOTTOM; DT_WORDBREAK (several lines broken at words);
// DT_END_ELLIPSIS (a line that does not fit ends in an ellipsis);
// DT_NOPREFIX (otherwise "&x" underlines x and "&&" shows one "&");
// DT_NOCLIP (otherwise drawing stays inside the rectangle); DT_CALCRECT
// (draw nothing: the rectangle's right and bottom are set to fit the text).
// Returns the height of the text, 0 on failure. Text longer than
// kMaxDrawTextChars characters is cut.
int DrawText(HDC dc, std::string_view text, RECT* rect, UINT format);

// How many glyphs of the last text drawn or measured on this thread had no
// font and showed as a box. Tests use it to prove their fonts cover the text.
int LastUnknownGlyphCount();

}  // namespace platform
