/*
 * Draws a static control as text or an icon on a transparent background. The style chooses
 * alignment, wrapping, prefix handling and whether it shows an icon. The font, text colour and
 * icon are kept in members set through messages or SetTextColor, and each change repaints. With
 * SS_NOTIFY a release of the left button is sent to the parent as WM_COMMAND with STN_CLICKED.
 */
#include "platform/controls/Static.h"

#include "platform/controls/ControlLook.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/Font.h"
#include "platform/draw/SystemIcons.h"
#include "platform/draw/Text.h"
#include "platform/window/Messaging.h"
#include "platform/controls/NativeControl.h"
#include "platform/window/Painting.h"
#include "platform/window/Window.h"
#include "platform/window/WindowState.h"

namespace platform {

CStatic::~CStatic() { DestroyWindow(); }

bool CStatic::Create(const std::string& text, DWORD style, const RECT& rect, HWND parent, UINT id) {
  return CreateEx(0, RegisterWndClass(0), text.c_str(), style | WS_CHILD, rect, parent, id);
}

// Goes through STM_SETICON so that the stored icon and the repaint follow the same path as a
// message sent from outside; the previous icon is returned.
HICON CStatic::SetIcon(HICON icon) { return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon))); }

void CStatic::SetTextColor(COLORREF colour) {
  textColor_ = colour;
  // The flag makes the custom colour win over the default text colour, though a disabled control
  // still uses the disabled colour.
  customColor_ = true;
  InvalidateRect(m_hWnd, nullptr, false);
}

void CStatic::Paint(HDC dc, const RECT& client) {
  const DWORD style = static_cast<DWORD>(GetWindowLong(m_hWnd, GWL_STYLE));
  // An icon static draws only its icon at the top-left, unscaled, and never its text.
  if ((style & SS_TYPEMASK) == SS_ICON) {
    if (icon_ != nullptr) DrawIcon(dc, client.left, client.top, icon_);
    return;
  }
  UINT format = DT_WORDBREAK;
  if ((style & SS_TYPEMASK) == SS_CENTER) format |= DT_CENTER;
  if ((style & SS_TYPEMASK) == SS_RIGHT) format |= DT_RIGHT;
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  // Centring vertically replaces wrapping with a single line, since DT_VCENTER needs
  // DT_SINGLELINE.
  if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
  const bool enabled = (style & WS_DISABLED) == 0;
  // Without a font set through WM_SETFONT, the stock default font is used.
  HFONT old = SelectObject(dc, font_ ? font_ : GetStockDefaultFont());
  SetBkMode(dc, TRANSPARENT);
  ::platform::SetTextColor(dc, !enabled ? look::kDisabledText : customColor_ ? textColor_ : look::kText);
  RECT rect = client;
  DrawText(dc, GetWindowText(), &rect, format);
  SelectObject(dc, old);
}

LRESULT CStatic::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      PaintClientArea(m_hWnd, [this](HDC dc, const RECT& client) { Paint(dc, client); });
      return 0;
    case WM_ERASEBKGND:
      return 1;  // Transparent: the parent's background shows through.
    case WM_NCHITTEST:
      // Only SS_NOTIFY statics take clicks; others let them through to the parent.
      return (GetWindowLong(m_hWnd, GWL_STYLE) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_LBUTTONUP: {
      // Only reached when the hit test returned HTCLIENT, which means the SS_NOTIFY style is set.
      const auto id = static_cast<int>(GetWindowLong(m_hWnd, GWL_ID));
      platform::SendMessage(platform::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(id, STN_CLICKED),
                            reinterpret_cast<LPARAM>(m_hWnd));
      return 0;
    }
    case WM_SETTEXT: {
      // The text is stored by the base handler first, so the repaint draws the new text.
      LRESULT result = CWnd::WindowProc(message, wParam, lParam);
      InvalidateRect(m_hWnd, nullptr, true);
      return result;
    }
    case WM_ENABLE:
      InvalidateRect(m_hWnd, nullptr, true);
      return 0;
    case WM_SETFONT:
      font_ = reinterpret_cast<HFONT>(wParam);
      // A zero lParam stores the font without repainting, leaving the redraw to the caller.
      if (lParam) InvalidateRect(m_hWnd, nullptr, true);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case STM_SETICON: {
      HICON previous = icon_;
      // The previous icon is returned, not destroyed; the new one is drawn from the next paint.
      icon_ = reinterpret_cast<HICON>(wParam);
      InvalidateRect(m_hWnd, nullptr, true);
      return reinterpret_cast<LRESULT>(previous);
    }
    case STM_GETICON:
      return reinterpret_cast<LRESULT>(icon_);
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

}  // namespace platform
