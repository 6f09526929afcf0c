/*
 * Keeps a progress bar's range, position and step. The inline setters go through window messages,
 * so each change passes through ChangePos, which clamps the position and repaints only when it
 * changes. Painting is handed to the shared look with the current range and position.
 */
#include "platform/controls/ProgressCtrl.h"

#include <algorithm>

#include "platform/controls/ControlLook.h"
#include "platform/controls/NativeControl.h"
#include "platform/window/Painting.h"
#include "platform/window/Window.h"
#include "platform/window/WindowState.h"

namespace platform {

CProgressCtrl::~CProgressCtrl() { DestroyWindow(); }

bool CProgressCtrl::Create(DWORD style, const RECT& rect, HWND parent, UINT id) {
  return CreateEx(0, RegisterWndClass(0), "", style | WS_CHILD, rect, parent, id);
}

void CProgressCtrl::Paint(HDC dc, const RECT& client) { look::PaintProgressBar(dc, client, low_, high_, pos_); }

// Returns the old position. When high is not above low, the position is pinned to low; for
// example, in the range 0…100 a request for 150 gives 100.
int CProgressCtrl::ChangePos(int pos) {
  int previous = pos_;
  pos_ = high_ > low_ ? std::clamp(pos, low_, high_) : low_;
  if (pos_ != previous) InvalidateRect(m_hWnd, nullptr, false);
  return previous;
}

LRESULT CProgressCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      PaintClientArea(m_hWnd, [this](HDC dc, const RECT& client) { Paint(dc, client); });
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
      // The old range is packed into 16-bit halves, so a value outside that width comes back cut
      // off.
      LRESULT previous = MAKELPARAM(low_, high_);
      if (message == PBM_SETRANGE) {
        low_ = static_cast<int>(LOWORD(static_cast<WPARAM>(lParam)));
        high_ = static_cast<int>(HIWORD(static_cast<WPARAM>(lParam)));
      } else {
        low_ = static_cast<int>(wParam);
        high_ = static_cast<int>(lParam);
      }
      // Pulls the current position into the new range; the repaint after it also covers a range
      // change where the position stays the same.
      ChangePos(pos_);
      InvalidateRect(m_hWnd, nullptr, false);
      return previous;
    }
    case PBM_GETRANGE:
      // A nonzero wParam asks for the low end, and zero for the high end.
      return wParam ? low_ : high_;
    case PBM_SETPOS:
      return ChangePos(static_cast<int>(wParam));
    case PBM_DELTAPOS:
      return ChangePos(pos_ + static_cast<int>(wParam));
    case PBM_SETSTEP: {
      int previous = step_;
      step_ = static_cast<int>(wParam);
      return previous;
    }
    case PBM_STEPIT: {
      // Stepping past the end wraps to the start, so a bar that counts
      // without knowing the total keeps moving.
      int next = pos_ + step_;
      // Example: in the range 0…100 at 95 with step 10, 105 wraps to 5; with step −10 at 3, −7
      // wraps to 93. A step larger than the range is then clamped by ChangePos.
      if (next > high_) next = low_ + (next - high_);
      if (next < low_) next = high_ - (low_ - next);
      return ChangePos(next);
    }
    case PBM_GETPOS:
      return pos_;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

}  // namespace platform
