// Pango with our own fontconfig configuration, and the layout cache.
#include "platform/draw/detail/TextEngine.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include "platform/draw/detail/FontAliases.h"

namespace platform::draw_detail {
namespace {

// Laid-out texts kept per thread: a thumbnail grid shows a few hundred captions.
constexpr size_t kCachedLayouts = 1024;
// The character height of a font created with height 0.
constexpr int kDefaultEmPixels = 12;

// A width or height in Pango units. Pango counts in ints of 1/1024 pixel, so
// a rectangle beyond about two million pixels cannot be told to it; such a
// rectangle is as good as unbounded and is held at the largest it can count.
int ToPangoUnits(int pixels) {
  constexpr int kLargest = std::numeric_limits<int>::max() / PANGO_SCALE;
  return std::clamp(pixels, 0, kLargest) * PANGO_SCALE;
}

// The system's configuration (or the one FONTCONFIG_FILE names, as tests do)
// with our aliases on top, built once per process.
FcConfig* SharedConfig() {
  static FcConfig* config = [] {
    FcConfig* loaded = FcInitLoadConfigAndFonts();
    if (loaded != nullptr) {
      FcConfigParseAndLoadFromMemory(loaded, reinterpret_cast<const FcChar8*>(kFontAliasConfig), FcTrue);
    }
    return loaded;
  }();
  return config;
}

// Rendering options fixed here rather than taken from the desktop, so that
// text looks the same with or without a display.
void PinFontOptions(PangoContext* context) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
}

// The text without "&" prefixes, with the characters they mark underlined.
std::string StripPrefixes(std::string_view text, PangoAttrList* attributes) {
  std::string shown;
  shown.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&' || i + 1 >= text.size()) {
      shown += text[i];
      continue;
    }
    ++i;
    if (text[i] == '&') {
      shown += '&';
      continue;
    }
    size_t end = i + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    PangoAttribute* underline = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
    underline->start_index = static_cast<guint>(shown.size());
    underline->end_index = static_cast<guint>(shown.size() + end - i);
    pango_attr_list_insert(attributes, underline);
    shown.append(text.substr(i, end - i));
    i = end - 1;
  }
  return shown;
}

void AddWholeText(PangoAttrList* attributes, PangoAttribute* attribute) {
  attribute->start_index = 0;
  attribute->end_index = PANGO_ATTR_INDEX_TO_TEXT_END;
  pango_attr_list_insert(attributes, attribute);
}

std::string CacheKey(const LayoutRequest& r) {
  std::string key;
  key.reserve(r.text.size() + 48);
  key += std::to_string(r.font->serial);
  key += ':' + std::to_string(r.width) + ':' + std::to_string(r.height) + ':';
  key += static_cast<char>('0' + (r.wrap ? 1 : 0) + (r.ellipsis ? 2 : 0) + (r.single_line ? 4 : 0) +
                           (r.prefixes ? 8 : 0));
  key += static_cast<char>('0' + r.align);
  key += r.text;
  return key;
}

}  // namespace

std::string_view CutText(std::string_view text) {
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (++chars > static_cast<size_t>(kMaxDrawTextChars)) return text.substr(0, i);
  }
  return text;
}

TextEngine& TextEngine::ForThread() {
  thread_local TextEngine engine;
  return engine;
}

TextEngine::TextEngine() {
  font_map_ = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
  if (FcConfig* config = SharedConfig(); config != nullptr) {
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(font_map_), config);
  }
  context_ = pango_font_map_create_context(font_map_);
  // NOTE: the machines run in the C locale; without this Pango would not
  // know the text is simplified Chinese and could pick Japanese glyph forms.
  pango_context_set_language(context_, pango_language_from_string("zh-cn"));
  PinFontOptions(context_);
}

TextEngine::~TextEngine() {
  for (Entry& e : recent_) Free(e.text);
  g_object_unref(context_);
  g_object_unref(font_map_);
}

PangoFontDescription* TextEngine::Describe(const LOGFONT& logical, TEXTMETRIC* metrics) {
  PangoFontDescription* description = pango_font_description_new();
  const char* face = logical.lfFaceName[0] != '\0' ? logical.lfFaceName : "default";
  pango_font_description_set_family(description, face);
  const int weight = logical.lfWeight <= 0 ? FW_NORMAL : std::clamp<int>(logical.lfWeight, 100, 1000);
  pango_font_description_set_weight(description, static_cast<PangoWeight>(weight));
  pango_font_description_set_style(description, logical.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  double em = logical.lfHeight < 0 ? -logical.lfHeight
                                   : (logical.lfHeight == 0 ? kDefaultEmPixels : logical.lfHeight);
  pango_font_description_set_absolute_size(description, em * PANGO_SCALE);

  PangoFontMetrics* measured = pango_context_get_metrics(context_, description, nullptr);
  double ascent = pango_font_metrics_get_ascent(measured) / double{PANGO_SCALE};
  double descent = pango_font_metrics_get_descent(measured) / double{PANGO_SCALE};
  if (logical.lfHeight > 0 && ascent + descent > 0) {
    // A positive height is the cell: find the em size whose cell is that tall.
    const double scale = logical.lfHeight / (ascent + descent);
    em *= scale;
    pango_font_description_set_absolute_size(description, em * PANGO_SCALE);
    pango_font_metrics_unref(measured);
    measured = pango_context_get_metrics(context_, description, nullptr);
    ascent = pango_font_metrics_get_ascent(measured) / double{PANGO_SCALE};
    descent = pango_font_metrics_get_descent(measured) / double{PANGO_SCALE};
  }
  metrics->tmAscent = static_cast<LONG>(std::ceil(ascent));
  metrics->tmDescent = static_cast<LONG>(std::ceil(descent));
  metrics->tmHeight = metrics->tmAscent + metrics->tmDescent;
  metrics->tmInternalLeading = std::max<LONG>(0, metrics->tmHeight - static_cast<LONG>(std::lround(em)));
  metrics->tmAveCharWidth = PANGO_PIXELS(pango_font_metrics_get_approximate_char_width(measured));
  metrics->tmWeight = weight;
  pango_font_metrics_unref(measured);
  return description;
}

const LaidOutText& TextEngine::Layout(const LayoutRequest& r) {
  std::string key = CacheKey(r);
  if (auto found = index_.find(key); found != index_.end()) {
    recent_.splice(recent_.begin(), recent_, found->second);
    return found->second->text;
  }
  PangoLayout* layout = pango_layout_new(context_);
  pango_layout_set_font_description(layout, r.font->description);
  PangoAttrList* attributes = pango_attr_list_new();
  std::string shown = r.prefixes ? StripPrefixes(r.text, attributes) : std::string(r.text);
  if (r.font->logical.lfUnderline) AddWholeText(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
  if (r.font->logical.lfStrikeOut) AddWholeText(attributes, pango_attr_strikethrough_new(TRUE));
  pango_layout_set_text(layout, shown.data(), static_cast<int>(shown.size()));
  pango_layout_set_attributes(layout, attributes);
  pango_attr_list_unref(attributes);
  pango_layout_set_single_paragraph_mode(layout, r.single_line);
  if (r.width >= 0 && (r.wrap || r.ellipsis)) {
    pango_layout_set_width(layout, ToPangoUnits(r.width));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout, r.align == 1   ? PANGO_ALIGN_CENTER
                                       : r.align == 2 ? PANGO_ALIGN_RIGHT
                                                      : PANGO_ALIGN_LEFT);
  }
  if (r.ellipsis) {
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    // A wrapped text ends in an ellipsis on its last line that fits.
    pango_layout_set_height(layout, r.wrap && r.height >= 0 ? ToPangoUnits(r.height) : -1);
  }
  LaidOutText text;
  text.layout = layout;
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  text.x = logical.x;
  text.width = logical.width;
  text.height = logical.height;
  text.unknown_glyphs = pango_layout_get_unknown_glyphs_count(layout);
  recent_.push_front(Entry{key, text});
  index_.emplace(std::move(key), recent_.begin());
  Trim();
  return recent_.front().text;
}

void TextEngine::Free(LaidOutText& text) {
  g_object_unref(text.layout);
  if (text.mask != nullptr) cairo_surface_destroy(text.mask);
}

cairo_surface_t* TextEngine::Mask(const LaidOutText& text) {
  if (text.mask != nullptr) return text.mask;
  PangoRectangle ink, logical;
  pango_layout_get_pixel_extents(text.layout, &ink, &logical);
  // Glyphs may reach outside the logical box (italics, accents): cover both.
  const int x0 = std::min(ink.x, logical.x), y0 = std::min(ink.y, logical.y);
  const int x1 = std::max(ink.x + ink.width, logical.x + logical.width);
  const int y1 = std::max(ink.y + ink.height, logical.y + logical.height);
  text.mask = cairo_image_surface_create(CAIRO_FORMAT_A8, std::max(1, x1 - x0), std::max(1, y1 - y0));
  text.mask_x = x0;
  text.mask_y = y0;
  cairo_t* cr = cairo_create(text.mask);
  // Underlines are whole pixel rows, as the glyphs' own hinting expects.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_move_to(cr, -x0, -y0);
  pango_cairo_show_layout(cr, text.layout);
  cairo_destroy(cr);
  return text.mask;
}

void TextEngine::Trim() {
  while (recent_.size() > kCachedLayouts) {
    index_.erase(recent_.back().key);
    Free(recent_.back().text);
    recent_.pop_back();
  }
}

}  // namespace platform::draw_detail
