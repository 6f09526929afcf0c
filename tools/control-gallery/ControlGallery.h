// A window holding every drawn control in each of its states: normal,
// default, hovered, pressed, focused, disabled, checked. For looking at the
// controls and for their golden picture.
#pragma once

#include <memory>
#include <vector>

#include "platform/window/Wnd.h"

namespace gallery {

class CControlGallery : public platform::CWnd {
 public:
  static constexpr int kWidth = 380;
  static constexpr int kHeight = 260;

  CControlGallery();
  ~CControlGallery() override;
  // Creates the window (a top-level one, not yet shown) with its controls in their states.
  bool Create();

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  HWND Add(std::unique_ptr<platform::CWnd> control);
  std::vector<std::unique_ptr<platform::CWnd>> controls_;
};

}  // namespace gallery
