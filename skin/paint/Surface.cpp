#include "skin/paint/Surface.h"

#include <algorithm>
#include <cstdint>

#include "platform/draw/Bitmap.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/DrawObjects.h"
#include "platform/draw/Font.h"
#include "platform/draw/Shapes.h"
#include "platform/draw/Text.h"
#include "skin/Reference.h"

namespace VELL {
namespace {

// Coordinates are held to this range before they reach the drawing layer:
// documents may hold any numbers, far beyond every bitmap's edge the exact
// value changes nothing that shows, and the text layout counts widths in
// 1/1024 pixels within 32 bits.
constexpr int kFar = 1 << 19;
int Near(int v) { return std::clamp(v, -kFar, kFar); }

platform::RECT ToRect(const Rect& r) {
  return platform::RECT{Near(r.left), Near(r.top), Near(r.right), Near(r.bottom)};
}

// A font of the drawing layer for a font reference (null: the default font
// of text, window and object elements, "default", plain, 9 points).
platform::HFONT MakeFont(const FontReference* font, int pixels_per_inch) {
  FontSpec spec;
  if (font != nullptr) {
    spec = font->Describe(pixels_per_inch);
  } else {
    FontReference defaults;
    defaults.SetText("family:default;style:1;size:9;");
    spec = defaults.Describe(pixels_per_inch);
  }
  // Documents may ask for any size; a font taller than any screen only costs
  // time and memory to lay out.
  constexpr int32_t kTallest = 1000;
  if (spec.height < -kTallest) spec.height = -kTallest;
  return platform::CreateFont(spec.height, spec.weight, spec.italic, spec.underline, spec.face);
}

// The font's identity on one surface (whose resolution does not change).
std::string FontKey(const FontReference* font) { return font != nullptr ? font->Text() : std::string(); }

}  // namespace

Surface::Surface(platform::HDC dc) : dc_(dc), valid_(dc != nullptr) { Remember(); }

Surface::Surface() : dc_(platform::CreateCompatibleDC(nullptr)), own_dc_(true), valid_(dc_ != nullptr) {
  Remember();
}

Surface::Surface(const Surface& like, int width, int height)
    : dc_(platform::CreateCompatibleDC(like.dc_)), own_dc_(true) {
  Remember();
  if (dc_ == nullptr) return;
  bitmap_ = platform::CreateCompatibleBitmap(like.dc_, width, height);
  if (bitmap_ == nullptr) return;
  width_ = width;
  height_ = height;
  valid_ = true;
  old_bitmap_ = platform::SelectObject(dc_, bitmap_);
}

void Surface::Remember() {
  if (dc_ == nullptr) return;
  old_pen_ = platform::GetCurrentPen(dc_);
  old_brush_ = platform::GetCurrentBrush(dc_);
  old_font_ = platform::GetCurrentFont(dc_);
}

Surface::~Surface() {
  if (dc_ != nullptr) {
    // Saved states hold the objects selected when they were saved: give them
    // back first, or the objects could not be freed.
    if (!clip_levels_.empty()) platform::RestoreDC(dc_, clip_levels_.front());
    clip_levels_.clear();
    platform::SelectObject(dc_, old_pen_);
    platform::SelectObject(dc_, old_brush_);
    platform::SelectObject(dc_, old_font_);
    if (bitmap_ != nullptr) platform::SelectObject(dc_, old_bitmap_);
  }
  for (const PenEntry& e : pens_) platform::DeleteObject(e.pen);
  for (const BrushEntry& e : brushes_) platform::DeleteObject(e.brush);
  for (const FontEntry& e : fonts_) platform::DeleteObject(e.font);
  if (own_dc_ && dc_ != nullptr) platform::DeleteDC(dc_);
  if (bitmap_ != nullptr) platform::DeleteObject(bitmap_);
}

void Surface::UsePen(int style, int width, platform::COLORREF colour) {
  platform::HPEN pen = nullptr;
  for (const PenEntry& e : pens_) {
    if (e.style == style && e.width == width && e.colour == colour) pen = e.pen;
  }
  if (pen == nullptr) {
    pen = platform::CreatePen(style, width, colour);
    if (pen == nullptr) return;
    pens_.push_back(PenEntry{style, width, colour, pen});
  }
  if (platform::GetCurrentPen(dc_) != pen) platform::SelectObject(dc_, pen);
}

void Surface::UseBrush(platform::COLORREF colour) {
  platform::HBRUSH brush = nullptr;
  for (const BrushEntry& e : brushes_) {
    if (e.colour == colour) brush = e.brush;
  }
  if (brush == nullptr) {
    brush = platform::CreateSolidBrush(colour);
    if (brush == nullptr) return;
    brushes_.push_back(BrushEntry{colour, brush});
  }
  if (platform::GetCurrentBrush(dc_) != brush) platform::SelectObject(dc_, brush);
}

void Surface::UseFont(const FontReference* font) {
  const std::string key = FontKey(font);
  platform::HFONT handle = nullptr;
  for (const FontEntry& e : fonts_) {
    if (e.text == key) handle = e.font;
  }
  if (handle == nullptr) {
    handle = MakeFont(font, VerticalPpi());
    if (handle == nullptr) return;
    fonts_.push_back(FontEntry{key, handle});
  }
  if (platform::GetCurrentFont(dc_) != handle) platform::SelectObject(dc_, handle);
}

void Surface::FillRect(const Rect& rect, platform::COLORREF colour) {
  platform::FillSolidRect(dc_, ToRect(rect), colour);
}

void Surface::Rectangle(const Rect& rect, platform::COLORREF pen, platform::COLORREF brush) {
  if (dc_ == nullptr) return;
  UsePen(platform::PS_SOLID, 1, pen);
  UseBrush(brush);
  const platform::RECT r = ToRect(rect);
  platform::Rectangle(dc_, r.left, r.top, r.right, r.bottom);
}

void Surface::MoveTo(int x, int y) { platform::MoveToEx(dc_, Near(x), Near(y), nullptr); }

void Surface::LineTo(int x, int y, int style, int width, platform::COLORREF colour) {
  if (dc_ == nullptr) return;
  UsePen(style, width, colour);
  platform::LineTo(dc_, Near(x), Near(y));
}

int Surface::DrawText(std::string_view text, const Rect& rect, const FontReference* font,
                      platform::COLORREF colour, UINT format) {
  if (dc_ == nullptr) return 0;
  UseFont(font);
  platform::SetTextColor(dc_, colour);
  platform::SetBkMode(dc_, platform::TRANSPARENT);
  platform::RECT area = ToRect(rect);
  // The drawing layer cuts longer texts at kMaxDrawTextChars characters.
  return platform::DrawText(dc_, text, &area, format);
}

Rect Surface::MeasureText(std::string_view text, const Rect& rect, const FontReference* font, UINT format) {
  if (dc_ == nullptr) return rect;
  UseFont(font);
  platform::RECT area = ToRect(rect);
  platform::DrawText(dc_, text, &area, format | platform::DT_CALCRECT);
  return Rect{area.left, area.top, area.right, area.bottom};
}

int Surface::TextWidth(std::string_view text, const FontReference* font) {
  if (dc_ == nullptr) return 0;
  UseFont(font);
  platform::SIZE size;
  return platform::GetTextExtentPoint32(dc_, text, &size) ? size.cx : 0;
}

int Surface::FontHeight(const FontReference* font) {
  if (dc_ == nullptr) return 0;
  UseFont(font);
  platform::TEXTMETRIC metrics;
  return platform::GetTextMetrics(dc_, &metrics) ? metrics.tmHeight : 0;
}

void Surface::ClipTo(const Rect& rect) {
  if (dc_ == nullptr) return;
  const int level = platform::SaveDC(dc_);
  if (level == 0) return;
  clip_levels_.push_back(level);
  const platform::RECT r = ToRect(rect);
  platform::IntersectClipRect(dc_, r.left, r.top, r.right, r.bottom);
}

void Surface::RemoveClip() {
  if (dc_ == nullptr || clip_levels_.empty()) return;
  // Restoring also gives back the pen, brush and font of that moment; all of
  // them stay alive until the surface goes, and each drawing call selects
  // what it needs again.
  platform::RestoreDC(dc_, clip_levels_.back());
  clip_levels_.pop_back();
}

int Surface::VerticalPpi() const {
  const int ppi = platform::GetDeviceCaps(dc_, platform::LOGPIXELSY);
  return ppi > 0 ? ppi : 96;
}

bool Surface::CopyTo(Surface& target, const Rect& source, int x, int y) const {
  return platform::BitBlt(target.dc_, x, y, source.Width(), source.Height(), dc_, source.left, source.top,
                          platform::SRCCOPY);
}

}  // namespace VELL
