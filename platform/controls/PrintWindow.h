// Paints a window and its visible children into a device context the way the
// display composites them (parents first, siblings from the bottom up, each
// clipped to its parent), for pictures of windows without a screen: tools'
// --png output and golden-image tests.
#pragma once

#include "platform/draw/DrawTypes.h"
#include "platform/window/WindowTypes.h"

namespace platform {

// Paints `hwnd` with its client origin at (x, y) of `dc`. False for no window.
bool PrintWindowTree(HWND hwnd, HDC dc, int x = 0, int y = 0);

}  // namespace platform
