#include "skin/host/HostRender.h"

#include "skin/elements/WindowElement.h"
#include "skin/paint/Surface.h"

namespace VELL {

void RenderWindowElement(WindowElement& window, platform::HDC dc, int, int) {
  // The surface borrows the context: the bitmap stays the host window's.
  Surface surface(dc);
  window.Draw(surface);
}

}  // namespace VELL
