// The window element stands for its host window: its rectangle, state and
// caption are the host's. Without a live host window (documents read by
// tests and tools) it keeps them itself, and the tree lays out the same.
#include "platform/controls/ControlMessages.h"
#include "platform/draw/DrawObjects.h"
#include "platform/window/Messaging.h"
#include "platform/window/Painting.h"
#include "platform/window/Window.h"
#include "platform/window/WindowState.h"
#include "skin/FontHandle.h"
#include "skin/HostHandle.h"
#include "skin/elements/WindowElement.h"

namespace VELL {

void WindowElement::FontDeleter::operator()(platform::FontObject* font) const { platform::DeleteObject(font); }

bool WindowElement::Initialize() {
  BuildShape();
  host_font_.reset(CreateFontOf(font_, ScreenPixelsPerInch()));
  // The size the children were written for; moving the host window below
  // must not count as a resize of the tree.
  laid_out_width_ = rect_.Width();
  laid_out_height_ = rect_.Height();
  if (HWND host = LiveWindow(m_hHostWnd)) {
    platform::SendMessage(host, platform::WM_SETFONT, reinterpret_cast<WPARAM>(host_font_.get()), 0);
    platform::SetWindowPos(host, nullptr, rect_.left, rect_.top, rect_.Width(), rect_.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return Container::Initialize();
}

void WindowElement::SetRect(const Rect& rect) {
  Container::SetRect(rect);
  if (HWND host = LiveWindow(m_hHostWnd)) {
    platform::SetWindowPos(host, nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The host's size message normally resizes the tree already; this catches
  // hosts that do not, and windowless use.
  const Rect now = GetRect();
  SizeChanged(now.Width(), now.Height());
}

Rect WindowElement::GetRect() const {
  platform::RECT screen;
  if (HWND host = LiveWindow(m_hHostWnd); host != nullptr && platform::GetWindowRect(host, &screen))
    return Rect{screen.left, screen.top, screen.right, screen.bottom};
  return rect_;
}

void WindowElement::SetEnable(bool enable) {
  if (HWND host = LiveWindow(m_hHostWnd)) platform::EnableWindow(host, enable);
  Container::SetEnable(enable);
}

void WindowElement::SetVisible(bool visible) {
  if (HWND host = LiveWindow(m_hHostWnd)) platform::ShowWindow(host, visible ? SW_SHOW : SW_HIDE);
  Container::SetVisible(visible);
}

bool WindowElement::IsEnabled() const {
  if (HWND host = LiveWindow(m_hHostWnd)) return platform::IsWindowEnabled(host);
  return enable_;
}

bool WindowElement::IsVisible() const {
  if (HWND host = LiveWindow(m_hHostWnd)) return (platform::GetWindowLong(host, GWL_STYLE) & WS_VISIBLE) != 0;
  return visible_;
}

void WindowElement::Invalidate() {
  if (HWND host = LiveWindow(m_hHostWnd)) platform::InvalidateRect(host, nullptr, false);
}

void WindowElement::Resize(int dW, int dH) {
  laid_out_width_ = WrapAdd(laid_out_width_, dW);
  laid_out_height_ = WrapAdd(laid_out_height_, dH);
  if (LiveWindow(m_hHostWnd) == nullptr) {
    // Without a host the element's own rectangle is the window's.
    rect_.right = WrapAdd(rect_.left, laid_out_width_);
    rect_.bottom = WrapAdd(rect_.top, laid_out_height_);
  }
  const Rect now = GetRect();
  UpdateShape(now.Width(), now.Height());
  Container::Resize(dW, dH);
}

void WindowElement::SizeChanged(int width, int height) {
  const int dW = WrapSub(width, laid_out_width_);
  const int dH = WrapSub(height, laid_out_height_);
  if (dW != 0 || dH != 0) Resize(dW, dH);
}

void WindowElement::SetTitle(const std::string& title) {
  title_ = title;
  if (HWND host = LiveWindow(m_hHostWnd)) platform::SetWindowText(host, title);
}

}  // namespace VELL
