/*
 * Keeps a drop-down list's entries and selection in entries_ and selected_ and answers the CB_*
 * messages from them, so the typed methods that send those messages and the ones that read
 * entries_ directly see one model. Each change calls Refresh, which repaints and hands the texts
 * and the selection to the native widget when one exists. Native makes the widget lazily once a
 * window exists. The widget reports user choices back through UserSelected, which is the only path
 * here that notifies the parent.
 */
#include "platform/controls/ComboBox.h"

#include <algorithm>

#include "platform/controls/ControlLook.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/Font.h"
#include "platform/draw/Shapes.h"
#include "platform/draw/Text.h"
#include "platform/window/Messaging.h"
#include "platform/window/Painting.h"
#include "platform/window/Window.h"
#include "platform/window/WindowState.h"

namespace platform {

CComboBox::CComboBox() = default;

CComboBox::~CComboBox() {
  DestroyWindow();
  native_.reset();
}

int CComboBox::AddString(const std::string& text) {
  return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
}
int CComboBox::InsertString(int index, const std::string& text) {
  return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str())));
}
int CComboBox::DeleteString(int index) { return static_cast<int>(SendMessage(CB_DELETESTRING, static_cast<WPARAM>(index))); }
void CComboBox::ResetContent() { SendMessage(CB_RESETCONTENT); }
int CComboBox::SetCurSel(int index) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index))); }
std::string CComboBox::GetLBText(int index) const {
  // Out-of-range indices, including -1 for no selection, give an empty string rather than an
  // error.
  return index >= 0 && index < GetCount() ? entries_[static_cast<size_t>(index)].text : std::string();
}
UINT_PTR CComboBox::GetItemData(int index) const {
  return index >= 0 && index < GetCount() ? entries_[static_cast<size_t>(index)].data : 0;
}
int CComboBox::SetItemData(int index, UINT_PTR data) {
  return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}
int CComboBox::FindStringExact(int start, const std::string& text) const {
  // The search starts after start, so -1 searches from the first entry. It does not wrap around
  // and gives CB_ERR when nothing matches.
  for (int i = std::max(0, start + 1); i < GetCount(); ++i) {
    if (entries_[static_cast<size_t>(i)].text == text) return i;
  }
  return static_cast<int>(CB_ERR);
}

INativeCombo* CComboBox::Native() {
  // If creation yields nothing, the next call tries again. A new widget is filled at once with the
  // current entries and selection.
  if (!native_ && m_hWnd) {
    native_ = CreateNativeCombo(this);
    if (native_) Refresh();
  }
  return native_.get();
}

void CComboBox::Refresh() {
  // The invalidation always runs first, so the widgetless painting also shows the change.
  InvalidateRect(m_hWnd, nullptr, false);
  if (!native_) return;
  std::vector<std::string> texts;
  texts.reserve(entries_.size());
  for (const Entry& entry : entries_) texts.push_back(entry.text);
  native_->Refresh(texts, selected_);
}

void CComboBox::UserSelected(int index) {
  // Repeating the current choice sends nothing; -1 is accepted and clears the selection.
  if (index == selected_ || index < -1 || index >= GetCount()) return;
  selected_ = index;
  const auto id = static_cast<int>(GetWindowLong(m_hWnd, GWL_ID));
  platform::SendMessage(platform::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(m_hWnd));
}

LRESULT CComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const int index = static_cast<int>(wParam);
  const bool valid = index >= 0 && index < GetCount();
  switch (message) {
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
      Entry entry{lParam ? reinterpret_cast<const char*>(lParam) : "", 0};
      // CB_ADDSTRING always appends. An insert at a negative index or past the end also appends,
      // and an index equal to the count is the end as well.
      size_t at = message == CB_ADDSTRING || index < 0 || index > GetCount() ? entries_.size()
                                                                              : static_cast<size_t>(index);
      entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), entry);
      // The selected entry keeps its identity: with selected_ 2 and an insert at 1, selected_
      // becomes 3.
      if (selected_ >= static_cast<int>(at)) ++selected_;
      Refresh();
      return static_cast<LRESULT>(at);
    }
    case CB_DELETESTRING:
      if (!valid) return CB_ERR;
      entries_.erase(entries_.begin() + index);
      // Deleting the selected entry clears the selection, and deleting one before it shifts it
      // down: with selected_ 3, deleting 1 makes it 2. The result is the number of entries left.
      if (selected_ == index) selected_ = -1;
      if (selected_ > index) --selected_;
      Refresh();
      return GetCount();
    case CB_RESETCONTENT:
      entries_.clear();
      selected_ = -1;
      Refresh();
      return 0;
    case CB_GETCOUNT:
      return GetCount();
    case CB_GETCURSEL:
      return selected_;
    case CB_SETCURSEL:
      // An out-of-range index, -1 included, clears the selection and answers CB_ERR.
      selected_ = valid ? index : -1;
      Refresh();
      return valid ? index : CB_ERR;
    case CB_GETLBTEXTLEN:
      // The length is the byte count of the stored string.
      return valid ? static_cast<LRESULT>(entries_[static_cast<size_t>(index)].text.size()) : CB_ERR;
    case CB_GETITEMDATA:
      return valid ? static_cast<LRESULT>(entries_[static_cast<size_t>(index)].data) : CB_ERR;
    case CB_SETITEMDATA:
      if (!valid) return CB_ERR;
      entries_[static_cast<size_t>(index)].data = static_cast<UINT_PTR>(lParam);
      return 0;
    case CB_FINDSTRINGEXACT:
      return FindStringExact(index, lParam ? reinterpret_cast<const char*>(lParam) : "");
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_KEYDOWN:
      // Without a widget the arrow keys move the selection, as in the closed list.
      if (!Native() && (wParam == VK_DOWN || wParam == VK_UP) && GetCount() > 0) {
        // Steps stop at the ends. From no selection (-1), Down picks the first entry and Up does
        // nothing.
        int next = selected_ + (wParam == VK_DOWN ? 1 : -1);
        if (next >= 0 && next < GetCount()) {
          UserSelected(next);
          Refresh();
        }
      }
      return 0;
    default:
      break;
  }
  LRESULT result = 0;
  if (HandlePlaceholderMessage(message, wParam, lParam, &result)) return result;
  return CWnd::WindowProc(message, wParam, lParam);
}

void CComboBox::PaintWithoutWidget(HDC dc, const RECT& client) {
  look::PaintField(dc, client, true);
  HFONT old = SelectObject(dc, GetStockDefaultFont());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, look::kText);
  RECT inner{client.left + 4, client.top, client.right - 18, client.bottom};
  DrawText(dc, GetLBText(selected_), &inner, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
  RECT arrow{client.right - 16, client.top, client.right - 4, client.bottom};
  DrawText(dc, "\xE2\x96\xBE", &arrow, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | DT_CENTER);  // ▾
  SelectObject(dc, old);
}

}  // namespace platform
