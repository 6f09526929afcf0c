/*
 * A skin-view host window that logs what a skin does and replays scripted mouse input. WindowProc
 * and OnElementEvent write one flushed line per command, system command and element event. Play
 * turns each ScriptStep into a sent mouse message, tracking the button state across steps, and
 * then drains posted messages so their effects land before the next step. WriteWindowPng renders a
 * window tree into an offscreen bitmap, blanks pixels outside a top-level window's shape, and
 * saves it with cairo. When act_ is false, system commands are only logged and closing the window
 * posts no quit.
 */
#include "tools/skin-view/SkinViewWindow.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>

#include "platform/controls/PrintWindow.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/DrawObjects.h"
#include "platform/draw/Region.h"
#include "platform/window/Messaging.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"
#include "platform/window/WindowState.h"
#include "skin/Drawable.h"
#include "skin/elements/WindowElement.h"

namespace skinview {

const char* EventName(int type) {
  static const char* const kNames[] = {"none",    "mousedown", "mouseup", "mousemove", "enter",    "leave",
                                       "hover",   "dragbegin", "dragend", "drag",      "click",    "dblclick"};
  // Types outside the table's twelve names, such as 12 or -1, print as "unknown".
  return type >= 0 && type < static_cast<int>(std::size(kNames)) ? kNames[type] : "unknown";
}

SkinViewWindow::~SkinViewWindow() { DestroyWindow(); }

void SkinViewWindow::Line(const std::string& text) {
  std::fprintf(out_, "%s\n", text.c_str());
  // Flushing after each line lets a reader of out_ see every event as it happens.
  std::fflush(out_);
}

LRESULT SkinViewWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    Line("command " + std::to_string(LOWORD(wParam)));
    return 0;
  }
  if (message == WM_SYSCOMMAND) {
    Line("syscommand " + std::to_string(LOWORD(wParam)));
    // Without act_ the system command is logged and swallowed, so the skin's request does not
    // change the window.
    if (!act_) return 0;
  }
  return HostWindow::WindowProc(message, wParam, lParam);
}

void SkinViewWindow::OnElementEvent(int type, const VELL::EventRecord& record) {
  // A target without an id is logged as "-", as in "event click -".
  const std::string id = record.target != nullptr && !record.target->Id().empty() ? record.target->Id() : "-";
  Line(std::string("event ") + EventName(type) + " " + id);
}

void SkinViewWindow::OnNcDestroy() {
  HostWindow::OnNcDestroy();
  // On the screen, closing the window ends the program.
  if (act_) platform::PostQuitMessage(0);
}

void SkinViewWindow::Resize(int width, int height) {
  platform::SetWindowPos(m_hWnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Draining posted messages lets what the resize posted run before the next step.
  HandlePostedMessages();
}

void SkinViewWindow::Play(const ScriptStep& step) {
  const LPARAM point = MAKELPARAM(step.x, step.y);
  switch (step.kind) {
    case StepKind::kMove:
      // Move and hover carry MK_LBUTTON while a down or dblclick has not yet been followed by up,
      // so a move between them is reported as a drag.
      SendMessage(WM_MOUSEMOVE, button_down_ ? MK_LBUTTON : 0, point);
      break;
    case StepKind::kDown:
      button_down_ = true;
      SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, point);
      break;
    case StepKind::kUp:
      button_down_ = false;
      SendMessage(WM_LBUTTONUP, 0, point);
      break;
    // A double click leaves the button marked down, so the script must follow it with up.
    case StepKind::kDoubleClick:
      button_down_ = true;
      SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, point);
      break;
    case StepKind::kHover:
      SendMessage(WM_MOUSEHOVER, button_down_ ? MK_LBUTTON : 0, point);
      break;
    case StepKind::kLeave:
      SendMessage(WM_MOUSELEAVE);
      break;
    case StepKind::kResize:
      Resize(step.x, step.y);
      break;
  }
  HandlePostedMessages();
}

void HandlePostedMessages() {
  platform::MSG msg;
  // On WM_QUIT the quit is posted again and draining stops, so the outer message loop still sees
  // it.
  while (platform::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      platform::PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    platform::DispatchMessage(msg);
  }
}

namespace {

// Clears the pixels outside the window's shape, as the screen leaves them out.
void CutToRegion(platform::HRGN region, unsigned char* bits, int stride, int width, int height) {
  // Every pixel covered by the region's rectangles, clipped to the bitmap, is marked; each
  // unmarked pixel then has all four bytes zeroed, which is fully transparent in ARGB32.
  std::vector<bool> inside(static_cast<size_t>(width) * height, false);
  for (const platform::RECT& r : platform::GetRegionRects(region))
    for (int y = std::max(0, static_cast<int>(r.top)); y < std::min(height, static_cast<int>(r.bottom)); ++y)
      for (int x = std::max(0, static_cast<int>(r.left)); x < std::min(width, static_cast<int>(r.right)); ++x)
        inside[static_cast<size_t>(y) * width + x] = true;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (!inside[static_cast<size_t>(y) * width + x]) std::memset(bits + y * stride + x * 4, 0, 4);
}

}  // namespace

bool WriteWindowPng(HWND window, const char* path, std::string* error) {
  using namespace platform;
  RECT client;
  GetClientRect(window, &client);
  const int width = client.right - client.left, height = client.bottom - client.top;
  if (width <= 0 || height <= 0) {
    *error = "the window has no size";
    return false;
  }
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
  HBITMAP old = SelectObject(dc, bitmap);
  PrintWindowTree(window, dc);
  FlushBitmap(bitmap);
  int stride = 0;
  unsigned char* bits = GetBitmapBits(bitmap, &stride);
  auto* host = dynamic_cast<VELL::HostWindow*>(platform::CWnd::FromHandlePermanent(window));
  VELL::WindowElement* element = host != nullptr ? host->GetWindowElement() : nullptr;
  // Only a top-level window is cut to its shape; a child window is saved as its full client
  // rectangle.
  if (element != nullptr && element->Region() != nullptr && platform::GetParent(window) == nullptr)
    CutToRegion(element->Region(), bits, stride, width, height);
  // cairo draws straight from the bitmap's memory with its stride, so the surface is destroyed
  // before the bitmap is deselected and deleted.
  cairo_surface_t* surface = cairo_image_surface_create_for_data(bits, CAIRO_FORMAT_ARGB32, width, height, stride);
  const cairo_status_t status = cairo_surface_write_to_png(surface, path);
  cairo_surface_destroy(surface);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  // error is set only on failure and holds cairo's text for the status.
  if (status != CAIRO_STATUS_SUCCESS) *error = cairo_status_to_string(status);
  return status == CAIRO_STATUS_SUCCESS;
}

}  // namespace skinview
