// Fonts: creation from a logical description, metrics and text extents.
//
// Face names are the names skins and windows use ("Tahoma", "宋体", "default");
// fontconfig matches them through the layer's own alias table, so that Latin
// text lands on DejaVu Sans and Chinese on WenQuanYi Micro Hei (or Noto CJK
// where the alias says so) on every machine of this kind.
#pragma once

#include <string>
#include <string_view>

#include "platform/draw/DrawTypes.h"

namespace platform {

// What a font is created from. A negative height is the character height in
// pixels (the em size); a positive one is the cell height (ascent + descent);
// 0 picks the default size.
struct LOGFONT {
  LONG lfHeight = 0;
  LONG lfWidth = 0;
  LONG lfWeight = FW_NORMAL;
  bool lfItalic = false;
  bool lfUnderline = false;
  bool lfStrikeOut = false;
  // UTF-8, at most LF_FACESIZE - 1 bytes (longer names are cut at a character
  // boundary). Empty or "default" gives the default face.
  char lfFaceName[LF_FACESIZE] = {};
};

// Font metrics in pixels.
struct TEXTMETRIC {
  LONG tmHeight = 0;  // ascent + descent: the line height
  LONG tmAscent = 0;
  LONG tmDescent = 0;
  LONG tmInternalLeading = 0;  // tmHeight minus the character height
  LONG tmAveCharWidth = 0;
  LONG tmWeight = 0;
};

// Copies a UTF-8 face name into a LOGFONT, cut to the 31-byte limit without
// splitting a character.
void SetFaceName(LOGFONT& font, std::string_view face);

HFONT CreateFontIndirect(const LOGFONT& font);
// Shorthand for the common fields.
HFONT CreateFont(LONG height, LONG weight, bool italic, bool underline, std::string_view face);
// The description a font was created from (face name as given).
bool GetLogFont(HFONT font, LOGFONT* out);

// The character height of a point size at a resolution:
// −|points × pixels per inch ÷ 72|, rounded like an integer multiply-divide.
LONG PointsToHeight(double points, int pixels_per_inch);

// Metrics of the font selected into the context.
bool GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
// Width and height of a single line of text in the selected font ("&" is not
// special here). Text longer than kMaxDrawTextChars is cut.
bool GetTextExtentPoint32(HDC dc, std::string_view text, SIZE* size);

// The installed family that Latin text of the font is drawn with, after the
// alias table ("Tahoma" gives "DejaVu Sans"); empty for null.
std::string GetResolvedFamily(HFONT font);

// The default font every context starts with (never deleted).
HFONT GetStockDefaultFont();

}  // namespace platform
