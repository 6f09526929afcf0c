/*
 * Paints one picture item's cell: the background, the grey box with a white inner area, then
 * either the thumbnail fitted and centred inside it or the name, a selection frame, and the name
 * at the bottom of the cell. DrawCell first refreshes the item's queued flag and stores the cell
 * on the item, because the box comes from the item's ThumbnailRect, which is laid out from that
 * cell. It then paints either straight onto the target or into a cell-sized memory bitmap that is
 * copied onto the target in one blit. Paint therefore accepts a cell other than the item's own and
 * shifts the box into it. FittedRect holds the scaling rule for the thumbnail.
 */
#include "control/items/ItemCell.h"

#include <algorithm>

#include "control/items/ImageItem.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/DrawObjects.h"
#include "platform/draw/Font.h"
#include "platform/draw/Shapes.h"
#include "platform/draw/Text.h"

namespace item_cell {
namespace {

using platform::HDC;
using platform::RECT;

RECT Deflated(const RECT& r, LONG dx, LONG dy) {
  // Negative amounts grow the rectangle, and FrameSelection relies on that.
  return RECT{r.left + dx, r.top + dy, r.right - dx, r.bottom - dy};
}

// The area inside the box's one-pixel frame.
RECT InnerArea(const RECT& box) { return Deflated(box, 1, 1); }

void FrameSelection(HDC dc, const RECT& around, platform::COLORREF colour) {
  // The 2-pixel frame lies just outside `around`, drawn as four filled strips. For `around` =
  // {10,10,20,20}, the outer rectangle is {8,8,22,22} and the top strip is {8,8,22,10}.
  const RECT outer = Deflated(around, -2, -2);
  platform::FillSolidRect(dc, RECT{outer.left, outer.top, outer.right, outer.top + 2}, colour);
  platform::FillSolidRect(dc, RECT{outer.left, outer.bottom - 2, outer.right, outer.bottom}, colour);
  platform::FillSolidRect(dc, RECT{outer.left, outer.top, outer.left + 2, outer.bottom}, colour);
  platform::FillSolidRect(dc, RECT{outer.right - 2, outer.top, outer.right, outer.bottom}, colour);
}

// Everything of the cell, with the cell's top-left corner at `origin` of `dc`.
void Paint(CImageItem& item, HDC dc, const RECT& cell, const CellColours& colours) {
  platform::FillSolidRect(dc, cell, colours.background);
  // A new font is made for each paint and selected only if creation succeeded. The old font is
  // restored and the new one deleted at the end.
  platform::HFONT font =
      platform::CreateFont(platform::PointsToHeight(kFontPoints, 96), 400, false, false, kFontFace);
  platform::HFONT oldFont = font ? platform::SelectObject(dc, font) : nullptr;
  platform::SetTextColor(dc, colours.text);
  platform::SetBkMode(dc, platform::TRANSPARENT);

  // The box is laid out from the item's own cell; shift it into this one.
  RECT box = item.ThumbnailRect();
  // In double-buffered painting `cell` starts at 0,0 while the item's cell is in window
  // coordinates. With an item cell at left 100 and its box at 110, dx is −100, so the box lands at
  // 10.
  const LONG dx = cell.left - item.Cell().left;
  const LONG dy = cell.top - item.Cell().top;
  box = RECT{box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
  platform::FillSolidRect(dc, box, colours.boxFill);
  const RECT inner = InnerArea(box);
  platform::FillSolidRect(dc, inner, 0xFFFFFF);

  const std::string name = item.DisplayName();
  const UINT oneLine = platform::DT_SINGLELINE | platform::DT_END_ELLIPSIS | platform::DT_NOPREFIX;
  RECT drawn = inner;
  std::shared_ptr<const Picture> thumbnail = item.Thumbnail();
  // With a thumbnail, the selection frame goes around the whole grey box. Without one, `drawn`
  // stays the inner area and the frame surrounds that.
  if (thumbnail && thumbnail->HasPixels()) {
    drawn = FittedRect(inner, thumbnail->Width(), thumbnail->Height());
    thumbnail->Paint(dc, drawn.left, drawn.top, drawn.right - drawn.left, drawn.bottom - drawn.top, &inner,
                     true);
    drawn = box;
  } else {
    RECT text = Deflated(inner, 5, 5);
    platform::DrawText(dc, name, &text, oneLine | platform::DT_CENTER | platform::DT_VCENTER);
  }
  if (item.Flags() & CImageItem::kSelected) FrameSelection(dc, drawn, colours.selection);

  // The name is inset 5 pixels at the sides and 4 at the top and bottom, and aligned to the bottom
  // of the cell.
  RECT caption = RECT{cell.left + 5, cell.top + 4, cell.right - 5, cell.bottom - 4};
  platform::DrawText(dc, name, &caption, oneLine | platform::DT_CENTER | platform::DT_BOTTOM);
  if (oldFont) platform::SelectObject(dc, oldFont);
  if (font) platform::DeleteObject(font);
}

}  // namespace

RECT FittedRect(const RECT& inner, int width, int height) {
  const int areaWidth = inner.right - inner.left;
  const int areaHeight = inner.bottom - inner.top;
  // Any zero or negative size gives an empty rectangle.
  if (width <= 0 || height <= 0 || areaWidth <= 0 || areaHeight <= 0) return RECT{};
  int fittedWidth = width;
  int fittedHeight = height;
  if (width > areaWidth || height > areaHeight) {
    // The side that overflows most decides the scale.
    const double scale =
        std::min(static_cast<double>(areaWidth) / width, static_cast<double>(areaHeight) / height);
    // Each side is truncated but kept at least 1 pixel. A 200×100 picture in an 83×83 area has
    // scale min(0.415, 0.83) = 0.415, giving 83×41, which is then centred with a top offset of (83
    // − 41) / 2 = 21.
    fittedWidth = std::max(1, static_cast<int>(width * scale));
    fittedHeight = std::max(1, static_cast<int>(height * scale));
  }
  const LONG left = inner.left + (areaWidth - fittedWidth) / 2;
  const LONG top = inner.top + (areaHeight - fittedHeight) / 2;
  return RECT{left, top, left + fittedWidth, top + fittedHeight};
}

void DrawCell(CImageItem& item, HDC dc, const RECT& cell, bool doubleBuffered, const CellColours& colours) {
  // The flag and the cell are stored even for an empty cell, before the early return.
  item.RefreshQueuedFlag();
  item.SetCell(cell);
  const int width = cell.right - cell.left;
  const int height = cell.bottom - cell.top;
  if (width <= 0 || height <= 0) return;
  if (!doubleBuffered) {
    Paint(item, dc, cell, colours);
    return;
  }
  HDC memory = platform::CreateCompatibleDC(dc);
  platform::HBITMAP bitmap = platform::CreateCompatibleBitmap(dc, width, height);
  // If the memory context or the bitmap cannot be made, the cell is painted directly and whichever
  // of the two was created is freed.
  if (!memory || !bitmap) {
    if (memory) platform::DeleteDC(memory);
    if (bitmap) platform::DeleteObject(bitmap);
    Paint(item, dc, cell, colours);
    return;
  }
  platform::HBITMAP old = platform::SelectObject(memory, bitmap);
  Paint(item, memory, RECT{0, 0, width, height}, colours);
  platform::BitBlt(dc, cell.left, cell.top, width, height, memory, 0, 0, platform::SRCCOPY);
  // The old bitmap is selected back before deletion, so the cell's bitmap is no longer selected
  // into the memory context when it is deleted.
  platform::SelectObject(memory, old);
  platform::DeleteObject(bitmap);
  platform::DeleteDC(memory);
}

}  // namespace item_cell
