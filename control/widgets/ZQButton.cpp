/*
 * Paints a button itself, off-screen, from its fill colour, a background strip and an icon.
 * Setters store the value and invalidate. PaintButton fills the client, then lays the background
 * frame for the current state over it, then draws either a radio frame or the caption. The hover
 * state comes from the platform's hovered flag combined with mouseOutside_, which the mouse
 * messages keep up to date.
 */
#include "control/widgets/ZQButton.h"

#include "control/widgets/PicturePieces.h"
#include "platform/controls/NativeControl.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/DrawObjects.h"
#include "platform/draw/Font.h"
#include "platform/draw/Shapes.h"
#include "platform/draw/Text.h"
#include "platform/window/Painting.h"
#include "platform/window/WindowState.h"

using namespace platform;

CZQButton::CZQButton() : fill_(GetSysColor(COLOR_BTNFACE)) {
  // Used only while the window has no font of its own (see PaintCaption); the destructor deletes
  // it.
  ownFont_ = CreateFont(PointsToHeight(kFontPoints, 96), FW_NORMAL, false, false, "Tahoma");
}

CZQButton::~CZQButton() {
  DestroyWindow();
  if (ownFont_) DeleteObject(ownFont_);
}

bool CZQButton::Create(const std::string& text, DWORD style, const RECT& rect, HWND parent, UINT id) {
  // NOTE: the type is tested as a whole: a default push button or a check
  // box shares bits with the radio types and must not turn into a radio.
  const DWORD type = style & BS_TYPEMASK;
  if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) {
    radio_ = true;
  } else {
    // Only the radio types keep their type, so the platform still tracks their check state for
    // GetCheck. Every other type becomes owner-drawn.
    style = (style & ~BS_TYPEMASK) | BS_OWNERDRAW;
  }
  return CButton::Create(text, style, rect, parent, id);
}

bool CZQButton::SetBackgroundImage(unsigned id, std::string_view type) {
  const bool ok = background_.Load(id, type);
  Repaint();
  return ok;
}

bool CZQButton::SetIconImage(unsigned id, std::string_view type) {
  const bool ok = icon_.Load(id, type);
  Repaint();
  return ok;
}

void CZQButton::SetFillColour(COLORREF colour) {
  fill_ = colour;
  Repaint();
}

void CZQButton::SetThreeSlice(bool on) {
  threeSlice_ = on;
  Repaint();
}

void CZQButton::Repaint() {
  // Does nothing before the window exists, so the setters can run before Create. No erase is asked
  // for, because the painting covers the whole client.
  if (m_hWnd) InvalidateRect(m_hWnd, nullptr, false);
}

zq_button::State CZQButton::PaintState() const {
  const ClickState& state = State();
  // Hover needs the platform's hovered flag and no leave since the last move. StateOf ranks
  // pressed first, so a pressed button shows its pressed frame even while disabled.
  return zq_button::StateOf(state.pressed, state.enabled, state.hovered && !mouseOutside_);
}

void CZQButton::PaintButton(HDC dc, const RECT& client) {
  const zq_button::State state = PaintState();
  // Filled first so that transparent parts of the pictures show the fill colour.
  FillSolidRect(dc, client, fill_);
  if (background_.HasPixels()) {
    const int w = background_.Width(), h = background_.Height();
    if (threeSlice_) {
      for (const zq_button::Slice& slice : zq_button::ThreeSlices(w, h, state, client)) {
        background_.PaintPiece(dc, slice);
      }
    } else {
      background_.PaintPiece(dc, zq_button::WholeFrame(w, h, state, client));
    }
  }
  if (radio_) {
    if (icon_.HasPixels()) {
      // Any nonzero check state counts as checked and picks a frame from the strip's checked half.
      const int frame = zq_button::RadioFrame(state, GetCheck() != 0);
      icon_.PaintPiece(dc, zq_button::RadioSlice(icon_.Width(), icon_.Height(), frame, client));
    }
    // Radio buttons draw no caption.
    return;
  }
  PaintCaption(dc, client);
}

void CZQButton::PaintCaption(HDC dc, const RECT& client) {
  // Restored to the old font at the end, so the device context is returned as it came.
  HFONT old = SelectObject(dc, Font() ? Font() : ownFont_);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, State().enabled ? kTextColour : kDisabledTextColour);
  const std::string text = GetWindowText();
  if (icon_.HasPixels()) {
    // Measured as drawn, so that a mnemonic's "&" takes no room.
    RECT measure{0, 0, 0, 0};
    DrawText(dc, text, &measure, DT_SINGLELINE | DT_CALCRECT);
    const zq_button::IconAndText placed = zq_button::PlaceIconAndText(
        client, SIZE{icon_.Width(), icon_.Height()}, measure.right - measure.left);
    icon_.PaintWhole(dc, placed.icon.left, placed.icon.top);
    RECT caption = placed.text;
    DrawText(dc, text, &caption, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  } else {
    RECT caption = client;
    DrawText(dc, text, &caption, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  SelectObject(dc, old);
}

void CZQButton::OnPaint() {
  PaintClientAreaBuffered(m_hWnd, [this](HDC dc, const RECT& client) { PaintButton(dc, client); });
}

LRESULT CZQButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_ERASEBKGND:
      // The buffered paint fills the whole client, so erasing first would only add flicker.
      return 1;
    case WM_MOUSEMOVE: {
      TRACKMOUSEEVENT track;
      track.dwFlags = TME_LEAVE | TME_HOVER;
      track.hwndTrack = m_hWnd;
      track.dwHoverTime = HOVER_DEFAULT;
      // Tracking is asked for again on each move, because a leave or hover notification ends it.
      TrackMouseEvent(&track);
      if (mouseOutside_) {
        mouseOutside_ = false;
        Repaint();
      }
      break;
    }
    case WM_MOUSELEAVE:
      mouseOutside_ = true;
      Repaint();
      break;
    case WM_MOUSEHOVER:
      Repaint();
      // Only a repaint is needed; the message is not passed on.
      return 0;
    case WM_KILLFOCUS:
      Repaint();
      break;
    default:
      break;
  }
  return CButton::WindowProc(message, wParam, lParam);
}
