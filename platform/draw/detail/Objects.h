// The objects behind the drawing handles. Internal to platform/draw.
#pragma once

#include <cairo.h>
#include <pango/pango.h>

#include <atomic>
#include <string>
#include <vector>

#include "platform/draw/Font.h"

namespace platform {

struct PenObject {
  int style = PS_SOLID;
  int width = 1;
  COLORREF colour = 0;
  bool stock = false;
  std::atomic<int> selected{0};  // how many contexts (and saved states) hold it
};

struct BrushObject {
  COLORREF colour = 0;
  bool null_brush = false;
  bool stock = false;
  std::atomic<int> selected{0};
};

struct FontObject {
  LOGFONT logical;
  PangoFontDescription* description = nullptr;
  // Metrics measured once at creation.
  TEXTMETRIC metrics;
  // Names the description in the layout cache: fonts created alike share it.
  unsigned long serial = 0;
  bool stock = false;
  std::atomic<int> selected{0};
};

struct BitmapObject {
  cairo_surface_t* surface = nullptr;  // ARGB32
  int width = 0;
  int height = 0;
  HDC selected_into = nullptr;
  bool stock = false;
};

struct RegionObject {
  cairo_region_t* region = nullptr;
};

// Colour channels as Cairo wants them.
inline void SetSourceColour(cairo_t* cr, COLORREF colour) {
  cairo_set_source_rgb(cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0);
}

}  // namespace platform
