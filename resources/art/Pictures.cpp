// Tessel's pictures, drawn from the look of Look.h. Sizes and frame layouts
// are the ones the windows expect: four-state button strips (normal, hover,
// pressed, disabled) cut into three slices each, three-frame system buttons
// (normal, hover, pressed), a six-frame radio strip (the three states
// unchecked, then checked), and dialog backgrounds drawn in nine-grid mode
// whose corner thirds carry the window shape, keyed in magenta.
#include "resources/art/Pictures.h"

#include <cairo.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "resources/art/Drawing.h"
#include "resources/art/Look.h"

namespace art {
namespace look_local {
// Shorthands used only here.
constexpr Colour kWhite = Hex(0xFFFFFF);
constexpr Colour kBlack = Hex(0x000000);
}  // namespace look_local

using namespace look;
using look_local::kBlack;
using look_local::kWhite;

namespace {

Colour Mix(Colour a, Colour b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Colour Shade(Colour c, double factor) { return factor < 1 ? Mix(c, kBlack, 1 - factor) : Mix(c, kWhite, factor - 1); }

// Runs `body` with the drawing confined to one frame of a strip and the
// origin moved to the frame's left edge.
template <typename Body>
void InFrame(cairo_t* cr, int index, int frame_width, int height, Body body) {
  cairo_save(cr);
  cairo_rectangle(cr, index * frame_width, 0, frame_width, height);
  cairo_clip(cr);
  cairo_translate(cr, index * frame_width, 0);
  body();
  cairo_restore(cr);
}

// --- Dialog backgrounds ---------------------------------------------------

// White title bar with a hairline rule, the dialog colour below, a one-pixel
// border and rounded corners. Only the corner thirds are drawn at their own
// size; the edges are stretched and the middle is the window's back colour,
// so everything outside the corners is uniform along the stretch.
void DialogBackground(cairo_t* cr, int w, int h) {
  FillRounded(cr, 0, 0, w, h, kWindowRadius, kWindowBorder);
  cairo_save(cr);
  cairo_new_path(cr);
  RoundedRectPath(cr, 1, 1, w - 2, h - 2, kWindowRadius - 1);
  cairo_clip(cr);
  SetColour(cr, kDialogBack);
  cairo_paint(cr);
  SetColour(cr, kTitleBack);
  cairo_rectangle(cr, 0, 0, w, kTitleBarHeight);
  cairo_fill(cr);
  SetColour(cr, kTitleRule);
  cairo_rectangle(cr, 0, kTitleBarHeight, w, 1);
  cairo_fill(cr);
  // A thin band of the accent along the top edge marks the product's dialogs.
  SetColour(cr, kAccent);
  cairo_rectangle(cr, 0, 0, w, 3);
  cairo_fill(cr);
  cairo_restore(cr);
}

// The field frame behind the edit boxes: the edit covers all but its outer
// ring, and the picture is stretched to each field's size, so it is a plain
// one-pixel ring along straight edges (no corner would survive stretching).
void FieldFrame(cairo_t* cr, int w, int h) {
  SetColour(cr, kFieldBack);
  cairo_paint(cr);
  OutlineRounded(cr, 0, 0, w, h, 0, kFieldBorder);
}

// --- Buttons ----------------------------------------------------------------

enum class Kind { kPlain, kDanger, kPrimary };

struct Face {
  Colour top, bottom, border;
  bool shadow;  // raised: a soft shadow below
  bool inset;   // pressed: a shade along the inner top edge
};

Face FaceFor(Kind kind, int state) {
  switch (kind) {
    case Kind::kPlain:
      switch (state) {
        case 0: return {kControlFaceTop, kControlFaceBottom, kControlBorder, true, false};
        case 1: return {Hex(0xF7FAFE), kAccentTint, kAccentBorder, true, false};
        case 2: return {kAccentTintDeep, kAccentTint, kAccent, false, true};
        default: return {kDisabledFace, kDisabledFace, kDisabledBorder, false, false};
      }
    case Kind::kDanger:
      switch (state) {
        case 0: return {kControlFaceTop, kControlFaceBottom, kControlBorder, true, false};
        case 1: return {Hex(0xFFF8F8), kDangerTint, kDangerBorder, true, false};
        case 2: return {Hex(0xF5D8DA), kDangerTint, kDanger, false, true};
        default: return {kDisabledFace, kDisabledFace, kDisabledBorder, false, false};
      }
    case Kind::kPrimary:
      switch (state) {
        case 0: return {Hex(0xF4F8FE), Hex(0xD9E7F8), kAccentBorder, true, false};
        case 1: return {kWhite, Hex(0xE5EFFB), kAccent, true, false};
        case 2: return {Hex(0xC6D9F1), Hex(0xDAE7F7), kAccentDark, false, true};
        default: return {Hex(0xDFE1E4), Hex(0xDFE1E4), Hex(0xB9BDC3), false, false};
      }
  }
  return {};
}

// One state frame of a button strip: the face leaves its bottom row to the
// shadow, so raised and pressed faces keep the same outline.
void ButtonFrame(cairo_t* cr, int fw, int h, Kind kind, int state, double radius) {
  const Face face = FaceFor(kind, state);
  const double fh = h - 1;
  if (face.shadow) SoftShadow(cr, 0, 0, fw, fh, radius, 1, kShadowAlpha);
  FillRoundedGradient(cr, 0, 0, fw, fh, radius, face.top, face.bottom);
  if (face.inset) {
    cairo_save(cr);
    cairo_new_path(cr);
    RoundedRectPath(cr, 1, 1, fw - 2, fh - 2, radius - 1);
    cairo_clip(cr);
    SetColour(cr, kBlack, 0.07);
    cairo_rectangle(cr, 0, 1, fw, 2);
    cairo_fill(cr);
    cairo_restore(cr);
  } else if (state != 3) {
    // A light inner top edge lifts the face.
    cairo_save(cr);
    cairo_new_path(cr);
    RoundedRectPath(cr, 1, 1, fw - 2, fh - 2, radius - 1);
    cairo_clip(cr);
    SetColour(cr, kWhite, 0.8);
    cairo_rectangle(cr, 0, 1, fw, 1);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  OutlineRounded(cr, 0, 0, fw, fh, radius, face.border);
}

void ButtonStrip(cairo_t* cr, int w, int h, Kind kind, double radius) {
  const int fw = w / 4;
  for (int state = 0; state < 4; ++state) {
    InFrame(cr, state, fw, h, [&] { ButtonFrame(cr, fw, h, kind, state, radius); });
  }
}

void PlainButton(cairo_t* cr, int w, int h) { ButtonStrip(cr, w, h, Kind::kPlain, kControlRadius); }
void DeleteButton(cairo_t* cr, int w, int h) { ButtonStrip(cr, w, h, Kind::kDanger, kControlRadius); }
void StartButton(cairo_t* cr, int w, int h) { ButtonStrip(cr, w, h, Kind::kPrimary, kLargeControlRadius); }

// --- System buttons of the title bar: 3 frames (normal, hover, pressed) --------

enum class SysGlyph { kClose, kMaximise, kRestore };

void SysButtonGlyph(cairo_t* cr, SysGlyph glyph, Colour ink, Colour back, double back_alpha) {
  switch (glyph) {
    case SysGlyph::kClose:
      CrossGlyph(cr, 9, 7.5, 3.5, 1.4, ink);
      break;
    case SysGlyph::kMaximise:
      OutlineRounded(cr, 5, 4, 8, 8, 1, ink);
      SetColour(cr, ink);
      cairo_rectangle(cr, 5.5, 5, 7, 1);
      cairo_fill(cr);
      break;
    case SysGlyph::kRestore:
      OutlineRounded(cr, 7, 3, 7, 7, 1, ink);
      // The front window hides the back one's corner.
      cairo_new_path(cr);
      cairo_rectangle(cr, 4, 6, 7, 7);
      if (back_alpha <= 0) {
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
      } else {
        SetColour(cr, back, back_alpha);
        cairo_fill(cr);
      }
      OutlineRounded(cr, 4, 6, 7, 7, 1, ink);
      break;
  }
}

void SysButtonStrip(cairo_t* cr, int w, int h, SysGlyph glyph) {
  const int fw = w / 3;
  const bool close = glyph == SysGlyph::kClose;
  for (int state = 0; state < 3; ++state) {
    InFrame(cr, state, fw, h, [&] {
      Colour back = kWhite;
      double alpha = 0;
      Colour ink = kInkSoft;
      if (state == 1) {
        back = close ? kDanger : kSysButtonHover;
        alpha = 1;
        ink = close ? kWhite : kInk;
      } else if (state == 2) {
        back = close ? kDangerDark : kSysButtonPress;
        alpha = 1;
        ink = close ? kWhite : kInk;
      }
      if (alpha > 0) FillRounded(cr, 1, 0, fw - 2, h, kControlRadius, back, alpha);
      SysButtonGlyph(cr, glyph, ink, back, alpha);
    });
  }
}

void CloseStrip(cairo_t* cr, int w, int h) { SysButtonStrip(cr, w, h, SysGlyph::kClose); }
void MaximiseStrip(cairo_t* cr, int w, int h) { SysButtonStrip(cr, w, h, SysGlyph::kMaximise); }
void RestoreStrip(cairo_t* cr, int w, int h) { SysButtonStrip(cr, w, h, SysGlyph::kRestore); }

// --- Radio button: 6 frames of 12 × 12 -----------------------------------------

void RadioStrip(cairo_t* cr, int w, int h) {
  const int fw = w / 6;
  for (int frame = 0; frame < 6; ++frame) {
    const bool checked = frame >= 3;
    const int state = frame % 3;
    InFrame(cr, frame, fw, h, [&] {
      const double cx = fw / 2.0, cy = h / 2.0, r = std::min(fw, h) / 2.0;
      if (!checked) {
        const Colour ring[] = {Hex(0x9AA2AD), kAccentBorder, kAccent};
        const Colour fill[] = {kWhite, kAccentTint, kAccentTintDeep};
        FillRounded(cr, cx - r, cy - r, 2 * r, 2 * r, r, ring[state]);
        FillRounded(cr, cx - r + 1, cy - r + 1, 2 * r - 2, 2 * r - 2, r - 1, fill[state]);
      } else {
        const Colour disc[] = {kAccent, Shade(kAccent, 1.18), kAccentDark};
        FillRounded(cr, cx - r, cy - r, 2 * r, 2 * r, r, disc[state]);
        FillRounded(cr, cx - 2, cy - 2, 4, 4, 2, kWhite);
      }
    });
  }
}

// --- Title pictures ---------------------------------------------------------

// The product mark: a small accent tile with a picture's hills and sun.
void ProductMark(cairo_t* cr, double x, double y, double size) {
  FillRounded(cr, x, y, size, size, kControlRadius, kAccent);
  const double s = size / 13.0;
  cairo_new_path(cr);
  cairo_move_to(cr, x + 2 * s, y + 10.5 * s);
  cairo_line_to(cr, x + 5.2 * s, y + 6.2 * s);
  cairo_line_to(cr, x + 7.4 * s, y + 8.6 * s);
  cairo_line_to(cr, x + 8.8 * s, y + 7.2 * s);
  cairo_line_to(cr, x + 11 * s, y + 10.5 * s);
  cairo_close_path(cr);
  SetColour(cr, kWhite);
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_arc(cr, x + 9.2 * s, y + 3.9 * s, 1.35 * s, 0, 2 * M_PI);
  cairo_fill(cr);
}

void TitlePicture(cairo_t* cr, int /*w*/, int h, const char* title) {
  const double mark = 13;
  ProductMark(cr, 0, (h - mark) / 2, mark);
  DrawText(cr, title, kTitlePixels, kInk, mark + 6, h / 2.0);
}

void LoginTitle(cairo_t* cr, int w, int h) { TitlePicture(cr, w, h, "用户登录"); }
void UploadTitle(cairo_t* cr, int w, int h) { TitlePicture(cr, w, h, "相册上传"); }
void NewAlbumTitle(cairo_t* cr, int w, int h) { TitlePicture(cr, w, h, "新建相册"); }

// --- Small icons --------------------------------------------------------------

// "New" and "add": a plus on an accent disc (registration link, add buttons, new album).
void AddIcon(cairo_t* cr, int w, int /*h*/) {
  const double d = w;
  SoftShadow(cr, 0, 0, d, d, d / 2, 1, kShadowAlpha);
  FillRounded(cr, 0, 0, d, d, d / 2, kAccent);
  PlusGlyph(cr, d / 2, d / 2, 2.6, 1.5, kWhite);
}

// Password recovery: a key.
void KeyIcon(cairo_t* cr, int /*w*/, int /*h*/) {
  cairo_new_path(cr);
  cairo_arc(cr, 4.5, 4.5, 3.0, 0, 2 * M_PI);
  SetColour(cr, kAccent);
  cairo_set_line_width(cr, 1.7);
  cairo_stroke(cr);
  Line(cr, 6.7, 6.7, 11.6, 11.6, 1.7, kAccent);
  Line(cr, 9.4, 9.4, 11.0, 7.8, 1.5, kAccent);
  Line(cr, 11.2, 11.2, 12.4, 10.0, 1.5, kAccent);
}

// A picture card with hills: the album icon (and part of the drag icons).
void PhotoCard(cairo_t* cr, double x, double y, double w, double h, Colour frame) {
  FillRounded(cr, x, y, w, h, 2, kWhite);
  OutlineRounded(cr, x, y, w, h, 2, frame);
  cairo_save(cr);
  cairo_rectangle(cr, x + 2, y + 2, w - 4, h - 4);
  cairo_clip(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, x + 1, y + h - 2);
  cairo_line_to(cr, x + w * 0.38, y + h * 0.45);
  cairo_line_to(cr, x + w * 0.58, y + h * 0.68);
  cairo_line_to(cr, x + w * 0.72, y + h * 0.55);
  cairo_line_to(cr, x + w - 1, y + h - 2);
  cairo_close_path(cr);
  SetColour(cr, frame);
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_arc(cr, x + w * 0.74, y + h * 0.32, std::max(1.0, w * 0.09), 0, 2 * M_PI);
  SetColour(cr, kQueued);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Album: two cards, one behind the other.
void AlbumIcon(cairo_t* cr, int /*w*/, int /*h*/) {
  FillRounded(cr, 3, 0, 11, 10, 2, kAccentTint);
  OutlineRounded(cr, 3, 0, 11, 10, 2, kAccentBorder);
  SoftShadow(cr, 0, 4, 11, 10, 2, 1, kShadowAlpha);
  PhotoCard(cr, 0, 4, 11, 10, kAccent);
}

// Album name: a pencil.
void PencilIcon(cairo_t* cr, int /*w*/, int /*h*/) {
  cairo_save(cr);
  cairo_translate(cr, 6, 6);
  cairo_rotate(cr, -M_PI / 4);
  // Body along the x axis from the tip (left) to the end (right).
  FillRounded(cr, -2.5, -1.9, 9.0, 3.8, 0.8, kAccent);
  SetColour(cr, kAccentDark);
  cairo_rectangle(cr, 5.0, -1.9, 1.5, 3.8);
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, -2.5, -1.9);
  cairo_line_to(cr, -6.3, 0);
  cairo_line_to(cr, -2.5, 1.9);
  cairo_close_path(cr);
  SetColour(cr, Hex(0xE9C79A));
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, -5.0, -0.65);
  cairo_line_to(cr, -6.3, 0);
  cairo_line_to(cr, -5.0, 0.65);
  cairo_close_path(cr);
  SetColour(cr, kInk);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Delete: a bin, its uprights on whole pixels.
void BinIcon(cairo_t* cr, int /*w*/, int /*h*/) {
  const Colour ink = kDanger;
  SetColour(cr, ink);
  cairo_rectangle(cr, 1, 2, 10, 1.5);  // lid
  cairo_rectangle(cr, 4, 0, 4, 1);     // handle
  cairo_rectangle(cr, 4, 1, 1, 1);
  cairo_rectangle(cr, 7, 1, 1, 1);
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, 2.5, 4.5);
  cairo_line_to(cr, 3.0, 12.5);
  cairo_line_to(cr, 9.0, 12.5);
  cairo_line_to(cr, 9.5, 4.5);
  cairo_set_line_width(cr, 1.0);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  cairo_rectangle(cr, 5, 6, 1, 4.5);
  cairo_rectangle(cr, 7, 6, 1, 4.5);
  SetColour(cr, ink, 0.8);
  cairo_fill(cr);
}

// Start upload: an arrow rising from a tray, drawn as lines so that it stays
// quiet on the disabled face.
void UploadIcon(cairo_t* cr, int w, int h) {
  const double cx = w / 2.0;
  Line(cr, cx, 13.5, cx, 3.0, 2.0, kAccent);
  Line(cr, cx - 4.5, 7.5, cx, 3.0, 2.0, kAccent);
  Line(cr, cx + 4.5, 7.5, cx, 3.0, 2.0, kAccent);
  cairo_new_path(cr);
  cairo_move_to(cr, 3.0, 12.0);
  cairo_line_to(cr, 3.0, h - 3.0);
  cairo_line_to(cr, w - 3.0, h - 3.0);
  cairo_line_to(cr, w - 3.0, 12.0);
  SetColour(cr, kAccent);
  cairo_set_line_width(cr, 2.0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// The program's icon, large and small: a rounded accent tile with a white
// arrow rising over a tray, the same sign as the start button's.
void ProgramIcon(cairo_t* cr, int w, int h) {
  const double u = w / 16.0;
  FillRoundedGradient(cr, 0.5 * u, 0.5 * u, w - u, h - u, 3.0 * u, kAccent, kAccentDark);
  const double cx = w / 2.0;
  const double stroke = std::max(1.5, 1.6 * u);
  Line(cr, cx, 10.0 * u, cx, 3.5 * u, stroke, kWhite);
  Line(cr, cx - 3.0 * u, 6.5 * u, cx, 3.5 * u, stroke, kWhite);
  Line(cr, cx + 3.0 * u, 6.5 * u, cx, 3.5 * u, stroke, kWhite);
  cairo_new_path(cr);
  cairo_move_to(cr, 4.0 * u, 9.5 * u);
  cairo_line_to(cr, 4.0 * u, 12.5 * u);
  cairo_line_to(cr, w - 4.0 * u, 12.5 * u);
  cairo_line_to(cr, w - 4.0 * u, 9.5 * u);
  SetColour(cr, kWhite);
  cairo_set_line_width(cr, stroke);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// --- Picture cell overlays ------------------------------------------------------

// The bar that rises over a thumbnail's bottom under the mouse: translucent dark.
void HoverBar(cairo_t* cr, int w, int h) {
  cairo_pattern_t* pattern = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgba(pattern, 0, 0, 0, 0, 0.38);
  cairo_pattern_add_color_stop_rgba(pattern, 1, 0, 0, 0, 0.62);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, pattern);
  cairo_fill(cr);
  cairo_pattern_destroy(pattern);
  SetColour(cr, kWhite, 0.18);
  cairo_rectangle(cr, 0, 0, w, 1);
  cairo_fill(cr);
}

// A quarter-turn arrow for the bar; mirrored for the left turn.
void RotateArrow(cairo_t* cr, int w, int h, bool clockwise) {
  cairo_save(cr);
  if (!clockwise) {
    cairo_translate(cr, w, 0);
    cairo_scale(cr, -1, 1);
  }
  const double cx = w / 2.0, cy = h / 2.0 + 0.5, r = 5.2;
  const double from = 0.78 * M_PI, to = 2.12 * M_PI;
  for (int pass = 0; pass < 2; ++pass) {
    // First a dark halo so the white arrow reads on light pictures too.
    const Colour ink = pass == 0 ? kBlack : kWhite;
    const double alpha = pass == 0 ? 0.35 : 1.0;
    const double width = pass == 0 ? 3.4 : 1.7;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, from, to);
    SetColour(cr, ink, alpha);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // Arrow head at the end, along the clockwise tangent.
    const double ex = cx + r * std::cos(to), ey = cy + r * std::sin(to);
    const double tx = -std::sin(to), ty = std::cos(to);
    const double nx = std::cos(to), ny = std::sin(to);
    const double grow = pass == 0 ? 1.2 : 0;
    cairo_new_path(cr);
    cairo_move_to(cr, ex + tx * (3.2 + grow), ey + ty * (3.2 + grow));
    cairo_line_to(cr, ex + nx * (3.0 + grow) - tx * (0.6 + grow / 2), ey + ny * (3.0 + grow) - ty * (0.6 + grow / 2));
    cairo_line_to(cr, ex - nx * (3.0 + grow) - tx * (0.6 + grow / 2), ey - ny * (3.0 + grow) - ty * (0.6 + grow / 2));
    cairo_close_path(cr);
    SetColour(cr, ink, alpha);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void RotateRight(cairo_t* cr, int w, int h) { RotateArrow(cr, w, h, true); }
void RotateLeft(cairo_t* cr, int w, int h) { RotateArrow(cr, w, h, false); }

// Round badges at a thumbnail's top right: a white ring keeps them apart from
// any picture, a soft shadow lifts them.
enum class Badge { kPlus, kCross, kMinus };

void RoundBadge(cairo_t* cr, double x, double y, double d, Colour fill, Badge glyph, double glyph_half) {
  SoftShadow(cr, x, y, d, d, d / 2, 1, kShadowAlpha * 1.5);
  FillRounded(cr, x, y, d, d, d / 2, kWhite);
  FillRounded(cr, x + 1, y + 1, d - 2, d - 2, d / 2 - 1, fill);
  const double c = d / 2;
  switch (glyph) {
    case Badge::kPlus: PlusGlyph(cr, x + c, y + c, glyph_half, 1.8, kWhite); break;
    case Badge::kCross: CrossGlyph(cr, x + c, y + c, glyph_half * 0.85, 1.7, kWhite); break;
    case Badge::kMinus: MinusGlyph(cr, x + c, y + c, glyph_half, 1.8, kWhite); break;
  }
}

void AddBadge(cairo_t* cr, int w, int h) { RoundBadge(cr, 1, 0, std::min(w, h) - 2, kAccent, Badge::kPlus, 3.6); }
void QueueRemoveBadge(cairo_t* cr, int w, int h) {
  RoundBadge(cr, 1, 0, std::min(w, h) - 2, kDanger, Badge::kCross, 3.6);
}
void RemoveBadge(cairo_t* cr, int w, int h) { RoundBadge(cr, 1, 0, std::min(w, h) - 2, kInkSoft, Badge::kMinus, 3.6); }

// The mark of a picture already waiting in the queue: an accent ribbon with a tick.
void QueuedMark(cairo_t* cr, int w, int h) {
  auto ribbon = [&](double dx, double dy) {
    cairo_new_path(cr);
    cairo_move_to(cr, dx + 1, dy);
    cairo_line_to(cr, dx + w - 2, dy);
    cairo_line_to(cr, dx + w - 2, dy + h - 2);
    cairo_line_to(cr, dx + (w - 1) / 2.0, dy + h - 6.5);
    cairo_line_to(cr, dx + 1, dy + h - 2);
    cairo_close_path(cr);
  };
  ribbon(0.6, 1);
  SetColour(cr, kBlack, kShadowAlpha * 1.4);
  cairo_fill(cr);
  ribbon(0, 0);
  SetColour(cr, kAccent);
  cairo_fill(cr);
  SetColour(cr, kWhite, 0.25);
  cairo_rectangle(cr, 1, 0, w - 3, 1);
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, 3.8, 7.6);
  cairo_line_to(cr, 6.0, 9.9);
  cairo_line_to(cr, 9.8, 5.2);
  SetColour(cr, kWhite);
  cairo_set_line_width(cr, 1.7);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// --- Storage panel ------------------------------------------------------------------

void LegendSquare(cairo_t* cr, int w, int h, Colour c) {
  FillRounded(cr, 0, 0, w, h, 2.5, c);
  SetColour(cr, kWhite, 0.35);
  cairo_rectangle(cr, 2, 1, w - 4, 1);
  cairo_fill(cr);
  OutlineRounded(cr, 0, 0, w, h, 2.5, Shade(c, 0.72));
}
void LegendRemaining(cairo_t* cr, int w, int h) { LegendSquare(cr, w, h, kRemaining); }
void LegendUsed(cairo_t* cr, int w, int h) { LegendSquare(cr, w, h, kUsed); }
void LegendQueued(cairo_t* cr, int w, int h) { LegendSquare(cr, w, h, kQueued); }

// The usage bar's frame: the fills cover the area two pixels inside it, and
// what they leave shows the space still free.
void UsageFrame(cairo_t* cr, int w, int h) {
  FillRounded(cr, 0, 0, w, h, kControlRadius, Hex(0xF7F8FA));
  SetColour(cr, kRemaining);
  cairo_rectangle(cr, 2, 2, w - 4, h - 4);
  cairo_fill(cr);
  OutlineRounded(cr, 0, 0, w, h, kControlRadius, Hex(0x62676E));
}

void BarFill(cairo_t* cr, int w, int h, Colour c) {
  cairo_pattern_t* pattern = cairo_pattern_create_linear(0, 0, 0, h);
  const Colour top = Shade(c, 1.22), bottom = Shade(c, 0.9);
  cairo_pattern_add_color_stop_rgb(pattern, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(pattern, 1, bottom.r, bottom.g, bottom.b);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, pattern);
  cairo_fill(cr);
  cairo_pattern_destroy(pattern);
}
void UsedFill(cairo_t* cr, int w, int h) { BarFill(cr, w, h, kUsed); }
void QueuedFill(cairo_t* cr, int w, int h) { BarFill(cr, w, h, kQueued); }

// --- Pane corners -----------------------------------------------------------------------

// A 5 × 5 corner that rounds the panes' one-pixel frame: white outside the
// curve, the frame line on it, transparent inside. Drawn for the top-right
// corner and mirrored; the left corners are drawn one pixel left of the pane
// (their frame line is the picture's second column).
void PaneCorner(cairo_t* cr, int w, int h, bool right, bool top) {
  cairo_save(cr);
  if (!right) {
    cairo_translate(cr, w + 1, 0);
    cairo_scale(cr, -1, 1);
  }
  if (!top) {
    cairo_translate(cr, 0, h);
    cairo_scale(cr, 1, -1);
  }
  const double r = 4;
  const double lx = w - 0.5, ly = 0.5;  // the frame lines through pixel centres
  auto curve = [&] {
    cairo_new_path(cr);
    cairo_move_to(cr, -2, ly);
    cairo_line_to(cr, lx - r, ly);
    cairo_arc(cr, lx - r, ly + r, r, -M_PI / 2, 0);
    cairo_line_to(cr, lx, h + 2);
  };
  SetColour(cr, kPaneOutside);
  cairo_paint(cr);
  curve();
  cairo_line_to(cr, -2, h + 2);
  cairo_close_path(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  curve();
  SetColour(cr, kFrameLine);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_restore(cr);
}
void CornerTopRight(cairo_t* cr, int w, int h) { PaneCorner(cr, w, h, true, true); }
void CornerBottomRight(cairo_t* cr, int w, int h) { PaneCorner(cr, w, h, true, false); }
void CornerTopLeft(cairo_t* cr, int w, int h) { PaneCorner(cr, w, h, false, true); }
void CornerBottomLeft(cairo_t* cr, int w, int h) { PaneCorner(cr, w, h, false, false); }

// --- Drag icons ------------------------------------------------------------------------------

// Several pictures on the move: a fanned stack of cards with a badge saying
// what the drop does (add to the queue, or take out of it).
void DragStack(cairo_t* cr, int /*w*/, int /*h*/, Colour badge, Badge glyph) {
  auto card = [&](double angle, double dx, double dy) {
    cairo_save(cr);
    cairo_translate(cr, 14 + dx, 15 + dy);
    cairo_rotate(cr, angle);
    SoftShadow(cr, -10, -8, 20, 16, 2, 1, kShadowAlpha * 1.4);
    FillRounded(cr, -10, -8, 20, 16, 2, kWhite);
    OutlineRounded(cr, -10, -8, 20, 16, 2, Hex(0xAEB4BD));
    cairo_restore(cr);
  };
  card(-0.24, -1.5, 0.5);
  card(0.14, 1.0, -1.0);
  SoftShadow(cr, 4, 7, 21, 17, 2, 1, kShadowAlpha * 1.4);
  FillRounded(cr, 4, 7, 21, 17, 2, kWhite);
  OutlineRounded(cr, 4, 7, 21, 17, 2, Hex(0x9EA5AF));
  FillRoundedGradient(cr, 6, 9, 17, 13, 1, Hex(0xCFE1F6), Hex(0xEFF5FC));
  cairo_save(cr);
  cairo_rectangle(cr, 6, 9, 17, 13);
  cairo_clip(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, 5, 23);
  cairo_line_to(cr, 11, 15);
  cairo_line_to(cr, 15, 19);
  cairo_line_to(cr, 18, 16.5);
  cairo_line_to(cr, 24, 23);
  cairo_close_path(cr);
  SetColour(cr, kUsed);
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_arc(cr, 18.5, 12.5, 1.8, 0, 2 * M_PI);
  SetColour(cr, kQueued);
  cairo_fill(cr);
  cairo_restore(cr);
  RoundBadge(cr, 19, 18, 13, badge, glyph, 3.0);
}
void DragFolderItems(cairo_t* cr, int w, int h) { DragStack(cr, w, h, kAccent, Badge::kPlus); }
void DragQueueItems(cairo_t* cr, int w, int h) { DragStack(cr, w, h, kDanger, Badge::kMinus); }

}  // namespace

const std::vector<PictureSpec>& Catalogue() {
  static const std::vector<PictureSpec> pictures = {
      {1, "1-program-icon.png", 32, 32, false, "program icon, large", ProgramIcon, Backdrop::kDesktop},
      {132, "132-hover-bar.png", 85, 20, false, "bar over a hovered thumbnail", HoverBar, Backdrop::kPhoto},
      {133, "133-rotate-right.png", 18, 18, false, "rotate right, on the hover bar", RotateRight, Backdrop::kPhoto},
      {134, "134-rotate-left.png", 18, 18, false, "rotate left, on the hover bar", RotateLeft, Backdrop::kPhoto},
      {135, "135-add.png", 18, 18, false, "add to the queue (thumbnail badge)", AddBadge, Backdrop::kPhoto},
      {136, "136-queue-remove.png", 18, 18, false, "remove from the queue, in the queue (badge)", QueueRemoveBadge, Backdrop::kPhoto},
      {137, "137-remove.png", 18, 18, false, "remove from the queue, in the folder (badge)", RemoveBadge, Backdrop::kPhoto},
      {138, "138-corner-bottom-right.png", 5, 5, false, "pane corner, bottom right", CornerBottomRight, Backdrop::kPanel},
      {139, "139-corner-top-right.png", 5, 5, false, "pane corner, top right", CornerTopRight, Backdrop::kPanel},
      {141, "141-legend-remaining.png", 12, 12, false, "legend: space left", LegendRemaining, Backdrop::kPanel},
      {142, "142-legend-used.png", 12, 12, false, "legend: space used", LegendUsed, Backdrop::kPanel},
      {143, "143-legend-queued.png", 12, 12, false, "legend: pictures waiting", LegendQueued, Backdrop::kPanel},
      {144, "144-usage-frame.png", 143, 17, false, "usage bar frame", UsageFrame, Backdrop::kPanel},
      {147, "147-button-delete.png", 96, 22, false, "delete buttons, 4 states", DeleteButton, Backdrop::kPanel},
      {148, "148-button-start.png", 144, 36, false, "start button, 4 states", StartButton, Backdrop::kPanel},
      {149, "149-button.png", 96, 22, false, "push buttons, 4 states", PlainButton, Backdrop::kDialog},
      {150, "150-icon-start.png", 20, 20, false, "start button icon", UploadIcon, Backdrop::kDialog},
      {151, "151-dialog-background.png", 96, 96, true, "dialog background (nine-grid, magenta corners)",
       DialogBackground, Backdrop::kDesktop},
      {153, "153-restore.png", 54, 15, false, "restore button, 3 states", RestoreStrip, Backdrop::kDialog},
      {154, "154-close.png", 54, 15, false, "close button, 3 states", CloseStrip, Backdrop::kDialog},
      {155, "155-maximise.png", 54, 15, false, "maximise button, 3 states", MaximiseStrip, Backdrop::kDialog},
      {157, "157-icon-key.png", 13, 14, false, "password recovery icon", KeyIcon, Backdrop::kDialog},
      {158, "158-icon-add.png", 12, 13, false, "new / add icon", AddIcon, Backdrop::kDialog},
      {159, "159-login-background.png", 96, 96, true, "login background (nine-grid, magenta corners)",
       DialogBackground, Backdrop::kDesktop},
      {160, "160-icon-album.png", 14, 15, false, "album icon", AlbumIcon, Backdrop::kDialog},
      {163, "163-icon-name.png", 12, 12, false, "album name icon", PencilIcon, Backdrop::kDialog},
      {164, "164-field-frame.png", 115, 21, true, "edit field frame (stretched)", FieldFrame, Backdrop::kDialog},
      {167, "167-icon-delete.png", 12, 13, false, "delete icon", BinIcon, Backdrop::kDialog},
      {201, "201-corner-bottom-left.png", 5, 5, false, "view corner, bottom left", CornerBottomLeft, Backdrop::kPanel},
      {203, "203-corner-top-left.png", 5, 5, false, "view corner, top left", CornerTopLeft, Backdrop::kPanel},
      {204, "204-usage-fill-used.png", 2, 13, false, "usage bar fill: used", UsedFill, Backdrop::kPanel},
      {205, "205-usage-fill-queued.png", 2, 13, false, "usage bar fill: waiting", QueuedFill, Backdrop::kPanel},
      {207, "207-title-login.png", 80, 17, false, "title: 用户登录", LoginTitle, Backdrop::kDialog},
      {208, "208-title-upload.png", 86, 17, false, "title: 相册上传", UploadTitle, Backdrop::kDialog},
      {210, "210-title-new-album.png", 86, 17, false, "title: 新建相册", NewAlbumTitle, Backdrop::kDialog},
      {211, "211-queued-mark.png", 14, 22, false, "mark of a queued picture", QueuedMark, Backdrop::kPhoto},
      {212, "212-radio.png", 72, 12, false, "radio button, 6 frames", RadioStrip, Backdrop::kDialog},
      {215, "215-program-icon-small.png", 16, 16, false, "program icon, small", ProgramIcon, Backdrop::kDesktop},
      {216, "216-drag-folder-items.png", 32, 32, false, "drag icon: several pictures to the queue",
       DragFolderItems, Backdrop::kPhoto},
      {217, "217-drag-queue-items.png", 32, 32, false, "drag icon: several pictures out of the queue",
       DragQueueItems, Backdrop::kPhoto},
  };
  return pictures;
}

const PictureSpec* FindPicture(int number) {
  for (const PictureSpec& spec : Catalogue()) {
    if (spec.number == number) return &spec;
  }
  return nullptr;
}

void PinFonts(const std::string& fonts_conf) { setenv("FONTCONFIG_FILE", fonts_conf.c_str(), 1); }

cairo_surface_t* Render(const PictureSpec& spec) {
  cairo_surface_t* drawn = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, spec.width, spec.height);
  cairo_t* cr = cairo_create(drawn);
  spec.draw(cr, spec.width, spec.height);
  cairo_destroy(cr);
  cairo_surface_flush(drawn);
  if (!spec.opaque) return drawn;

  // Opaque pictures: what is less than half covered becomes the magenta key
  // (outside the window shape); partly covered edge pixels are laid over the
  // border colour, so the cut edge reads as the border and never as pink.
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, spec.width, spec.height);
  cairo_surface_flush(out);
  const int in_stride = cairo_image_surface_get_stride(drawn);
  const int out_stride = cairo_image_surface_get_stride(out);
  const unsigned char* in = cairo_image_surface_get_data(drawn);
  unsigned char* dst = cairo_image_surface_get_data(out);
  const auto channel = [](double v) { return static_cast<std::uint32_t>(std::lround(v * 255)); };
  const std::uint32_t under[3] = {channel(kWindowBorder.r), channel(kWindowBorder.g), channel(kWindowBorder.b)};
  for (int y = 0; y < spec.height; ++y) {
    const auto* src_row = reinterpret_cast<const std::uint32_t*>(in + y * in_stride);
    auto* dst_row = reinterpret_cast<std::uint32_t*>(dst + y * out_stride);
    for (int x = 0; x < spec.width; ++x) {
      const std::uint32_t p = src_row[x];
      const std::uint32_t a = p >> 24;
      if (a < 128) {
        dst_row[x] = 0xFFFF00FFu;
        continue;
      }
      std::uint32_t rgb[3] = {(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF};  // premultiplied
      for (int c = 0; c < 3; ++c) rgb[c] = std::min<std::uint32_t>(255, rgb[c] + (under[c] * (255 - a) + 127) / 255);
      dst_row[x] = 0xFF000000u | (rgb[0] << 16) | (rgb[1] << 8) | rgb[2];
    }
  }
  cairo_surface_mark_dirty(out);
  cairo_surface_destroy(drawn);
  return out;
}

bool WritePng(cairo_surface_t* surface, const std::string& path) {
  return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace art
