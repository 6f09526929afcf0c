#include "control/windows/BaseSubWnd.h"

#include <algorithm>
#include <cstdio>

#include "control/windows/WindowIcons.h"
#include "platform/draw/DrawObjects.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"
#include "platform/window/WindowState.h"
#include "skin/elements/TextElement.h"

CBaseSubWnd::CBaseSubWnd(IClientView* view, HWND parent, std::string location)
    : VellHostDialog(parent, std::move(location)),
      view_(view),
      normal_colour_(parent != nullptr ? kNormalColour : kNormalColourAlone) {}

CBaseSubWnd::~CBaseSubWnd() {
  DestroyWindow();
  ReleaseIcons();
}

std::string CBaseSubWnd::StatusStyle(platform::COLORREF colour) {
  char text[32];
  std::snprintf(text, sizeof text, "font-color:#%02X%02X%02X", platform::GetRValue(colour),
                platform::GetGValue(colour), platform::GetBValue(colour));
  return text;
}

void CBaseSubWnd::SetStatus(const std::string& text, platform::COLORREF colour) {
  VELL::Document* document = GetDocument();
  if (document == nullptr) return;
  auto* status = dynamic_cast<VELL::Drawable*>(document->FindById(kStatusId));
  if (status == nullptr) return;
  // The old extent is repainted too: a shorter text leaves it bare.
  status->Invalidate();
  status->SetStyle(StatusStyle(colour));
  if (auto* label = dynamic_cast<VELL::TextElement*>(status)) {
    // Set after the style, so that an auto-sized line is measured in its font.
    label->SetText(text);
  }
  status->RelayoutParent();
  status->Invalidate();
}

DWORD CBaseSubWnd::CreationStyle() const {
  // NOTE: not created visible: the modal loop shows the window once it is
  // centred, so that it never flashes at the corner of the screen.
  return WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU;
}

int CBaseSubWnd::OnCreate(platform::CREATESTRUCT* create) {
  const int result = VellHostDialog::OnCreate(create);
  if (result != 0) return result;
  ReleaseIcons();
  large_icon_ = window_icons::LoadIconPicture(window_icons::kLargeIcon);
  small_icon_ = window_icons::LoadIconPicture(window_icons::kSmallIcon);
  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(large_icon_));
  SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small_icon_));
  return 0;
}

void CBaseSubWnd::OnDestroy() {
  // The window does not own its icons: it lets go of them before they are freed.
  SendMessage(WM_SETICON, ICON_BIG, 0);
  SendMessage(WM_SETICON, ICON_SMALL, 0);
  VellHostDialog::OnDestroy();
}

void CBaseSubWnd::ReleaseIcons() {
  if (large_icon_ != nullptr) platform::DeleteObject(large_icon_);
  if (small_icon_ != nullptr) platform::DeleteObject(small_icon_);
  large_icon_ = small_icon_ = nullptr;
}

bool CBaseSubWnd::PreTranslateMessage(platform::MSG& msg) {
  if (msg.message == WM_KEYDOWN && IsWindow() && platform::IsChildOrSelf(m_hWnd, msg.hwnd)) {
    if (msg.wParam == VK_TAB) {
      FocusNext();
      return true;
    }
    if (msg.wParam == VK_RETURN) {
      // Even a multi-line edit box does not see Enter.
      OnAccept();
      return true;
    }
  }
  return VellHostDialog::PreTranslateMessage(msg);
}

void CBaseSubWnd::FocusNext() {
  if (focus_ring_.empty()) return;
  const HWND focused = platform::GetFocus();
  auto at = std::find(focus_ring_.begin(), focus_ring_.end(), focused);
  HWND next = focus_ring_.front();
  if (at != focus_ring_.end() && std::next(at) != focus_ring_.end()) next = *std::next(at);
  platform::SetFocus(m_hWnd);
  if (platform::IsWindow(next)) platform::SetFocus(next);
}
