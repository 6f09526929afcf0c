// Font creation, metrics and extents.
#include "platform/draw/Font.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/draw/DrawObjects.h"
#include "platform/draw/detail/ContextState.h"
#include "platform/draw/detail/TextEngine.h"

namespace platform {
namespace {

// The skins create a font for every text they draw or measure and free it
// afterwards. Fonts of the same description therefore share one serial (so
// the layout cache keeps working across them) and, per thread, one measured
// description, instead of asking fontconfig again each time.
struct Described {
  PangoFontDescription* description = nullptr;
  TEXTMETRIC metrics;
  unsigned long serial = 0;
};

std::string DescriptionKey(const LOGFONT& f) {
  std::string key = f.lfFaceName;
  key += '\x1f' + std::to_string(f.lfHeight) + ':' + std::to_string(f.lfWeight) + ':';
  key += static_cast<char>('0' + (f.lfItalic ? 1 : 0) + (f.lfUnderline ? 2 : 0) + (f.lfStrikeOut ? 4 : 0));
  return key;
}

unsigned long SerialFor(const std::string& key) {
  static std::mutex lock;
  static std::unordered_map<std::string, unsigned long> serials;
  std::lock_guard<std::mutex> hold(lock);
  auto [slot, added] = serials.emplace(key, serials.size() + 1);
  return slot->second;
}

const Described& Describe(const LOGFONT& logical) {
  // NOTE: descriptions are small and the product uses a handful of fonts;
  // they live as long as the thread.
  thread_local std::unordered_map<std::string, Described> described;
  const std::string key = DescriptionKey(logical);
  auto found = described.find(key);
  if (found != described.end()) return found->second;
  Described d;
  d.description = draw_detail::TextEngine::ForThread().Describe(logical, &d.metrics);
  d.serial = SerialFor(key);
  return described.emplace(key, d).first->second;
}

FontObject* MakeFont(const LOGFONT& logical) {
  auto* font = new FontObject;
  font->logical = logical;
  font->logical.lfFaceName[LF_FACESIZE - 1] = '\0';
  const Described& d = Describe(font->logical);
  font->description = pango_font_description_copy(d.description);
  font->metrics = d.metrics;
  font->serial = d.serial;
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

std::string GetResolvedFamily(HFONT font) {
  if (font == nullptr) return {};
  PangoContext* context = draw_detail::TextEngine::ForThread().Context();
  PangoFont* loaded = pango_context_load_font(context, font->description);
  if (loaded == nullptr) return {};
  PangoFontDescription* described = pango_font_describe(loaded);
  std::string family = pango_font_description_get_family(described);
  pango_font_description_free(described);
  g_object_unref(loaded);
  return family;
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
