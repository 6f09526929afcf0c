// Message-box icons: from the display backend's provider, else drawn here.
#include "platform/draw/SystemIcons.h"

#include <cairo.h>

#include <cmath>
#include <map>
#include <mutex>

#include "platform/draw/Bitmap.h"
#include "platform/draw/CairoDeviceContext.h"
#include "platform/draw/detail/Objects.h"

namespace platform {
namespace {

// The edge of every icon made here and the size asked of the provider; the drawing below assumes a
// 32-pixel square centred on (16, 16).
constexpr int kIconSize = 32;

// One lock guards both the provider and the icon cache, so a provider cannot be replaced while
// LoadSystemIcon is calling it.
std::mutex& IconLock() {
  static std::mutex lock;
  return lock;
}

SystemIconProvider& Provider() {
  static SystemIconProvider provider;
  return provider;
}

// A circle of radius 14.5 around (16, 16) with a 35 % black rim. fill_preserve keeps the path so
// the stroke follows the same circle. With the 1-pixel line the rim reaches 31, inside the
// 32-pixel canvas.
void Disc(cairo_t* cr, double r, double g, double b) {
  cairo_arc(cr, 16, 16, 14.5, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, r, g, b);
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// Centres the ink, not the advance: with an ink width of 6 and an x bearing of 1 the pen starts at
// 16 − 3 − 1 = 12, so the ink spans 13 to 19 around 16.
void Glyph(cairo_t* cr, const char* text, double size, double baseline) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text, &extents);
  cairo_move_to(cr, 16 - extents.width / 2 - extents.x_bearing, baseline);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_show_text(cr, text);
}

// The shapes of the four icons: blue disc with "i" or "?", red disc with a
// cross, yellow triangle with "!".
void DrawOwnIcon(cairo_t* cr, int id) {
  // Any other id draws the warning; LoadSystemIcon lets only the four known ids reach here.
  switch (id) {
    case IDI_INFORMATION:
      Disc(cr, 0.16, 0.42, 0.85);
      Glyph(cr, "i", 22, 25);
      break;
    case IDI_QUESTION:
      Disc(cr, 0.16, 0.42, 0.85);
      Glyph(cr, "?", 22, 25);
      break;
    case IDI_ERROR:
      Disc(cr, 0.86, 0.16, 0.16);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_set_line_width(cr, 3.5);
      cairo_move_to(cr, 10, 10), cairo_line_to(cr, 22, 22);
      cairo_move_to(cr, 22, 10), cairo_line_to(cr, 10, 22);
      cairo_stroke(cr);
      break;
    default:  // IDI_WARNING
      cairo_move_to(cr, 16, 2), cairo_line_to(cr, 30.5, 29), cairo_line_to(cr, 1.5, 29);
      cairo_close_path(cr);
      cairo_set_source_rgb(cr, 0.98, 0.78, 0.1);
      cairo_fill_preserve(cr);
      cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
      cairo_set_font_size(cr, 20);
      cairo_text_extents_t extents;
      cairo_text_extents(cr, "!", &extents);
      cairo_move_to(cr, 16 - extents.width / 2 - extents.x_bearing, 27);
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_show_text(cr, "!");
  }
}

// Runs with IconLock held by LoadSystemIcon. When no provider is installed, or it returns null,
// the icon is drawn here into a fresh 32-bit bitmap.
HBITMAP MakeIcon(int id) {
  if (Provider()) {
    if (HBITMAP themed = Provider()(id, kIconSize); themed != nullptr) return themed;
  }
  HBITMAP icon = CreateBitmap32(kIconSize, kIconSize, nullptr, nullptr);
  cairo_t* cr = cairo_create(GetBitmapSurface(icon));
  DrawOwnIcon(cr, id);
  cairo_destroy(cr);
  return icon;
}

}  // namespace

void SetSystemIconProvider(SystemIconProvider provider) {
  std::lock_guard<std::mutex> hold(IconLock());
  Provider() = std::move(provider);
}

HICON LoadSystemIcon(int id) {
  if (id != IDI_INFORMATION && id != IDI_QUESTION && id != IDI_ERROR && id != IDI_WARNING) return nullptr;
  std::lock_guard<std::mutex> hold(IconLock());
  // NOTE: icons live as long as the process, as shared system icons do.
  static std::map<int, HBITMAP> loaded;
  // operator[] adds a null entry on first lookup, so an id whose making failed stays null and is
  // tried again on the next call.
  HBITMAP& icon = loaded[id];
  if (icon == nullptr) {
    icon = MakeIcon(id);
    if (icon != nullptr) icon->stock = true;
  }
  return icon;
}

// The destination takes the bitmap's own size, so a provider icon of another size is drawn at that
// size without scaling.
bool DrawIcon(HDC dc, int x, int y, HICON icon) {
  SIZE size;
  if (!GetBitmapSize(icon, &size)) return false;
  return DrawBitmap(dc, RECT{x, y, x + size.cx, y + size.cy}, icon, RECT{0, 0, size.cx, size.cy}, true,
                    false);
}

}  // namespace platform
