// The icons of message boxes (IDI_INFORMATION, IDI_QUESTION, IDI_ERROR,
// IDI_WARNING). Where a display exists its backend installs a provider that
// takes them from the desktop's icon theme; without one the layer draws its
// own, so that windows look complete in tests and without a display.
#pragma once

#include <functional>

#include "platform/draw/DrawTypes.h"

namespace platform {

// Gives a 32-bit icon bitmap of the id and size (the caller owns it), or null
// to fall back to the layer's own drawing.
using SystemIconProvider = std::function<HBITMAP(int id, int size)>;
// Installs the provider (null removes it). Icons loaded before keep their look.
void SetSystemIconProvider(SystemIconProvider provider);

// A 32 × 32 icon of the id, owned by the layer (never deleted); null for an
// unknown id.
HICON LoadSystemIcon(int id);
// Draws an icon with its top-left corner at (x, y), blended by its alpha.
bool DrawIcon(HDC dc, int x, int y, HICON icon);

}  // namespace platform
