#include "skin/host/HostRender.h"

#include "skin/elements/WindowElement.h"

namespace VELL {

// FIXME: the drawing surface of the painter is not there yet; until it is,
// the host window shows a bitmap left blank.
void RenderWindowElement(WindowElement&, platform::HDC, int, int) {}

}  // namespace VELL
