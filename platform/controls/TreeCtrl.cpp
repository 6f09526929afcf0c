/*
 * Holds a tree's items in a map keyed by handles made from a counter, with order kept in roots_
 * and each item's children. The screen widget is created lazily by Native() once the window
 * exists, and is then told of each change. Expansion and selection are reported to the parent
 * window through WM_NOTIFY. Items are asked for their children once, on their first expansion.
 */
#include "platform/controls/TreeCtrl.h"

#include <algorithm>

#include "platform/controls/ControlLook.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/Shapes.h"
#include "platform/window/Messaging.h"
#include "platform/window/Painting.h"
#include "platform/window/Window.h"
#include "platform/window/WindowState.h"

namespace platform {

CTreeCtrl::CTreeCtrl() = default;

CTreeCtrl::~CTreeCtrl() {
  DestroyWindow();
  native_.reset();
}

// The widget is made only once a window exists. On creation it is given the whole existing model,
// so a tree filled before it was shown still appears complete.
INativeTree* CTreeCtrl::Native() {
  if (!native_ && m_hWnd) {
    native_ = CreateNativeTree(this);
    if (native_) {
      // Show what exists already, parents before children.
      std::vector<HTREEITEM> pending(roots_.begin(), roots_.end());
      for (size_t i = 0; i < pending.size(); ++i) {
        native_->ItemInserted(pending[i]);
        const Item& item = items_.at(pending[i]);
        // Indices are used because appending to pending while walking it would invalidate
        // iterators. The vector grows into a breadth-first list: roots A and B, where A has child
        // C, give A, B, C. Each parent therefore has a row before its children.
        pending.insert(pending.end(), item.children.begin(), item.children.end());
      }
      // Expansion is replayed only after every row exists, so an expanded item already has its
      // child rows.
      for (HTREEITEM item : pending) {
        if (items_.at(item).expanded) native_->ShowExpanded(item, true);
      }
      native_->ShowSelection(selected_);
    }
  }
  return native_.get();
}

const CTreeCtrl::Item* CTreeCtrl::Find(HTREEITEM item) const {
  auto at = items_.find(item);
  return at == items_.end() ? nullptr : &at->second;
}

CTreeCtrl::Item* CTreeCtrl::Mutable(HTREEITEM item) {
  auto at = items_.find(item);
  return at == items_.end() ? nullptr : &at->second;
}

// The list is not owned. Each item's row is refreshed so that its image is looked up in the new
// list. The previous list is returned.
ImageList* CTreeCtrl::SetImageList(ImageList* images) {
  ImageList* previous = images_;
  images_ = images;
  for (const auto& [handle, item] : items_) {
    if (native_) native_->ItemChanged(handle);
  }
  return previous;
}

// An unknown parent handle gives nullptr. Handles come from a counter that starts at 1 and only
// grows, so a handle is never nullptr (TVI_ROOT) and is never reused.
HTREEITEM CTreeCtrl::InsertItem(const std::string& text, int image, int selectedImage, HTREEITEM parent) {
  Item* owner = parent ? Mutable(parent) : nullptr;
  if (parent && !owner) return nullptr;
  auto handle = reinterpret_cast<HTREEITEM>(nextId_++);
  Item item;
  item.text = text;
  item.image = image;
  item.selectedImage = selectedImage;
  item.parent = parent;
  items_.emplace(handle, std::move(item));
  (owner ? owner->children : roots_).push_back(handle);
  // The widget looks the item up through Find, so it is told only after the item is in items_ and
  // in its parent's children.
  if (native_) native_->ItemInserted(handle);
  InvalidateRect(m_hWnd, nullptr, false);
  return handle;
}

// Children are erased before their parent. A selection inside the subtree is cleared directly,
// with no TVN_SELCHANGED.
void CTreeCtrl::RemoveTree(HTREEITEM handle) {
  Item* item = Mutable(handle);
  if (!item) return;
  for (HTREEITEM child : std::vector<HTREEITEM>(item->children)) RemoveTree(child);
  if (selected_ == handle) selected_ = nullptr;
  items_.erase(handle);
}

bool CTreeCtrl::DeleteItem(HTREEITEM handle) {
  Item* item = Mutable(handle);
  if (!item) return false;
  // The widget is told first, while the item and its descendants are still in items_, because the
  // widget walks them through Find to release their rows.
  if (native_) native_->ItemRemoved(handle);
  auto& siblings = item->parent ? Mutable(item->parent)->children : roots_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), handle), siblings.end());
  RemoveTree(handle);
  InvalidateRect(m_hWnd, nullptr, false);
  return true;
}

void CTreeCtrl::DeleteAllItems() {
  // roots_ is copied because DeleteItem erases from it.
  for (HTREEITEM root : std::vector<HTREEITEM>(roots_)) DeleteItem(root);
}

bool CTreeCtrl::SetItemData(HTREEITEM handle, LPARAM data) {
  Item* item = Mutable(handle);
  if (item) item->data = data;
  return item != nullptr;
}

LPARAM CTreeCtrl::GetItemData(HTREEITEM handle) const {
  const Item* item = Find(handle);
  return item ? item->data : 0;
}

std::string CTreeCtrl::GetItemText(HTREEITEM handle) const {
  const Item* item = Find(handle);
  return item ? item->text : std::string();
}

bool CTreeCtrl::SetItemHasChildren(HTREEITEM handle, bool hasChildren) {
  Item* item = Mutable(handle);
  if (!item) return false;
  item->hasChildren = hasChildren;
  if (native_) native_->ItemChanged(handle);
  return true;
}

bool CTreeCtrl::ItemHasChildren(HTREEITEM handle) const {
  const Item* item = Find(handle);
  // A promised item counts as having children only until it has been asked. Example: hasChildren
  // is true, the first expansion adds nothing, asked is now true, so the result is false.
  return item && (!item->children.empty() || (item->hasChildren && !item->asked));
}

HTREEITEM CTreeCtrl::GetRootItem() const { return roots_.empty() ? nullptr : roots_.front(); }

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM handle) const {
  const Item* item = Find(handle);
  return item && !item->children.empty() ? item->children.front() : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM handle) const {
  const Item* item = Find(handle);
  if (!item) return nullptr;
  const auto& siblings = item->parent ? Find(item->parent)->children : roots_;
  auto at = std::find(siblings.begin(), siblings.end(), handle);
  return at != siblings.end() && at + 1 != siblings.end() ? *(at + 1) : nullptr;
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM handle) const {
  const Item* item = Find(handle);
  return item ? item->parent : nullptr;
}

bool CTreeCtrl::IsExpanded(HTREEITEM handle) const {
  const Item* item = Find(handle);
  return item && item->expanded;
}

// On the first expansion TVN_ITEMEXPANDING is sent synchronously, and the parent's handler may
// insert children before this returns. asked is set before sending, so an expansion from inside
// the handler does not send it again.
void CTreeCtrl::UserExpanding(HTREEITEM handle) {
  Item* item = Mutable(handle);
  if (!item || item->expanded) return;
  if (!item->asked) {
    item->asked = true;
    NMTREEVIEW record;
    record.hdr.hwndFrom = m_hWnd;
    record.hdr.idFrom = static_cast<UINT_PTR>(GetWindowLong(m_hWnd, GWL_ID));
    record.hdr.code = TVN_ITEMEXPANDING;
    record.action = TVE_EXPAND;
    record.itemNew = handle;
    record.itemNewData = item->data;
    platform::SendMessage(platform::GetParent(m_hWnd), WM_NOTIFY, record.hdr.idFrom,
                          reinterpret_cast<LPARAM>(&record));
    item = Mutable(handle);  // the parent may have changed the tree
    if (!item) return;
  }
  // An item that still has no children stays collapsed. Refreshing its row then lets the widget
  // drop the plus sign.
  item->expanded = !item->children.empty();
  if (native_) native_->ItemChanged(handle);
}

// Collapsing sends no notification and keeps the children.
void CTreeCtrl::UserCollapsed(HTREEITEM handle) {
  if (Item* item = Mutable(handle)) item->expanded = false;
}

// Any code other than TVE_EXPAND collapses. The result is true for a known item even when it could
// not open. The widget is then shown whatever state the model ended with.
bool CTreeCtrl::Expand(HTREEITEM handle, UINT code) {
  if (!Find(handle)) return false;
  if (code == TVE_EXPAND) {
    UserExpanding(handle);
  } else {
    UserCollapsed(handle);
  }
  if (native_) native_->ShowExpanded(handle, IsExpanded(handle));
  InvalidateRect(m_hWnd, nullptr, false);
  return true;
}

// selected_ is set before the notification, so the parent's handler sees the new item through
// GetSelectedItem. A null handle gives itemNewData 0.
void CTreeCtrl::Select(HTREEITEM handle, UINT action) {
  if (handle == selected_) return;
  NMTREEVIEW record;
  record.hdr.hwndFrom = m_hWnd;
  record.hdr.idFrom = static_cast<UINT_PTR>(GetWindowLong(m_hWnd, GWL_ID));
  record.hdr.code = TVN_SELCHANGED;
  record.action = action;
  record.itemOld = selected_;
  record.itemNew = handle;
  record.itemNewData = GetItemData(handle);
  selected_ = handle;
  platform::SendMessage(platform::GetParent(m_hWnd), WM_NOTIFY, record.hdr.idFrom, reinterpret_cast<LPARAM>(&record));
  InvalidateRect(m_hWnd, nullptr, false);
}

// nullptr clears the selection. Only here is the widget told, because a selection by the user is
// already on the screen.
bool CTreeCtrl::SelectItem(HTREEITEM handle) {
  if (handle && !Find(handle)) return false;
  Select(handle, TVC_UNKNOWN);
  if (native_) native_->ShowSelection(handle);
  return true;
}

void CTreeCtrl::UserSelected(HTREEITEM handle) {
  if (handle && !Find(handle)) return;
  Select(handle, TVC_BYMOUSE);
}

bool CTreeCtrl::EnsureVisible(HTREEITEM handle) {
  const Item* item = Find(handle);
  if (!item) return false;
  // Every ancestor opens, as the user would have to do.
  for (HTREEITEM up = item->parent; up; up = GetParentItem(up)) {
    // Each ancestor that opens for the first time may send TVN_ITEMEXPANDING.
    if (!IsExpanded(up)) Expand(up, TVE_EXPAND);
  }
  if (native_) native_->EnsureVisible(handle);
  return true;
}

LRESULT CTreeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE:
      // Arrow keys stay with the tree instead of moving the dialog's focus.
      return DLGC_WANTARROWS;
    default:
      break;
  }
  LRESULT result = 0;
  if (HandlePlaceholderMessage(message, wParam, lParam, &result)) return result;
  return CWnd::WindowProc(message, wParam, lParam);
}

// Used when there is no widget: only the field background is drawn, with no items.
void CTreeCtrl::PaintWithoutWidget(HDC dc, const RECT& client) {
  look::PaintField(dc, client, true);
}

}  // namespace platform
