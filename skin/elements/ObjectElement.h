// <Object>: the placeholder of a native child window that the host binds to
// it by ID.
#pragma once

#include "platform/window/WindowTypes.h"
#include "skin/Drawable.h"

namespace VELL {

class ObjectElement : public Drawable {
 public:
  bool Create(const std::string& tag, const std::string& id, CXmlReader* reader) override;
  // Nothing: the bound window paints itself.
  void Draw(Surface& surface) override;
  // The native window placed on this element.
  void BindWindow(HWND window) { m_hObjectWnd = window; }
  HWND ObjectWindow() const { return m_hObjectWnd; }

 protected:
  void DumpFields(std::string& out, const std::string& indent) const override;

  HWND m_hObjectWnd = nullptr;
};

}  // namespace VELL
