// Surface: where the skin paints. A drawing surface over a device context of
// the drawing layer: attached to a context someone else owns, a memory
// context of its own, or a memory context holding a new bitmap of a given
// size. It owns the pens, brushes, fonts and bitmap it selects and puts the
// previous ones back when it is released; a surface that made its context
// deletes it.
//
// Pens, brushes and fonts are made once per surface and kept until it is
// released: a repaint asks for the same few colours and fonts over and over.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/DrawTypes.h"
#include "skin/Drawable.h"

namespace VELL {

class FontReference;

class Surface {
 public:
  // Draws on `dc`, which stays the caller's.
  explicit Surface(platform::HDC dc);
  // A memory context of its own, without a bitmap (drawing is lost until one
  // is selected).
  Surface();
  // A memory context with a new opaque black bitmap of width × height made
  // compatible with `like`. Invalid (IsValid false) when the size cannot be made.
  Surface(const Surface& like, int width, int height);
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  bool IsValid() const { return valid_; }
  platform::HDC Dc() const { return dc_; }
  // The bitmap this surface made (null for the other two kinds).
  platform::HBITMAP Bitmap() const { return bitmap_; }
  // Size of the bitmap this surface made (0 × 0 otherwise).
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Fills with a colour (no pen, no brush object).
  void FillRect(const Rect& rect, platform::COLORREF colour);
  // Outline one pixel wide, solid, in `pen`; inside in `brush`.
  void Rectangle(const Rect& rect, platform::COLORREF pen, platform::COLORREF brush);
  // The current position, and a line from it to (x, y) with a pen of a style
  // (PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT), width (0 draws one pixel) and
  // colour. The end point is not drawn and becomes the current position.
  void MoveTo(int x, int y);
  void LineTo(int x, int y, int style, int width, platform::COLORREF colour);

  // Text in a rectangle with transparent background, in the font (null: the
  // default font), the colour and DrawText's layout flags. At most
  // platform::kMaxDrawTextChars characters are drawn. Returns the height.
  int DrawText(std::string_view text, const Rect& rect, const FontReference* font, platform::COLORREF colour,
               UINT format);
  // The rectangle the text needs when laid out in `rect` with the flags
  // (DT_WORDBREAK breaks lines at the rectangle's width): its left and top
  // stay, its right and bottom fit the text. Nothing is drawn.
  Rect MeasureText(std::string_view text, const Rect& rect, const FontReference* font, UINT format);
  // The width of one line of text in the font.
  int TextWidth(std::string_view text, const FontReference* font);
  // The font's character height (its line height, ascent plus descent).
  int FontHeight(const FontReference* font);

  // Narrows drawing to the rectangle until RemoveClip; clips nest, and
  // RemoveClip gives back the one before.
  void ClipTo(const Rect& rect);
  void RemoveClip();

  // Vertical pixels per inch, which font sizes are converted with.
  int VerticalPpi() const;

  // Copies `source` of this surface to (x, y) of `target`.
  bool CopyTo(Surface& target, const Rect& source, int x, int y) const;

 private:
  struct PenEntry {
    int style;
    int width;
    platform::COLORREF colour;
    platform::HPEN pen;
  };
  struct BrushEntry {
    platform::COLORREF colour;
    platform::HBRUSH brush;
  };
  struct FontEntry {
    std::string text;
    platform::HFONT font;
  };

  void Remember();
  void UsePen(int style, int width, platform::COLORREF colour);
  void UseBrush(platform::COLORREF colour);
  void UseFont(const FontReference* font);

  platform::HDC dc_ = nullptr;
  bool own_dc_ = false;
  bool valid_ = false;
  platform::HBITMAP bitmap_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  // What was selected before this surface changed anything.
  platform::HPEN old_pen_ = nullptr;
  platform::HBRUSH old_brush_ = nullptr;
  platform::HFONT old_font_ = nullptr;
  platform::HBITMAP old_bitmap_ = nullptr;
  std::vector<PenEntry> pens_;
  std::vector<BrushEntry> brushes_;
  std::vector<FontEntry> fonts_;
  // Saved-state levels of the clips in force, innermost last.
  std::vector<int> clip_levels_;
};

}  // namespace VELL
