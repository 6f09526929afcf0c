/*
 * Draws a scroll bar and turns the mouse, wheel and keys into WM_VSCROLL or WM_HSCROLL notices for
 * the parent. User input never moves pos_; the owner sets the position through SetScrollInfo or
 * SetScrollPos, which clamp it to the range. ThumbRect derives the thumb from the page, the range
 * and the client length. PosAt inverts that mapping during a drag, while trackPos_ holds the
 * dragged position. The style bit SBS_VERT, read on each call, picks the axis.
 */
#include "platform/controls/ScrollBar.h"

#include <algorithm>

#include "platform/controls/ControlLook.h"
#include "platform/controls/NativeControl.h"
#include "platform/draw/Shapes.h"
#include "platform/window/Messaging.h"
#include "platform/window/Window.h"
#include "platform/window/WindowState.h"

namespace platform {
namespace {

constexpr int kMinThumb = 16;
constexpr int kWheelLines = 3;
constexpr COLORREF kThumb = RGB(0xC4, 0xC9, 0xD0);
constexpr COLORREF kThumbHot = RGB(0xA3, 0xAA, 0xB3);
constexpr COLORREF kThumbDragged = RGB(0x86, 0x8E, 0x99);

}  // namespace

CScrollBar::~CScrollBar() { DestroyWindow(); }

bool CScrollBar::Create(DWORD style, const RECT& rect, HWND parent, UINT id) {
  return CreateEx(0, RegisterWndClass(0), "", style | WS_CHILD, rect, parent, id);
}

bool CScrollBar::Vertical() const { return (GetWindowLong(m_hWnd, GWL_STYLE) & SBS_VERT) != 0; }

int CScrollBar::Length() const {
  RECT client;
  GetClientRect(m_hWnd, &client);
  return Vertical() ? client.bottom : client.right;
}

// The last position at which a full page still fits; for example, the range 0…100 with page 10
// gives 91. Page 0 gives max_, and the result is never below min_.
int CScrollBar::MaxPos() const { return std::max(min_, max_ - static_cast<int>(page_ > 0 ? page_ - 1 : 0)); }

void CScrollBar::SetScrollInfo(const SCROLLINFO& info, bool redraw) {
  if (info.fMask & SIF_RANGE) {
    min_ = info.nMin;
    max_ = std::max(info.nMin, info.nMax);
  }
  // The range is applied first, so the page is clipped to the new range's size.
  if (info.fMask & SIF_PAGE) page_ = std::min<UINT>(info.nPage, static_cast<UINT>(max_ - min_ + 1));
  if (info.fMask & SIF_POS) pos_ = info.nPos;
  // Runs on every call, so changing only the range or the page still pulls the position back into
  // bounds.
  pos_ = std::clamp(pos_, min_, MaxPos());
  if (redraw) InvalidateRect(m_hWnd, nullptr, false);
}

SCROLLINFO CScrollBar::GetScrollInfo() const {
  SCROLLINFO info;
  info.fMask = SIF_ALL;
  info.nMin = min_;
  info.nMax = max_;
  info.nPage = page_;
  info.nPos = pos_;
  // While dragging, nTrackPos reports the dragged position; otherwise it equals nPos.
  info.nTrackPos = dragging_ ? trackPos_ : pos_;
  return info;
}

int CScrollBar::SetScrollPos(int pos, bool redraw) {
  SCROLLINFO info;
  info.fMask = SIF_POS;
  info.nPos = pos;
  const int previous = pos_;
  SetScrollInfo(info, redraw);
  return previous;
}

RECT CScrollBar::ThumbRect() const {
  RECT client;
  GetClientRect(m_hWnd, &client);
  const int length = Length();
  const int range = max_ - min_ + 1;
  // No thumb when the page is zero, the page covers the whole range, or the bar has no length.
  if (page_ == 0 || static_cast<int>(page_) >= range || length <= 0) return RECT{};
  // Example: length 200, page 10 and range 101 give a thumb of max(16, 19) = 19 and 181 pixels of
  // travel; position 45 with MaxPos 91 then starts at 181×45/91 = 89. The 64-bit products keep
  // large lengths or ranges from overflowing.
  const int thumb = std::max(kMinThumb, static_cast<int>(static_cast<int64_t>(length) * page_ / range));
  const int travel = length - thumb;
  const int shown = dragging_ ? trackPos_ : pos_;
  const int span = std::max(1, MaxPos() - min_);
  const int start = static_cast<int>(static_cast<int64_t>(travel) * (shown - min_) / span);
  return Vertical() ? RECT{client.left + 2, start, client.right - 2, start + thumb}
                    : RECT{start, client.top + 2, start + thumb, client.bottom - 2};
}

int CScrollBar::PosAt(int offset) const {
  RECT thumb = ThumbRect();
  const int thumb_length = Vertical() ? thumb.bottom - thumb.top : thumb.right - thumb.left;
  const int travel = std::max(1, Length() - thumb_length);
  const int span = MaxPos() - min_;
  // Inverts ThumbRect with integer division, so a round trip can land one lower; in the example
  // above, offset 89 gives 89×91/181 = 44.
  return std::clamp(min_ + static_cast<int>(static_cast<int64_t>(offset) * span / travel), min_, MaxPos());
}

// Only the low 16 bits of the position fit into wParam beside the code.
void CScrollBar::Notify(int code, int pos) {
  platform::SendMessage(platform::GetParent(m_hWnd), Vertical() ? WM_VSCROLL : WM_HSCROLL,
                        MAKEWPARAM(code, pos & 0xFFFF), reinterpret_cast<LPARAM>(m_hWnd));
}

LRESULT CScrollBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      PaintClientArea(m_hWnd, [this](HDC dc, const RECT& client) {
        FillSolidRect(dc, client, look::kTrack);
        RECT thumb = ThumbRect();
        if (thumb.right > thumb.left) FillSolidRect(dc, thumb, dragging_ ? kThumbDragged : hot_ ? kThumbHot : kThumb);
      });
      return 0;
    case WM_LBUTTONDOWN: {
      const int offset = Vertical() ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam);
      RECT thumb = ThumbRect();
      const int thumb_start = Vertical() ? thumb.top : thumb.left;
      const int thumb_end = Vertical() ? thumb.bottom : thumb.right;
      // Without a thumb, a click neither pages nor drags.
      if (thumb_end <= thumb_start) return 0;
      if (offset >= thumb_start && offset < thumb_end) {
        dragging_ = true;
        // Remembers where in the thumb the press landed, so the thumb does not jump to the pointer
        // on the first move.
        dragGrip_ = offset - thumb_start;
        trackPos_ = pos_;
        // The capture keeps moves and the release arriving after the pointer leaves the bar.
        platform::SetCapture(m_hWnd);
      } else {
        Notify(offset < thumb_start ? SB_PAGEUP : SB_PAGEDOWN, 0);
        Notify(SB_ENDSCROLL, 0);
      }
      InvalidateRect(m_hWnd, nullptr, false);
      return 0;
    }
    case WM_MOUSEMOVE: {
      if (!dragging_) {
        // On the first move over the bar, it asks for WM_MOUSELEAVE so that the hover colour can
        // be cleared later.
        if (!hot_) {
          hot_ = true;
          TRACKMOUSEEVENT track;
          track.dwFlags = TME_LEAVE;
          track.hwndTrack = m_hWnd;
          TrackMouseEvent(&track);
          InvalidateRect(m_hWnd, nullptr, false);
        }
        return 0;
      }
      // Subtracting the grip turns the pointer position into the thumb's start, which is what
      // PosAt expects.
      const int offset = (Vertical() ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam)) - dragGrip_;
      const int pos = PosAt(offset);
      if (pos != trackPos_) {
        trackPos_ = pos;
        Notify(SB_THUMBTRACK, pos);
        InvalidateRect(m_hWnd, nullptr, false);
      }
      return 0;
    }
    case WM_MOUSELEAVE:
      hot_ = false;
      InvalidateRect(m_hWnd, nullptr, false);
      return 0;
    case WM_LBUTTONUP:
      if (dragging_) {
        // dragging_ is cleared before the capture is released, so the WM_CAPTURECHANGED that
        // follows does not send a second SB_ENDSCROLL.
        dragging_ = false;
        if (GetCapture() == m_hWnd) ReleaseCapture();
        Notify(SB_THUMBPOSITION, trackPos_);
        Notify(SB_ENDSCROLL, 0);
        InvalidateRect(m_hWnd, nullptr, false);
      }
      return 0;
    case WM_CAPTURECHANGED:
      // A drag lost to another window ends without SB_THUMBPOSITION, leaving the owner at its last
      // set position.
      if (dragging_) {
        dragging_ = false;
        Notify(SB_ENDSCROLL, 0);
        InvalidateRect(m_hWnd, nullptr, false);
      }
      return 0;
    case WM_MOUSEWHEEL: {
      // Only the sign of the wheel delta counts: each message sends three line steps, whatever its
      // size.
      const int delta = static_cast<short>(HIWORD(wParam));
      const int code = delta > 0 ? SB_LINEUP : SB_LINEDOWN;
      for (int i = 0; i < kWheelLines; ++i) Notify(code, 0);
      Notify(SB_ENDSCROLL, 0);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_UP || wParam == VK_LEFT) Notify(SB_LINEUP, 0);
      if (wParam == VK_DOWN || wParam == VK_RIGHT) Notify(SB_LINEDOWN, 0);
      if (wParam == VK_PRIOR) Notify(SB_PAGEUP, 0);
      if (wParam == VK_NEXT) Notify(SB_PAGEDOWN, 0);
      if (wParam == VK_HOME) Notify(SB_TOP, 0);
      if (wParam == VK_END) Notify(SB_BOTTOM, 0);
      return 0;
    case WM_GETDLGCODE:
      // Asking for the arrow keys keeps a dialog from using them to move the focus away.
      return DLGC_WANTARROWS;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

}  // namespace platform
