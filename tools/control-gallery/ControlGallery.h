// A window holding every drawn control in each of its states: normal,
// default, hovered, pressed, focused, disabled, checked; owner-drawn buttons
// that the window paints itself through WM_DRAWITEM, as the skins do; and a
// tooltip shown over one of its tools. For looking at the controls and for
// their golden picture.
#pragma once

#include <memory>
#include <vector>

#include "platform/display/ToolTip.h"
#include "platform/controls/ControlMessages.h"
#include "platform/window/Wnd.h"

namespace gallery {

class CControlGallery : public platform::CWnd {
 public:
  static constexpr int kWidth = 380;
  static constexpr int kHeight = 350;

  CControlGallery();
  ~CControlGallery() override;
  // Creates the window (a top-level one, not yet shown) with its controls in their states.
  bool Create();
  // Paints what the screen shows of the gallery into `dc` at (0, 0): the
  // window with its controls and, over them, the tooltip window (a top-level
  // window of its own) where it stands relative to the gallery.
  void Print(platform::HDC dc);
  const platform::CToolTipCtrl& ToolTip() const { return tip_; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  HWND Add(std::unique_ptr<platform::CWnd> control);
  // Shows the tooltip as a resting pointer would, through the control's own timer.
  void ShowToolTip();
  void DrawOwnerButton(const platform::DRAWITEMSTRUCT& item);
  std::vector<std::unique_ptr<platform::CWnd>> controls_;
  platform::CToolTipCtrl tip_;
};

}  // namespace gallery
