/*
 * Holds a report-style list entirely in the control: columns, rows of texts with an image index
 * and a data value, and a single selected row index (-1 for none). Every change to the contents
 * goes through Changed, which repaints and, when the on-screen widget exists, rebuilds it and
 * shows the selection again. Selection changes from code and from the widget (UserSelected) all
 * pass through SetItemState, which sends WM_NOTIFY LVN_ITEMCHANGED to the parent. Without a
 * widget, the control paints itself and moves the selection with the Up and Down keys.
 */
#include "platform/controls/ListCtrl.h"

#include <algorithm>

#include "platform/controls/ControlLook.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/Font.h"
#include "platform/draw/ImageList.h"
#include "platform/draw/Shapes.h"
#include "platform/draw/Text.h"
#include "platform/window/Messaging.h"
#include "platform/window/Painting.h"
#include "platform/window/Window.h"
#include "platform/window/WindowState.h"

namespace platform {

CListCtrl::CListCtrl() = default;

CListCtrl::~CListCtrl() {
  DestroyWindow();
  native_.reset();
}

INativeList* CListCtrl::Native() {
  if (!native_ && m_hWnd) {
    native_ = CreateNativeList(this);
    // A widget made late starts from the stored rows and selection.
    if (native_) {
      native_->Rebuild();
      native_->ShowSelection(selected_);
    }
  }
  return native_.get();
}

void CListCtrl::Changed() {
  InvalidateRect(m_hWnd, nullptr, false);
  if (native_) {
    native_->Rebuild();
    native_->ShowSelection(selected_);
  }
}

ImageList* CListCtrl::SetImageList(ImageList* images, int) {
  ImageList* previous = images_;
  images_ = images;
  Changed();
  return previous;
}

int CListCtrl::InsertColumn(int index, const std::string& heading, int format, int width) {
  // An index out of range appends the column, and a negative width becomes 100.
  if (index < 0 || index > GetColumnCount()) index = GetColumnCount();
  columns_.insert(columns_.begin() + index, Column{heading, format, width < 0 ? 100 : width});
  for (Row& row : rows_) {
    // Only rows that already hold a text at this position get an empty cell inserted, so their
    // later texts keep their columns; shorter rows are left as they are.
    if (static_cast<int>(row.texts.size()) > index) row.texts.insert(row.texts.begin() + index, std::string());
  }
  Changed();
  return index;
}

int CListCtrl::InsertItem(int index, const std::string& text, int image) {
  if (index < 0 || index > GetItemCount()) index = GetItemCount();
  Row row;
  // Each row has at least one text, for the item itself, even when there are no columns.
  row.texts.assign(std::max<size_t>(1, columns_.size()), std::string());
  row.texts[0] = text;
  row.image = image;
  rows_.insert(rows_.begin() + index, std::move(row));
  // The selection follows its row: with row 2 selected, inserting at 1 makes it 3. With no
  // selection (-1), nothing changes.
  if (selected_ >= index) ++selected_;
  Changed();
  return index;
}

bool CListCtrl::SetItemText(int item, int subItem, const std::string& text) {
  // A sub-item past the stored texts is accepted while it is below the column count (or is 0 with
  // no columns), and the row's texts grow to reach it.
  if (item < 0 || item >= GetItemCount() || subItem < 0 || subItem >= std::max(1, GetColumnCount())) return false;
  Row& row = rows_[static_cast<size_t>(item)];
  if (static_cast<int>(row.texts.size()) <= subItem) row.texts.resize(static_cast<size_t>(subItem) + 1);
  row.texts[static_cast<size_t>(subItem)] = text;
  Changed();
  return true;
}

std::string CListCtrl::GetItemText(int item, int subItem) const {
  if (item < 0 || item >= GetItemCount()) return {};
  const Row& row = rows_[static_cast<size_t>(item)];
  return subItem >= 0 && subItem < static_cast<int>(row.texts.size()) ? row.texts[static_cast<size_t>(subItem)]
                                                                      : std::string();
}

bool CListCtrl::SetItemData(int item, LPARAM data) {
  if (item < 0 || item >= GetItemCount()) return false;
  rows_[static_cast<size_t>(item)].data = data;
  return true;
}

LPARAM CListCtrl::GetItemData(int item) const {
  return item >= 0 && item < GetItemCount() ? rows_[static_cast<size_t>(item)].data : 0;
}

int CListCtrl::GetItemImage(int item) const {
  return item >= 0 && item < GetItemCount() ? rows_[static_cast<size_t>(item)].image : -1;
}

bool CListCtrl::DeleteItem(int item) {
  if (item < 0 || item >= GetItemCount()) return false;
  rows_.erase(rows_.begin() + item);
  // Deleting, inserting and clearing move or drop the selection without sending LVN_ITEMCHANGED.
  if (selected_ == item) selected_ = -1;
  if (selected_ > item) --selected_;
  Changed();
  return true;
}

bool CListCtrl::DeleteAllItems() {
  rows_.clear();
  selected_ = -1;
  Changed();
  return true;
}

int CListCtrl::GetNextItem(int start, int flags) const {
  if (!(flags & LVNI_SELECTED)) return start + 1 < GetItemCount() ? start + 1 : -1;
  // Only one row can be selected, so with LVNI_SELECTED a search from -1 finds it, and any search
  // from it or beyond gives -1.
  return selected_ > start ? selected_ : -1;
}

bool CListCtrl::SetItemState(int item, UINT state, UINT mask) {
  if (item < 0 || item >= GetItemCount() || !(mask & LVIS_SELECTED)) return false;
  const int previous = selected_;
  // Only the selected bit counts. Clearing it on a row that is not selected keeps the current
  // selection.
  selected_ = (state & LVIS_SELECTED) ? item : (selected_ == item ? -1 : selected_);
  if (previous != selected_) {
    // The old row is reported as losing the selection before the new one is reported as gaining
    // it.
    if (previous >= 0) Notify(LVN_ITEMCHANGED, previous, 0, LVIS_SELECTED);
    if (selected_ >= 0) Notify(LVN_ITEMCHANGED, selected_, LVIS_SELECTED, 0);
  }
  if (native_) native_->ShowSelection(selected_);
  InvalidateRect(m_hWnd, nullptr, false);
  return true;
}

bool CListCtrl::EnsureVisible(int item) {
  if (item < 0 || item >= GetItemCount()) return false;
  if (native_) native_->EnsureVisible(item);
  return true;
}

void CListCtrl::UserSelected(int item) {
  if (item == selected_) return;
  // A negative item clears the selection.
  if (item < 0) {
    if (selected_ >= 0) SetItemState(selected_, 0, LVIS_SELECTED);
  } else {
    SetItemState(item, LVIS_SELECTED, LVIS_SELECTED);
  }
}

void CListCtrl::UserActivated(int item) { Notify(NM_DBLCLK, item, 0, 0); }

void CListCtrl::Notify(UINT code, int item, UINT newState, UINT oldState) {
  NMLISTVIEW record;
  record.hdr.hwndFrom = m_hWnd;
  record.hdr.idFrom = static_cast<UINT_PTR>(GetWindowLong(m_hWnd, GWL_ID));
  record.hdr.code = code;
  record.iItem = item;
  record.uNewState = newState;
  record.uOldState = oldState;
  record.uChanged = code == LVN_ITEMCHANGED ? LVIF_STATE : 0;
  // For item -1 the data is 0.
  record.lParam = GetItemData(item);
  platform::SendMessage(platform::GetParent(m_hWnd), WM_NOTIFY, record.hdr.idFrom, reinterpret_cast<LPARAM>(&record));
}

LRESULT CListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_KEYDOWN:
      // Only without a widget: with no selection, either key selects row 0, and a step past either
      // end is ignored. The key is consumed in every case.
      if (!Native() && (wParam == VK_DOWN || wParam == VK_UP) && GetItemCount() > 0) {
        int next = selected_ < 0 ? 0 : selected_ + (wParam == VK_DOWN ? 1 : -1);
        if (next >= 0 && next < GetItemCount()) UserSelected(next);
      }
      return 0;
    default:
      break;
  }
  LRESULT result = 0;
  if (HandlePlaceholderMessage(message, wParam, lParam, &result)) return result;
  return CWnd::WindowProc(message, wParam, lParam);
}

void CListCtrl::PaintWithoutWidget(HDC dc, const RECT& client) {
  look::PaintField(dc, client, true);
  HFONT old = SelectObject(dc, GetStockDefaultFont());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, look::kText);
  const int header = 22;
  // Each row is the image height plus 4 pixels when there is an image list, else 20, under a
  // 22-pixel header line. Drawing stops at the first row that starts below the client area.
  const int row_height = images_ ? images_->ImageHeight() + 4 : 20;
  int x = 1;
  for (const Column& column : columns_) {
    RECT cell{x + 4, 1, x + column.width - 4, header};
    DrawText(dc, column.heading, &cell, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    x += column.width;
  }
  FillSolidRect(dc, RECT{1, header, client.right - 1, header + 1}, look::kBorder);
  int y = header + 1;
  for (size_t r = 0; r < rows_.size() && y < client.bottom; ++r, y += row_height) {
    if (static_cast<int>(r) == selected_) {
      FillSolidRect(dc, RECT{1, y, client.right - 1, y + row_height}, look::kFacePressed);
    }
    x = 1;
    for (size_t c = 0; c < columns_.size(); ++c) {
      int left = x + 4;
      // Only the first column shows the image, and its text starts after the image width plus 4.
      if (c == 0 && images_ && rows_[r].image >= 0) {
        images_->Draw(rows_[r].image, dc, left, y + 2);
        left += images_->ImageWidth() + 4;
      }
      RECT cell{left, y, x + columns_[c].width - 4, y + row_height};
      DrawText(dc, c < rows_[r].texts.size() ? rows_[r].texts[c] : std::string(), &cell,
               DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
      x += columns_[c].width;
    }
    if (extendedStyle_ & LVS_EX_GRIDLINES) {
      FillSolidRect(dc, RECT{1, y + row_height - 1, client.right - 1, y + row_height}, look::kTrack);
    }
  }
  SelectObject(dc, old);
}

}  // namespace platform
