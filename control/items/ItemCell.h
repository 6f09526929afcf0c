// The drawing of a picture item's cell: the grey-framed box with the
// thumbnail (or the name while there is none), the selection frame, the name
// under the box and the queued mark's place. The hover bar and its buttons
// are the list views' own and are not drawn here.
#pragma once

#include "platform/draw/DrawTypes.h"

class CImageItem;

namespace item_cell {

// The look of a cell.
struct CellColours {
  platform::COLORREF background = 0xF1F1F1;
  platform::COLORREF boxFill = 0xBFBFBF;
  platform::COLORREF selection = 0x8E8E8F;
  platform::COLORREF text = 0x595959;
};

// Font of the names.
inline constexpr double kFontPoints = 8.6;
inline constexpr const char* kFontFace = "Tahoma";

// Where the thumbnail goes inside `inner` (the 83 × 83 area): fitted keeping
// its aspect ratio, never enlarged, centred.
platform::RECT FittedRect(const platform::RECT& inner, int width, int height);

// Draws the item's cell into `cell` of `dc` and remembers the cell on the
// item. `doubleBuffered` paints into an off-screen bitmap of the cell's size
// first, so that the cell never flickers while it is drawn piece by piece.
void DrawCell(CImageItem& item, platform::HDC dc, const platform::RECT& cell, bool doubleBuffered,
              const CellColours& colours = {});

}  // namespace item_cell
