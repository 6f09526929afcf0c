/*
 * Paints a title strip for a child window: a white ground, an inset band in the back colour, the
 * title in the bar's own font from the left, and a one-pixel line along the bottom, then hands the
 * strip to DrawExtras for a derived bar. Painting goes through a buffered client-area paint, and
 * WM_ERASEBKGND is swallowed. SetTitle and SetBackColour store the value at once but only
 * invalidate once the window exists. FindClientView walks up the parents to the first one whose
 * permanent wrapper is an IClientView.
 */
#include "control/windows/BaseToolBarWnd.h"

#include "control/windows/IClientView.h"
#include "platform/controls/NativeControl.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/DrawObjects.h"
#include "platform/draw/Font.h"
#include "platform/draw/Shapes.h"
#include "platform/draw/Text.h"
#include "platform/window/Painting.h"
#include "platform/window/Window.h"

using namespace platform;

CBaseToolBarWnd::CBaseToolBarWnd() {
  // The font height comes from 8.6 points at 96 dpi. The font lives as long as the object and is
  // freed in the destructor, after the window is destroyed.
  font_ = CreateFont(PointsToHeight(kFontPoints, 96), FW_NORMAL, false, false, "Tahoma");
}

CBaseToolBarWnd::~CBaseToolBarWnd() {
  DestroyWindow();
  if (font_ != nullptr) DeleteObject(font_);
}

bool CBaseToolBarWnd::Create(HWND parent, const RECT& rect, UINT id) {
  return CreateEx(0, RegisterWndClass(0), "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, rect,
                  parent, id);
}

void CBaseToolBarWnd::SetTitle(const std::string& title) {
  title_ = title;
  if (IsWindow()) InvalidateRect(m_hWnd, nullptr, false);
}

void CBaseToolBarWnd::SetBackColour(COLORREF colour) {
  back_ = colour;
  if (IsWindow()) InvalidateRect(m_hWnd, nullptr, false);
}

void CBaseToolBarWnd::DrawExtras(HDC, const RECT&) {}

void CBaseToolBarWnd::UpdateState() {}

IClientView* CBaseToolBarWnd::FindClientView() const {
  for (HWND up = m_hWnd != nullptr ? platform::GetParent(m_hWnd) : nullptr; up != nullptr;
       up = platform::GetParent(up)) {
    // Only windows with a permanent wrapper object can match; a parent without one is passed over,
    // and the walk goes on to its own parent.
    if (auto* view = dynamic_cast<IClientView*>(CWnd::FromHandlePermanent(up))) return view;
  }
  return nullptr;
}

void CBaseToolBarWnd::PaintStrip(HDC dc, const RECT& client) {
  FillSolidRect(dc, client, RGB(0xFF, 0xFF, 0xFF));
  // For a client of 0,0,400,30 the band is 0,1,399,28. That leaves white the top row, the right
  // column and rows 28 and 29; row 29 is then covered by the line.
  const RECT band{client.left, client.top + 1, client.right - 1, client.bottom - 2};
  if (band.right > band.left && band.bottom > band.top) FillSolidRect(dc, band, back_);
  if (!title_.empty()) {
    // The title stops 168 pixels before the right edge. A bar 183 pixels wide or narrower leaves
    // no room, so no title is drawn at all.
    RECT text{client.left + kTitleLeft, client.top, client.right - kTitleRightRoom, client.bottom};
    if (text.right > text.left) {
      HFONT old_font = SelectObject(dc, font_);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, kTextColour);
      DrawText(dc, title_, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
      SelectObject(dc, old_font);
    }
  }
  if (client.bottom > client.top)
    FillSolidRect(dc, RECT{client.left, client.bottom - 1, client.right, client.bottom}, kLineColour);
  DrawExtras(dc, client);
}

void CBaseToolBarWnd::OnPaint() {
  PaintClientAreaBuffered(m_hWnd, [this](HDC dc, const RECT& client) { PaintStrip(dc, client); });
}

LRESULT CBaseToolBarWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_ERASEBKGND:
      // Nonzero reports the erase as done: the buffered paint covers the whole client area, and
      // skipping the erase keeps the strip from being cleared between frames.
      return 1;
    default:
      return CWnd::WindowProc(message, wParam, lParam);
  }
}
