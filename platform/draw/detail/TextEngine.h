// Pango behind the text functions: one font map over our own fontconfig
// configuration, one Pango context per thread, and a cache of laid-out texts.
// Internal to platform/draw.
#pragma once

#include <pango/pangocairo.h>

#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/draw/detail/Objects.h"

namespace platform::draw_detail {

// How a text is laid out; part of the cache key.
struct LayoutRequest {
  const FontObject* font = nullptr;
  std::string_view text;
  int width = -1;   // pixels, -1 for no limit
  int height = -1;  // pixels, -1 for no limit (ellipsis of wrapped text)
  bool wrap = false;
  bool ellipsis = false;
  bool single_line = false;
  bool prefixes = false;  // "&x" underlines x
  int align = 0;          // 0 left, 1 centre, 2 right (with a width)
};

// One laid-out text; the layout belongs to the cache.
struct LaidOutText {
  PangoLayout* layout = nullptr;
  int x = 0;      // where the logical box starts (aligned lines start right of 0)
  int width = 0;  // logical extents in pixels
  int height = 0;
  int unknown_glyphs = 0;
  // The text rendered once as coverage, made on first drawing: drawing it
  // again is one small composite instead of a pass through every glyph.
  mutable cairo_surface_t* mask = nullptr;
  mutable int mask_x = 0;  // where the mask's corner sits relative to the layout
  mutable int mask_y = 0;
};

class TextEngine {
 public:
  // The engine of the calling thread.
  static TextEngine& ForThread();

  PangoContext* Context() const { return context_; }
  // A description and the metrics for a logical font.
  PangoFontDescription* Describe(const LOGFONT& logical, TEXTMETRIC* metrics);
  // The laid-out text of a request, from the cache when it was laid out before.
  const LaidOutText& Layout(const LayoutRequest& request);
  // The coverage mask of a laid-out text (owned by the cache).
  cairo_surface_t* Mask(const LaidOutText& text);

  TextEngine(const TextEngine&) = delete;
  TextEngine& operator=(const TextEngine&) = delete;
  ~TextEngine();

 private:
  TextEngine();
  void Trim();
  static void Free(LaidOutText& text);

  PangoFontMap* font_map_ = nullptr;
  PangoContext* context_ = nullptr;
  struct Entry {
    std::string key;
    LaidOutText text;
  };
  std::list<Entry> recent_;  // most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

// Cuts text to kMaxDrawTextChars characters (UTF-8 aware).
std::string_view CutText(std::string_view text);

}  // namespace platform::draw_detail
