/*
 * Keeps the text of an edit box in the window itself and hands it to an on-screen widget once one
 * can be made. Native() creates that widget lazily and seeds it with the stored text. From then
 * on, insertions and focus go to the widget, which calls back FitInsertion and NotifyParent, and
 * each EN_CHANGE copies the widget's text back into text_ and the window text. Without a widget,
 * WM_CHAR edits text_ directly and PaintWithoutWidget draws it.
 */
#include "platform/controls/Edit.h"

#include "platform/controls/ControlLook.h"
#include "platform/controls/TextLimit.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/Font.h"
#include "platform/draw/Shapes.h"
#include "platform/draw/Text.h"
#include "platform/window/Messaging.h"
#include "platform/window/Painting.h"
#include "platform/window/Window.h"
#include "platform/window/WindowState.h"

namespace platform {
namespace {

// Removes the last UTF-8 character of a text.
void DropLastCharacter(std::string* text) {
  // Pops continuation bytes (10xxxxxx) until a lead byte has gone too: for "é" (C3 A9), A9 is
  // popped, then C3, and the loop stops.
  while (!text->empty()) {
    unsigned char last = static_cast<unsigned char>(text->back());
    text->pop_back();
    if ((last & 0xC0) != 0x80) break;
  }
}

// Encodes a code point as one to four UTF-8 bytes: 0xE9 gives 0xC0|(0xE9>>6) = C3 and
// 0x80|(0xE9&0x3F) = A9.
std::string Utf8Of(unsigned code) {
  std::string out;
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
  return out;
}

}  // namespace

CEdit::CEdit() = default;

CEdit::~CEdit() {
  DestroyWindow();
  native_.reset();
}

DWORD CEdit::Style() const { return static_cast<DWORD>(GetWindowLong(m_hWnd, GWL_STYLE)); }

INativeEdit* CEdit::Native() {
  // When no widget can be made (null), creation is tried again on each later call.
  if (!native_ && m_hWnd) {
    native_ = CreateNativeEdit(this);
    if (native_) native_->SetText(text_);
  }
  return native_.get();
}

std::string CEdit::FitInsertion(const std::string& kept, const std::string& insertion) {
  std::string fitted = FitToByteLimit(kept, insertion, limit_);
  // Any shortening of the insertion, down to nothing included, tells the parent that the limit was
  // reached.
  if (fitted.size() < insertion.size()) NotifyParent(EN_MAXTEXT);
  return fitted;
}

void CEdit::NotifyParent(UINT code) {
  if (code == EN_CHANGE) {
    // The window's own text follows what the widget shows.
    if (native_) text_ = native_->Text();
    // Goes straight to DefWindowProc rather than sending WM_SETTEXT, because the WM_SETTEXT case
    // here would push the text back into the widget.
    platform::DefWindowProc(m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text_.c_str()));
  }
  const auto id = static_cast<int>(GetWindowLong(m_hWnd, GWL_ID));
  platform::SendMessage(platform::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(id, code),
                        reinterpret_cast<LPARAM>(m_hWnd));
}

std::string CEdit::CurrentText() const { return native_ ? native_->Text() : text_; }

void CEdit::Insert(const std::string& text) {
  if (native_) {
    native_->ReplaceSelection(text);  // the widget applies the limit and reports the change
    return;
  }
  // Without a widget, the insertion is always appended at the end of text_. An insertion cut to
  // nothing changes nothing and sends no EN_CHANGE.
  std::string fitted = FitInsertion(text_, text);
  if (fitted.empty()) return;
  text_ += fitted;
  NotifyParent(EN_CHANGE);
}

LRESULT CEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT: {
      text_ = lParam ? reinterpret_cast<const char*>(lParam) : "";
      LRESULT result = platform::DefWindowProc(m_hWnd, message, wParam, lParam);
      if (Native()) {
        // NOTE: a copy: the widget reports each step of the replacement
        // (the old text removed, then the new one inserted) and each report
        // rewrites text_, which would empty the text being inserted.
        const std::string text = text_;
        native_->SetText(text);
      }
      InvalidateRect(m_hWnd, nullptr, false);
      return result;
    }
    case WM_CHAR:
      // Typing reaches this window only where no widget stands on it.
      if (Native() || (Style() & ES_READONLY)) return 0;
      // Backspace drops one whole UTF-8 character. Other characters below 0x20 are ignored, and
      // Enter becomes "\n" only in a multi-line box.
      if (wParam == 0x08) {
        if (!text_.empty()) {
          DropLastCharacter(&text_);
          NotifyParent(EN_CHANGE);
        }
      } else if (wParam >= 0x20 || (wParam == '\r' && (Style() & ES_MULTILINE))) {
        Insert(wParam == '\r' ? std::string("\n") : Utf8Of(static_cast<unsigned>(wParam)));
      }
      InvalidateRect(m_hWnd, nullptr, false);
      return 0;
    case EM_REPLACESEL:
      // Makes the widget first when it can be made, so the insertion goes through it and replaces
      // its selection.
      Native();
      Insert(lParam ? reinterpret_cast<const char*>(lParam) : "");
      InvalidateRect(m_hWnd, nullptr, false);
      return 0;
    case EM_LIMITTEXT:
      limit_ = static_cast<size_t>(wParam);
      return 0;
    case EM_GETLIMITTEXT:
      return static_cast<LRESULT>(limit_);
    case WM_SETFOCUS:
      if (Native()) native_->Focus();
      NotifyParent(EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      if (Native()) ReleaseNativeWidgetFocus(m_hWnd);
      NotifyParent(EN_KILLFOCUS);
      return 0;
    case WM_GETDLGCODE:
      // An edit box always takes characters, so a bare mnemonic letter never presses a button
      // while the box has the focus. ES_WANTRETURN adds DLGC_WANTALLKEYS, which leaves Tab, Enter
      // and Esc to the box.
      return DLGC_WANTCHARS | DLGC_WANTARROWS | ((Style() & ES_WANTRETURN) ? DLGC_WANTALLKEYS : 0);
    default:
      break;
  }
  LRESULT result = 0;
  if (HandlePlaceholderMessage(message, wParam, lParam, &result)) return result;
  return CWnd::WindowProc(message, wParam, lParam);
}

void CEdit::PaintWithoutWidget(HDC dc, const RECT& client) {
  const bool enabled = IsWindowEnabled(m_hWnd);
  look::PaintField(dc, client, enabled);
  std::string shown = text_;
  if (Style() & ES_PASSWORD) {
    shown.clear();
    for (size_t i = 0; i < text_.size(); ++i) {
      // One dot per UTF-8 lead byte, so each character shows as one dot whatever its length in
      // bytes.
      if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) shown += "\xE2\x97\x8F";  // ●
    }
  }
  HFONT old = SelectObject(dc, GetStockDefaultFont());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, enabled ? look::kText : look::kDisabledText);
  RECT inner{client.left + 4, client.top + 2, client.right - 4, client.bottom - 2};
  DrawText(dc, shown, &inner,
           DT_NOPREFIX | ((Style() & ES_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER));
  SelectObject(dc, old);
}

}  // namespace platform
