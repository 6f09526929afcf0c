// Font creation, metrics and extents.
#include "platform/draw/Font.h"

#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/draw/DrawObjects.h"
#include "platform/draw/detail/ContextState.h"
#include "platform/draw/detail/TextEngine.h"

namespace platform {
namespace {

std::atomic<unsigned long> next_font_serial{1};

FontObject* MakeFont(const LOGFONT& logical) {
  auto* font = new FontObject;
  font->logical = logical;
  font->logical.lfFaceName[LF_FACESIZE - 1] = '\0';
  font->description = draw_detail::TextEngine::ForThread().Describe(font->logical, &font->metrics);
  font->serial = next_font_serial++;
  return font;
}

}  // namespace

void SetFaceName(LOGFONT& font, std::string_view face) {
  size_t length = std::min<size_t>(face.size(), LF_FACESIZE - 1);
  // Never leave half of a UTF-8 character at the end.
  while (length > 0 && length < face.size() && (static_cast<unsigned char>(face[length]) & 0xC0) == 0x80) {
    --length;
  }
  std::memcpy(font.lfFaceName, face.data(), length);
  font.lfFaceName[length] = '\0';
}

HFONT CreateFontIndirect(const LOGFONT& font) { return MakeFont(font); }

HFONT CreateFont(LONG height, LONG weight, bool italic, bool underline, std::string_view face) {
  LOGFONT logical;
  logical.lfHeight = height;
  logical.lfWeight = weight;
  logical.lfItalic = italic;
  logical.lfUnderline = underline;
  SetFaceName(logical, face);
  return MakeFont(logical);
}

bool GetLogFont(HFONT font, LOGFONT* out) {
  if (font == nullptr || out == nullptr) return false;
  *out = font->logical;
  return true;
}

bool DeleteObject(HFONT font) {
  if (font == nullptr || font->stock || font->selected > 0) return false;
  pango_font_description_free(font->description);
  delete font;
  return true;
}

LONG PointsToHeight(double points, int pixels_per_inch) {
  // Integer multiply-divide of the size in tenths of a point, rounded half away from zero.
  const long long tenths = std::llround(points * 10);
  const long long product = tenths * pixels_per_inch;
  const long long height = (std::llabs(product) + 360) / 720;
  return static_cast<LONG>(-height);
}

bool GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
  if (dc == nullptr || metrics == nullptr) return false;
  *metrics = dc->state.font->metrics;
  return true;
}

bool GetTextExtentPoint32(HDC dc, std::string_view text, SIZE* size) {
  if (dc == nullptr || size == nullptr) return false;
  draw_detail::LayoutRequest request;
  request.font = dc->state.font;
  request.text = draw_detail::CutText(text);
  request.single_line = true;
  const draw_detail::LaidOutText& laid = draw_detail::TextEngine::ForThread().Layout(request);
  size->cx = laid.width;
  size->cy = std::max<LONG>(laid.height, dc->state.font->metrics.tmHeight);
  return true;
}

HFONT GetStockDefaultFont() {
  static FontObject* font = [] {
    FontObject* stock = MakeFont(LOGFONT{});
    stock->stock = true;
    return stock;
  }();
  return font;
}

}  // namespace platform
