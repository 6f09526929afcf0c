// The contact sheet: every picture on what it is seen on, to judge the look
// as a whole after a change to Look.h.
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "resources/art/Drawing.h"
#include "resources/art/Pictures.h"

namespace art {
namespace {

// Padding, gap and label sizes are in sheet pixels and are never multiplied by the scale; only
// picture sizes and the sheet width grow with it.
constexpr int kPad = 8;       // around a picture inside its tile
constexpr int kGap = 6;       // between tiles
constexpr int kLabel = 14;    // label line under a tile
constexpr int kSheetWidth = 720;

// The rectangle is set once before the switch, so every case fills the tile; the photo gradient
// runs diagonally from the tile's top-left to its bottom-right corner.
void PaintBackdrop(cairo_t* cr, Backdrop backdrop, double x, double y, double w, double h) {
  cairo_rectangle(cr, x, y, w, h);
  switch (backdrop) {
    case Backdrop::kDialog: SetColour(cr, look::kDialogBack); cairo_fill(cr); break;
    case Backdrop::kPanel: SetColour(cr, look::kPanelBack); cairo_fill(cr); break;
    case Backdrop::kDesktop: SetColour(cr, Hex(0x3A4150)); cairo_fill(cr); break;
    case Backdrop::kPhoto: {
      cairo_pattern_t* pattern = cairo_pattern_create_linear(x, y, x + w, y + h);
      cairo_pattern_add_color_stop_rgb(pattern, 0, 0.55, 0.72, 0.90);
      cairo_pattern_add_color_stop_rgb(pattern, 0.55, 0.52, 0.70, 0.40);
      cairo_pattern_add_color_stop_rgb(pattern, 1, 0.90, 0.68, 0.38);
      cairo_set_source(cr, pattern);
      cairo_fill(cr);
      cairo_pattern_destroy(pattern);
      break;
    }
  }
}

// The picture as the window would show it: the magenta key cut away.
cairo_surface_t* AsShown(const PictureSpec& spec) {
  // Painting the drawn picture into a new ARGB32 surface gives opaque pictures full alpha, so key
  // pixels can then be cleared one by one.
  cairo_surface_t* drawn = Render(spec);
  cairo_surface_t* shown = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, spec.width, spec.height);
  cairo_t* cr = cairo_create(shown);
  cairo_set_source_surface(cr, drawn, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(drawn);
  // Flush before reading the pixel data directly, and mark it dirty afterwards so Cairo sees the
  // edits.
  cairo_surface_flush(shown);
  if (spec.opaque) {
    unsigned char* data = cairo_image_surface_get_data(shown);
    const int stride = cairo_image_surface_get_stride(shown);
    for (int y = 0; y < spec.height; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
      for (int x = 0; x < spec.width; ++x) {
        const std::uint32_t p = row[x];
        // A key pixel has red and blue at 255 and green at most 16, the same test the picture
        // tests use; writing 0 makes it fully transparent.
        if (((p >> 16) & 0xFF) == 255 && ((p >> 8) & 0xFF) <= 16 && (p & 0xFF) == 255) row[x] = 0;
      }
    }
    cairo_surface_mark_dirty(shown);
  }
  return shown;
}

}  // namespace

cairo_surface_t* ContactSheet(int scale) {
  // A scale below 1, such as 0 from an unreadable argument, becomes 1.
  scale = std::max(1, scale);
  struct Tile {
    const PictureSpec* spec;
    int x, y, w, h;
  };
  std::vector<Tile> tiles;
  const int sheet_width = kSheetWidth * scale;
  int x = kGap, y = kGap, row_height = 0;
  for (const PictureSpec& spec : Catalogue()) {
    // Tiles are at least 44 wide; for example, a 5x5 picture at scale 2 gives 10 + 16 = 26, so the
    // tile is 44 wide and 26 high.
    const int w = std::max(spec.width * scale + 2 * kPad, 44), h = spec.height * scale + 2 * kPad;
    // The row wraps only if it already holds a tile, so a tile wider than the sheet still gets a
    // row of its own.
    if (x + w + kGap > sheet_width && x > kGap) {
      x = kGap;
      y += row_height + kLabel + kGap;
      row_height = 0;
    }
    tiles.push_back({&spec, x, y, w, h});
    x += w + kGap;
    row_height = std::max(row_height, h);
  }
  const int sheet_height = y + row_height + kLabel + kGap;

  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, sheet_width, sheet_height);
  cairo_t* cr = cairo_create(sheet);
  SetColour(cr, Hex(0xFFFFFF));
  cairo_paint(cr);
  for (const Tile& tile : tiles) {
    const PictureSpec& spec = *tile.spec;
    PaintBackdrop(cr, spec.backdrop, tile.x, tile.y, tile.w, tile.h);
    cairo_surface_t* shown = AsShown(spec);
    cairo_save(cr);
    // Centred across the tile by integer division; a 10-pixel picture in a 44-pixel tile starts 17
    // pixels in.
    cairo_translate(cr, tile.x + (tile.w - spec.width * scale) / 2, tile.y + kPad);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, shown, 0, 0);
    // Nearest filtering keeps each picture pixel a sharp square when scaled.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(shown);
    DrawText(cr, std::to_string(spec.number).c_str(), 10, look::kInkSoft, tile.x, tile.y + tile.h + kLabel / 2.0);
  }
  cairo_destroy(cr);
  cairo_surface_flush(sheet);
  return sheet;
}

}  // namespace art
