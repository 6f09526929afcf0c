/*
 * Resolves a document's host window through its owner view, giving null when the document, the
 * view or a live window is absent.
 */
#include "skin/HostHandle.h"

#include "platform/window/Window.h"
#include "skin/Document.h"

namespace VELL {

HWND LiveWindow(HWND window) { return window != nullptr && platform::IsWindow(window) ? window : nullptr; }

HWND HostWindowOf(const Document* document) {
  if (document == nullptr || document->OwnerView() == nullptr) return nullptr;
  return LiveWindow(document->OwnerView()->GetHostWindow());
}

}  // namespace VELL
