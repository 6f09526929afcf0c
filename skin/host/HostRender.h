// The one place where a host window hands its element tree to the painter:
// the window element (and so the whole tree) drawn into a memory context.
#pragma once

#include "platform/draw/DrawTypes.h"

namespace VELL {

class WindowElement;

// Draws `window` into `dc`, a memory context holding a bitmap of the host
// window's client size (`width` × `height`).
void RenderWindowElement(WindowElement& window, platform::HDC dc, int width, int height);

}  // namespace VELL
