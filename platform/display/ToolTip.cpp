// The tooltip control.
#include "platform/display/ToolTip.h"

#include <cstring>

#include "platform/draw/DeviceContext.h"
#include "platform/draw/DrawObjects.h"
#include "platform/draw/Font.h"
#include "platform/draw/Shapes.h"
#include "platform/draw/Text.h"
#include "platform/window/Messaging.h"
#include "platform/window/Painting.h"
#include "platform/window/Window.h"
#include "platform/window/WindowState.h"

namespace platform {
namespace {

constexpr UINT_PTR kShowTimer = 1;
constexpr LONG kPadding = 4;
// Where the tip sits relative to the pointer: below it, clear of the cursor.
constexpr LONG kOffsetX = 2;
constexpr LONG kOffsetY = 20;
constexpr COLORREF kBackground = RGB(255, 255, 225);
constexpr COLORREF kBorder = RGB(118, 118, 118);

bool InRect(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Relies on the mouse messages being numbered as one range from WM_MOUSEMOVE to WM_MBUTTONDBLCLK.
bool IsMouseMessage(UINT m) { return m >= WM_MOUSEMOVE && m <= WM_MBUTTONDBLCLK; }

}  // namespace

// Example: "aé" is 61 C3 A9. At maxBytes 2 the byte at the cut, A9, is a continuation byte, so the
// cut moves back to 1 and gives "a".
std::string CutUtf8(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  size_t end = maxBytes;
  // Back over continuation bytes to the start of the last character; drop it
  // when it does not fit whole.
  size_t start = end;
  while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  return std::string(text.substr(0, start));
}

bool CToolTipCtrl::Create(HWND owner, HitTest hitTest) {
  owner_ = owner;
  hitTest_ = std::move(hitTest);
  return CreateEx(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, RegisterWndClass(0), "", WS_POPUP, RECT{0, 0, 1, 1},
                  nullptr, 0);
}

void CToolTipCtrl::RelayEvent(const MSG& msg) {
  // Any press, release or double click hides the tip and forgets the tool, so the next move
  // hit-tests afresh.
  if (!m_hWnd || !IsMouseMessage(msg.message) || !IsChildOrSelf(owner_, msg.hwnd)) return;
  if (msg.message != WM_MOUSEMOVE) {
    Hide();
    hasTool_ = false;
    return;
  }
  POINT screen{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
  ClientToScreen(msg.hwnd, &screen);
  PointerAt(screen);
}

void CToolTipCtrl::PointerAt(POINT screen) {
  pointer_ = screen;
  POINT local = screen;
  ScreenToClient(owner_, &local);
  // Moving inside the current tool's rectangle changes nothing, so a pending delay or a shown tip
  // stays as it is. Leaving it hides the tip, looks for a new tool and starts the delay again.
  if (hasTool_ && InRect(tool_.rect, local)) return;
  Hide();
  ToolInfo tool;
  hasTool_ = hitTest_ && hitTest_(local, &tool);
  if (!hasTool_) return;
  tool_ = tool;
  SetTimer(kShowTimer, initialDelayMs_);
}

std::string CToolTipCtrl::RequestText() {
  NMTTDISPINFO info;
  info.hdr = NMHDR{m_hWnd, tool_.id, TTN_NEEDTEXT};
  platform::SendMessage(owner_, WM_NOTIFY, tool_.id, reinterpret_cast<LPARAM>(&info));
  // NOTE: the buffer is the owner's to fill; a text without its terminator
  // or cut inside a character must not show as garbage.
  info.szText[sizeof info.szText - 1] = '\0';
  // The owner's own pointer wins over the buffer, and either is cut to 79 bytes at a character
  // boundary.
  const char* text = info.lpszText ? info.lpszText : info.szText;
  return CutUtf8(text, sizeof info.szText - 1);
}

void CToolTipCtrl::Show() {
  std::string text = RequestText();
  // An empty answer leaves the tip hidden.
  if (text.empty()) return;
  shown_ = text;
  // The text is measured in a memory DC with the same default font Paint uses, and the window gets
  // the padding on each side.
  HDC measure = CreateCompatibleDC(nullptr);
  HFONT old = SelectObject(measure, GetStockDefaultFont());
  SIZE size;
  GetTextExtentPoint32(measure, shown_, &size);
  SelectObject(measure, old);
  DeleteDC(measure);
  SetWindowPos(m_hWnd, HWND_TOP, pointer_.x + kOffsetX, pointer_.y + kOffsetY, size.cx + 2 * kPadding,
               size.cy + 2 * kPadding, SWP_NOACTIVATE);
  ShowWindow(m_hWnd, SW_SHOWNA);
  InvalidateRect(m_hWnd, nullptr);
}

void CToolTipCtrl::Hide() {
  // The timer stops even when nothing shows, which also cancels a show still waiting.
  KillTimer(kShowTimer);
  if (shown_.empty()) return;
  shown_.clear();
  ShowWindow(m_hWnd, SW_HIDE);
}

LRESULT CToolTipCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      if (wParam == kShowTimer) {
        // Killing the timer on its first tick makes each delay fire once.
        KillTimer(kShowTimer);
        if (hasTool_) Show();
      }
      return 0;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    default:
      return CWnd::WindowProc(message, wParam, lParam);
  }
}

void CToolTipCtrl::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(m_hWnd, &paint);
  RECT client;
  GetClientRect(m_hWnd, &client);
  FillSolidRect(dc, client, kBackground);
  HBRUSH border = CreateSolidBrush(kBorder);
  FrameRect(dc, client, border);
  DeleteObject(border);
  HFONT old = SelectObject(dc, GetStockDefaultFont());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  RECT text{kPadding, kPadding, client.right - kPadding, client.bottom - kPadding};
  DrawText(dc, shown_, &text, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, old);
  EndPaint(m_hWnd, &paint);
}

}  // namespace platform
