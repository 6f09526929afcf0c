// <Window>: the window itself. Its rectangle is the host window's; its
// children are placed relative to the host's client area.
#pragma once

#include "platform/window/WindowTypes.h"
#include "skin/Container.h"

namespace VELL {

class WindowElement : public Container {
 public:
  // Fails, recording "No host window, create WindowElement failed.", when
  // the document has no host view.
  bool Create(const std::string& tag, const std::string& id, CXmlReader* reader) override;
  void ParseAttributes(CXmlReader& reader) override;

  HWND HostWindow() const { return m_hHostWnd; }
  int MinWidth() const { return min_width_; }
  int MinHeight() const { return min_height_; }
  int MaxWidth() const { return max_width_; }
  int MaxHeight() const { return max_height_; }
  bool Resizable() const { return resize_; }
  bool Moved() const { return moved_; }
  bool Transparent() const { return transparent_; }
  const std::string& Title() const { return title_; }
  ImageReference* Background() const { return background_; }

 protected:
  void DumpFields(std::string& out, const std::string& indent) const override;

  HWND m_hHostWnd = nullptr;
  int min_width_ = 0;
  int min_height_ = 0;
  int max_width_ = 0;
  int max_height_ = 0;
  bool resize_ = false;
  bool moved_ = false;
  bool transparent_ = false;
  std::string title_;
  ImageReference* background_ = nullptr;
};

}  // namespace VELL
