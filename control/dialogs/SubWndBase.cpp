#include "control/dialogs/SubWndBase.h"

#include <cstdio>

#include "platform/controls/DialogKeyboard.h"
#include "platform/window/Messaging.h"
#include "platform/window/Painting.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"
#include "skin/Document.h"
#include "skin/elements/TextElement.h"

CSubWndBase::CSubWndBase(IClientViewLink* view, HWND parent, std::string location)
    : VellHostDialog(parent, std::move(location)),
      view_(view),
      normal_colour_(parent != nullptr ? kNormalColour : kNormalColourWithoutParent) {}

std::string CSubWndBase::StatusStyle(platform::COLORREF colour) {
  char text[32];
  std::snprintf(text, sizeof text, "font-color:#%02X%02X%02X", platform::GetRValue(colour),
                platform::GetGValue(colour), platform::GetBValue(colour));
  return text;
}

void CSubWndBase::SetStatus(const std::string& text, platform::COLORREF colour) {
  VELL::Document* document = GetDocument();
  if (document == nullptr) return;
  auto* status = dynamic_cast<VELL::TextElement*>(document->FindById("Status"));
  if (status == nullptr) return;
  status->SetText(text);
  status->SetStyle(StatusStyle(colour));
  status->Measure();
  status->RelayoutParent();
  status_colour_ = colour;
  if (IsWindow()) platform::InvalidateRect(m_hWnd, nullptr, false);
}

std::string CSubWndBase::StatusText() const {
  VELL::Document* document = GetDocument();
  if (document == nullptr) return std::string();
  auto* status = dynamic_cast<VELL::TextElement*>(document->FindById("Status"));
  return status != nullptr ? status->Text() : std::string();
}

HWND CSubWndBase::NextInRing(HWND focused) const {
  if (focus_ring_.empty()) return nullptr;
  for (size_t i = 0; i < focus_ring_.size(); ++i) {
    if (focus_ring_[i] == focused) return focus_ring_[(i + 1) % focus_ring_.size()];
  }
  return focus_ring_.front();
}

void CSubWndBase::OnFocusStep(HWND) {}

LRESULT CSubWndBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return VellHostDialog::WindowProc(message, wParam, lParam);
}
