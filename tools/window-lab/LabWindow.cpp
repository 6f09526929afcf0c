// The window of window-lab.
#include "tools/window-lab/LabWindow.h"

#include <cstdio>

#include "platform/draw/DeviceContext.h"
#include "platform/draw/DrawObjects.h"
#include "platform/draw/Font.h"
#include "platform/draw/Region.h"
#include "platform/draw/Shapes.h"
#include "platform/draw/Text.h"
#include "platform/window/Messaging.h"
#include "platform/window/Painting.h"
#include "platform/window/Window.h"
#include "platform/window/WindowState.h"

namespace windowlab {
namespace {

using platform::RECT;

// Height of the caption strip. Its rightmost kCaption pixels form a square close box, which
// HitTest, the WM_LBUTTONUP handler and Paint all use.
constexpr int kCaption = 30;
constexpr int kCorner = 12;
// Side of the square in the bottom-right corner that HitTest reports as a sizing border.
constexpr int kGrip = 12;
// A LabButton posts this to its parent on a click. wParam points at the button's label characters,
// which live as long as the button.
constexpr UINT kClicked = WM_APP + 1;
// StartDrag offers its label in this format, and DragEnter accepts only this format.
constexpr const char* kDragFormat = "Tessel_ImageItem";

// Row runs of a rectangle with rounded corners of radius kCorner.
std::vector<RECT> RoundedRuns(int width, int height) {
  std::vector<RECT> runs;
  for (int y = 0; y < height; ++y) {
    int edge = 0;
    // How far row y lies inside the top or bottom corner band, counted toward the corner's edge.
    // With kCorner 12, row 0 gives 12, row 11 gives 1, the middle rows 0, and the last row 12
    // again.
    int fromCorner = y < kCorner ? kCorner - y : (y >= height - kCorner ? y - (height - kCorner - 1) : 0);
    // The inset grows until the point (kCorner - edge, fromCorner) falls inside the corner circle.
    // Row 0 ends with edge 12, row 11 with edge 1, and the middle rows with 0.
    while (edge < kCorner &&
           (kCorner - edge) * (kCorner - edge) + fromCorner * fromCorner > kCorner * kCorner)
      ++edge;
    // The same inset is cut from both sides, so each row is symmetric.
    runs.push_back(RECT{edge, y, width - edge, y + 1});
  }
  return runs;
}

void Text(platform::HDC dc, const std::string& text, RECT rect, UINT format, platform::COLORREF colour,
          LONG height) {
  // A font is made for each call. The old font is selected back before DeleteObject, so the new
  // font is never deleted while still selected.
  platform::HFONT font = platform::CreateFont(height, platform::FW_NORMAL, false, false, "Tahoma");
  platform::HFONT old = platform::SelectObject(dc, font);
  platform::SetBkMode(dc, platform::TRANSPARENT);
  platform::SetTextColor(dc, colour);
  platform::DrawText(dc, text, &rect, format);
  platform::SelectObject(dc, old);
  platform::DeleteObject(font);
}

}  // namespace

void Report(const std::string& event) {
  std::printf("%s\n", event.c_str());
  std::fflush(stdout);
}

LRESULT LabButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_LBUTTONDOWN:
      // Held, so that leaving the button with the mouse down starts a drag.
      pressed_ = true;
      // Capture keeps mouse messages coming after the pointer leaves the button. Moves outside it
      // then arrive with negative or too-large client coordinates, which the WM_MOUSEMOVE check
      // uses.
      platform::SetCapture(m_hWnd);
      Report("press " + label_);
      return 0;
    case WM_MOUSEMOVE:
      if (pressed_ && (wParam & MK_LBUTTON)) {
        platform::RECT client;
        platform::GetClientRect(m_hWnd, &client);
        int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
        // The first move outside the client area while the left button is held starts the drag.
        if (x < 0 || y < 0 || x >= client.right || y >= client.bottom) StartDrag();
        return 0;
      }
      // On the first move over the button it lights up and asks for one leave notice.
      // WM_MOUSELEAVE clears hot_, so the next entry asks again.
      if (!hot_) {
        hot_ = true;
        platform::TRACKMOUSEEVENT track;
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = m_hWnd;
        platform::TrackMouseEvent(&track);
        platform::InvalidateRect(m_hWnd, nullptr);
      }
      return 0;
    case WM_MOUSELEAVE:
      hot_ = false;
      platform::InvalidateRect(m_hWnd, nullptr);
      return 0;
    case WM_LBUTTONUP:
      // StartDrag clears pressed_, so a release that ends a drag posts no click.
      if (pressed_)
        platform::PostMessage(platform::GetParent(m_hWnd), kClicked,
                              reinterpret_cast<WPARAM>(label_.c_str()));
      pressed_ = false;
      platform::ReleaseCapture();
      return 0;
    default:
      return CWnd::WindowProc(message, wParam, lParam);
  }
}

void LabButton::StartDrag() {
  // Both flags are cleared so that neither a click nor the lit look outlasts the drag.
  pressed_ = false;
  hot_ = false;
  platform::InvalidateRect(m_hWnd, nullptr);
  platform::DoDragDrop(platform::DragData{kDragFormat, label_}, platform::DROPEFFECT_COPY);
}

void LabButton::Paint() {
  platform::PAINTSTRUCT paint;
  platform::HDC dc = platform::BeginPaint(m_hWnd, &paint);
  RECT client;
  platform::GetClientRect(m_hWnd, &client);
  // A lit button swaps colours: a fixed fill with the label in the button's colour. Otherwise it
  // has the button's colour with a 0xFFFFFF label.
  platform::COLORREF fill = hot_ ? 0xF0F0F0 : colour_;
  platform::FillSolidRect(dc, client, fill);
  platform::Draw3dRect(dc, client, 0xFFFFFF, 0x404040);
  Text(dc, label_, client, platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE,
       hot_ ? colour_ : 0xFFFFFF, -13);
  platform::EndPaint(m_hWnd, &paint);
}

// The window is 380 by 250. Its three buttons sit in one row from kCaption + 20 down 40 pixels,
// with control IDs 1 to 3, which FindTool and the tooltip texts rely on.
bool LabWindow::Open(int x, int y) {
  if (!CreateEx(0, RegisterWndClass(CS_DBLCLKS), "window-lab", WS_POPUP | WS_CLIPCHILDREN,
                RECT{x, y, x + 380, y + 250}, nullptr, 0))
    return false;
  int top = kCaption + 20;
  upload_.CreateEx(0, RegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, RECT{20, top, 130, top + 40}, m_hWnd,
                   1);
  browse_.CreateEx(0, RegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, RECT{140, top, 250, top + 40}, m_hWnd,
                   2);
  cancel_.CreateEx(0, RegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, RECT{260, top, 360, top + 40}, m_hWnd,
                   3);
  // The shape needs the client size, so it is applied after creation; WM_SIZE applies it again.
  ApplyShape();
  tip_.Create(m_hWnd,
              [this](platform::POINT point, platform::ToolInfo* tool) { return FindTool(point, tool); });
  tip_.SetInitialDelay(100);
  // WM_DESTROY revokes this registration.
  platform::RegisterDragDrop(m_hWnd, this);
  platform::ShowWindow(m_hWnd, SW_SHOW);
  return true;
}

// The point is compared with each button's window rectangle. The tool found has the button's
// control ID as its ID and that rectangle as its area.
bool LabWindow::FindTool(platform::POINT point, platform::ToolInfo* tool) const {
  for (const LabButton* button : {&upload_, &browse_, &cancel_}) {
    RECT rect;
    platform::GetWindowRect(button->m_hWnd, &rect);
    if (point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom) {
      *tool =
          platform::ToolInfo{static_cast<UINT_PTR>(platform::GetWindowLong(button->m_hWnd, GWL_ID)), rect};
      return true;
    }
  }
  return false;
}

void LabWindow::ApplyShape() {
  RECT client;
  platform::GetClientRect(m_hWnd, &client);
  platform::SetWindowRgn(m_hWnd, platform::CreateRectListRgn(RoundedRuns(client.right, client.bottom)));
}

DWORD LabWindow::DragEnter(const platform::DragData& data, platform::POINT, DWORD allowed) {
  // Only the button format is accepted, and as a copy only when the source allows copying.
  return data.format == kDragFormat ? allowed & platform::DROPEFFECT_COPY : platform::DROPEFFECT_NONE;
}

DWORD LabWindow::DragOver(platform::POINT, DWORD allowed) { return allowed & platform::DROPEFFECT_COPY; }

DWORD LabWindow::Drop(const platform::DragData& data, platform::POINT, DWORD allowed) {
  // data.bytes carries the label sent by StartDrag. The printed "drop <label>" line is what the
  // end-to-end test waits for.
  status_ = "Dropped: " + data.bytes;
  Report("drop " + data.bytes);
  platform::InvalidateRect(m_hWnd, nullptr);
  return allowed & platform::DROPEFFECT_COPY;
}

// With a client area 380 wide, points with x of at least 368 in the bottom 12 rows size the
// window. The top 30 rows left of x 350 drag it. The close box and the rest count as client, so a
// release in the close box reaches WM_LBUTTONUP.
LRESULT LabWindow::HitTest(LPARAM screenPoint) {
  platform::POINT p{GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)};
  platform::ScreenToClient(m_hWnd, &p);
  RECT client;
  platform::GetClientRect(m_hWnd, &client);
  if (p.x >= client.right - kGrip && p.y >= client.bottom - kGrip) return HTBOTTOMRIGHT;
  if (p.y < kCaption && p.x < client.right - kCaption) return HTCAPTION;
  return HTCLIENT;
}

LRESULT LabWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_NCHITTEST:
      return HitTest(lParam);
    case WM_GETMINMAXINFO:
      // The minimum width equals the opening width, so the rightmost button, which ends at x 360,
      // always fits.
      reinterpret_cast<platform::MINMAXINFO*>(lParam)->ptMinTrackSize = platform::POINT{380, 200};
      return 0;
    case WM_SIZE:
      // The region depends on the size, so it is rebuilt and the window repainted on every resize.
      ApplyShape();
      platform::InvalidateRect(m_hWnd, nullptr);
      return 0;
    case WM_LBUTTONUP: {
      RECT client;
      platform::GetClientRect(m_hWnd, &client);
      // A release inside the close box closes the window.
      if (GET_Y_LPARAM(lParam) < kCaption && GET_X_LPARAM(lParam) >= client.right - kCaption)
        SendMessage(WM_SYSCOMMAND, SC_CLOSE);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) SendMessage(WM_SYSCOMMAND, SC_CLOSE);
      return 0;
    case WM_DESTROY:
      platform::RevokeDragDrop(m_hWnd);
      // Quitting ends the message loop in main, so closing the window ends the program.
      platform::PostQuitMessage(0);
      return CWnd::WindowProc(message, wParam, lParam);
    case WM_NOTIFY: {
      auto* info = reinterpret_cast<platform::NMTTDISPINFO*>(lParam);
      // The tooltip texts are indexed by control ID: 0 is unused and 1 to 3 are the three buttons.
      // The idFrom < 4 check keeps the index in range.
      static const char* const kTips[] = {"", "上传所选图片 · Upload the chosen pictures", "Browse a folder",
                                          "Stop"};
      if (info->hdr.code == platform::TTN_NEEDTEXT && info->hdr.idFrom < 4)
        info->lpszText = kTips[info->hdr.idFrom];
      return 0;
    }
    case kClicked:
      // wParam is the label pointer posted by LabButton; "click <label>" goes to the output.
      status_ = std::string("Clicked: ") + reinterpret_cast<const char*>(wParam);
      Report(std::string("click ") + reinterpret_cast<const char*>(wParam));
      platform::InvalidateRect(m_hWnd, nullptr);
      return 0;
    default:
      return CWnd::WindowProc(message, wParam, lParam);
  }
}

void LabWindow::Paint() {
  platform::PAINTSTRUCT paint;
  platform::HDC dc = platform::BeginPaint(m_hWnd, &paint);
  RECT client;
  platform::GetClientRect(m_hWnd, &client);
  // Drawn in order: the background, the caption strip, the title left of the close box, the × in
  // the close box, and the status line from 40 to 16 pixels above the bottom, cut with an
  // ellipsis.
  platform::FillSolidRect(dc, client, 0x403830);
  platform::FillSolidRect(dc, RECT{0, 0, client.right, kCaption}, 0x8C5A28);
  Text(dc, "window-lab · 窗口实验室", RECT{14, 0, client.right - kCaption, kCaption},
       platform::DT_LEFT | platform::DT_VCENTER | platform::DT_SINGLELINE, 0xFFFFFF, -14);
  Text(dc, "×", RECT{client.right - kCaption, 0, client.right, kCaption},
       platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE, 0xFFFFFF, -18);
  Text(dc, status_, RECT{20, client.bottom - 40, client.right - 20, client.bottom - 16},
       platform::DT_LEFT | platform::DT_VCENTER | platform::DT_SINGLELINE | platform::DT_END_ELLIPSIS,
       0xD0D0D0, -12);
  // Three 2-by-2 dots along the bottom edge, at right - 4, right - 8 and right - 12, mark the
  // sizing grip.
  for (int i = 0; i < 3; ++i)
    platform::FillSolidRect(
        dc, RECT{client.right - 4 - i * 4, client.bottom - 4, client.right - 2 - i * 4, client.bottom - 2},
        0xA0A0A0);
  platform::EndPaint(m_hWnd, &paint);
}

}  // namespace windowlab
