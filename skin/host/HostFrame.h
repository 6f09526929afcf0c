// The rules of a frameless skinned window that do not need a window: where
// the user may size it, how large it may become, what a tooltip shows. The
// host window asks these and only forwards the answers to the window system.
#pragma once

#include <string>
#include <string_view>

#include "platform/window/WindowMessages.h"
#include "platform/window/WindowTypes.h"

namespace VELL {

// Width of the sizing edges and corners, and the side of the bottom-right grip.
constexpr int kSizingEdge = 4;
constexpr int kSizingGrip = 10;
// Bytes a tooltip text keeps (the tooltip buffer holds 80 with its terminator).
constexpr size_t kTooltipMaxBytes = 79;

// What a point of the screen is on a skinned top-level window whose screen
// rectangle is `window`: a corner, an edge, the grip or the client area.
// Child windows and windows that cannot be resized are client everywhere.
LRESULT SkinHitTest(const platform::RECT& window, platform::POINT screen, bool resizable, bool child);

// The tracking limits of a window with these MinSize and MaxSize values: the
// minimum always (also 0,0), the maximum only when both numbers are non-zero.
void ApplySkinSizeLimits(int min_width, int min_height, int max_width, int max_height,
                         platform::MINMAXINFO* limits);

// An element's tooltip as the tooltip shows it: cut to 79 bytes, never inside
// a character.
std::string TooltipText(std::string_view text);

// The system cursor id of an element's cursor keyword (kCursor*); 0 for none.
int SkinCursorId(int cursor_kind);

}  // namespace VELL
