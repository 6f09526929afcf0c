// The window of window-lab: a frameless top-level window with rounded
// corners cut by a window region, a caption to drag, a close box, a sizing
// grip, and a panel of child windows that light up under the pointer and
// report clicks in a status line.
#pragma once

#include <string>

#include "platform/display/DragDrop.h"
#include "platform/display/ToolTip.h"
#include "platform/window/Wnd.h"

namespace windowlab {

// Prints one line about what the user did (a press, a click, a drop), for
// scripts and tests that drive the window.
void Report(const std::string& event);

// A child window that paints a label and lights up while the pointer is over it.
class LabButton : public platform::CWnd {
 public:
  LabButton(std::string label, unsigned colour) : label_(std::move(label)), colour_(colour) {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint();
  // Drags the button's label to wherever the pointer takes it.
  void StartDrag();
  std::string label_;
  unsigned colour_;
  bool hot_ = false;
  bool pressed_ = false;
};

// Takes the labels dragged from the buttons and shows them in the status line.
class LabWindow : public platform::CWnd, private platform::IDropTarget {
 public:
  // Creates the window and its children at (x, y); shows it.
  bool Open(int x, int y);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The tooltip of the buttons; the message loop relays mouse messages to it.
  platform::CToolTipCtrl& ToolTip() { return tip_; }

 private:
  void Paint();
  // The button under a point of the client area, as a tooltip tool.
  bool FindTool(platform::POINT point, platform::ToolInfo* tool) const;
  LRESULT HitTest(LPARAM screenPoint);
  void ApplyShape();
  DWORD DragEnter(const platform::DragData& data, platform::POINT point, DWORD allowed) override;
  DWORD DragOver(platform::POINT point, DWORD allowed) override;
  void DragLeave() override {}
  DWORD Drop(const platform::DragData& data, platform::POINT point, DWORD allowed) override;

  LabButton upload_{"上传 Upload", 0x3C8C3C};
  LabButton browse_{"Browse 浏览", 0xB4783C};
  LabButton cancel_{"Cancel", 0x3C3CB4};
  platform::CToolTipCtrl tip_;
  std::string status_ = "Drag the caption, size from the corner, drag a button";
};

}  // namespace windowlab
