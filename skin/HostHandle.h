// The host window of a document, when there is one that exists. Elements of
// a document read without a window (tests, tools) keep working on their own
// rectangles; everything that would reach a window is then skipped.
#pragma once

#include "platform/window/WindowTypes.h"

namespace VELL {

class Document;

// The handle `window` when it names a live window, else null.
HWND LiveWindow(HWND window);
// The live host window of the document's view, or null.
HWND HostWindowOf(const Document* document);

}  // namespace VELL
