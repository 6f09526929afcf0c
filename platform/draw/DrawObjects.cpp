// Pens, brushes, system colours and stock objects.
#include "platform/draw/DrawObjects.h"

#include <array>

#include "platform/draw/detail/Objects.h"

namespace platform {
namespace {

// The position of an entry in the table is also the slot of its stock brush.
struct SysColour {
  int index;
  COLORREF colour;
};

// The classic desktop scheme, the colours the product's windows were drawn with.
constexpr std::array<SysColour, 12> kSysColours{{
    {COLOR_WINDOW, RGB(255, 255, 255)},
    {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
    {COLOR_HIGHLIGHT, RGB(51, 153, 255)},
    {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
    {COLOR_BTNFACE, RGB(240, 240, 240)},
    {COLOR_BTNSHADOW, RGB(160, 160, 160)},
    {COLOR_GRAYTEXT, RGB(109, 109, 109)},
    {COLOR_BTNTEXT, RGB(0, 0, 0)},
    {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
    {COLOR_3DDKSHADOW, RGB(105, 105, 105)},
    {COLOR_3DLIGHT, RGB(227, 227, 227)},
    {1, RGB(0, 0, 0)},  // desktop background
}};

// Linear search, -1 for an unknown index; GetSysColor and GetSysColorBrush share it, so slots
// match the brush array.
int SysColourSlot(int index) {
  for (size_t i = 0; i < kSysColours.size(); ++i) {
    if (kSysColours[i].index == index) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

HPEN CreatePen(int style, int width, COLORREF colour) {
  // Unknown styles become PS_SOLID; 4 lies between PS_DASHDOT and PS_NULL and becomes PS_SOLID
  // too.
  if (style < PS_SOLID || (style > PS_DASHDOT && style != PS_NULL)) style = PS_SOLID;
  auto* pen = new PenObject;
  pen->style = style;
  // Widths of 0 or less are stored as 1.
  pen->width = width < 1 ? 1 : width;
  // The high byte is cleared, so CLR_INVALID passed in becomes white.
  pen->colour = colour & 0xFFFFFF;
  return pen;
}

HBRUSH CreateSolidBrush(COLORREF colour) {
  auto* brush = new BrushObject;
  brush->colour = colour & 0xFFFFFF;
  return brush;
}

bool DeleteObject(HPEN pen) {
  // The selection count is kept by the device contexts; while any state holds the object it stays.
  if (pen == nullptr || pen->stock || pen->selected > 0) return false;
  delete pen;
  return true;
}

bool DeleteObject(HBRUSH brush) {
  if (brush == nullptr || brush->stock || brush->selected > 0) return false;
  delete brush;
  return true;
}

COLORREF GetPenColor(HPEN pen) { return pen != nullptr ? pen->colour : CLR_INVALID; }
COLORREF GetBrushColor(HBRUSH brush) { return brush != nullptr ? brush->colour : CLR_INVALID; }

COLORREF GetSysColor(int index) {
  const int slot = SysColourSlot(index);
  // An unknown index gives 0, black.
  return slot < 0 ? 0 : kSysColours[slot].colour;
}

HBRUSH GetSysColorBrush(int index) {
  // NOTE: stock objects live as long as the process; they are never deleted.
  static const auto* brushes = [] {
    auto* all = new std::array<BrushObject, kSysColours.size()>();
    for (size_t i = 0; i < kSysColours.size(); ++i) {
      (*all)[i].colour = kSysColours[i].colour;
      (*all)[i].stock = true;
    }
    return all;
  }();
  const int slot = SysColourSlot(index);
  return slot < 0 ? nullptr : const_cast<BrushObject*>(&(*brushes)[slot]);
}

HPEN GetStockBlackPen() {
  static PenObject* pen = [] {
    // Only the stock flag is set; colour, style and width are PenObject's defaults.
    auto* stock = new PenObject;
    stock->stock = true;
    return stock;
  }();
  return pen;
}

HBRUSH GetStockWhiteBrush() {
  static BrushObject* brush = [] {
    auto* stock = new BrushObject;
    stock->colour = RGB(255, 255, 255);
    stock->stock = true;
    return stock;
  }();
  return brush;
}

HBRUSH GetStockNullBrush() {
  static BrushObject* brush = [] {
    auto* stock = new BrushObject;
    // The null_brush flag marks this stock brush.
    stock->null_brush = true;
    stock->stock = true;
    return stock;
  }();
  return brush;
}

}  // namespace platform
