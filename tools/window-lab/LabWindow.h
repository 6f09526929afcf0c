// The window of window-lab: a frameless top-level window with rounded
// corners cut by a window region, a caption to drag, a close box, a sizing
// grip, and a panel of child windows that light up under the pointer and
// report clicks in a status line.
#pragma once

#include <string>

#include "platform/window/Wnd.h"

namespace windowlab {

// A child window that paints a label and lights up while the pointer is over it.
class LabButton : public platform::CWnd {
 public:
  LabButton(std::string label, unsigned colour) : label_(std::move(label)), colour_(colour) {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint();
  std::string label_;
  unsigned colour_;
  bool hot_ = false;
};

class LabWindow : public platform::CWnd {
 public:
  // Creates the window and its children at (x, y); shows it.
  bool Open(int x, int y);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint();
  LRESULT HitTest(LPARAM screenPoint);
  void ApplyShape();

  LabButton upload_{"上传 Upload", 0x3C8C3C};
  LabButton browse_{"Browse 浏览", 0xB4783C};
  LabButton cancel_{"Cancel", 0x3C3CB4};
  std::string status_ = "Drag the caption, size from the corner";
};

}  // namespace windowlab
