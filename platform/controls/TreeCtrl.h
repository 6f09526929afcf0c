// Tree views: items with a text, an image and a selected image, item data,
// and children that are enumerated by the parent window when an item first
// expands (TVN_ITEMEXPANDING), so that a folder tree lists only what is
// opened. A plus sign shows before items that say they have children.
// Selection changes reach the parent as TVN_SELCHANGED. On the screen a
// GtkTreeView over a tree store stands on the placeholder.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListCtrl.h"
#include "platform/controls/NativeControl.h"

namespace platform {

class ImageList;

struct TreeItemTag;
using HTREEITEM = TreeItemTag*;
inline HTREEITEM const TVI_ROOT = nullptr;

constexpr DWORD TVS_HASBUTTONS = 0x0001;
constexpr DWORD TVS_HASLINES = 0x0002;
constexpr DWORD TVS_LINESATROOT = 0x0004;
constexpr DWORD TVS_SHOWSELALWAYS = 0x0020;
constexpr UINT TVE_COLLAPSE = 0x0001;
constexpr UINT TVE_EXPAND = 0x0002;
constexpr UINT TVN_SELCHANGED = static_cast<UINT>(-402);
constexpr UINT TVN_ITEMEXPANDING = static_cast<UINT>(-405);
constexpr UINT TVC_UNKNOWN = 0x0000;
constexpr UINT TVC_BYMOUSE = 0x0001;

struct NMTREEVIEW {
  NMHDR hdr;
  UINT action = 0;
  HTREEITEM itemOld = nullptr;
  HTREEITEM itemNew = nullptr;
  LPARAM itemNewData = 0;
};

// The widget that shows a tree view on the screen.
class INativeTree : public INativeWidget {
 public:
  virtual void ItemInserted(HTREEITEM item) = 0;
  virtual void ItemRemoved(HTREEITEM item) = 0;
  virtual void ItemChanged(HTREEITEM item) = 0;
  virtual void ShowExpanded(HTREEITEM item, bool expanded) = 0;
  virtual void ShowSelection(HTREEITEM item) = 0;
  virtual void EnsureVisible(HTREEITEM item) = 0;
};

class CTreeCtrl : public CNativeControl {
 public:
  struct Item {
    std::string text;
    int image = -1;
    int selectedImage = -1;
    LPARAM data = 0;
    HTREEITEM parent = nullptr;
    std::vector<HTREEITEM> children;
    // Whether a plus sign shows before children are known.
    bool hasChildren = false;
    bool expanded = false;
    // Whether TVN_ITEMEXPANDING has been sent once.
    bool asked = false;
  };

  CTreeCtrl();
  ~CTreeCtrl() override;

  ImageList* SetImageList(ImageList* images);
  ImageList* GetImageList() const { return images_; }

  // Appends an item under `parent` (TVI_ROOT for a top item).
  HTREEITEM InsertItem(const std::string& text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT);
  bool DeleteItem(HTREEITEM item);
  void DeleteAllItems();
  bool SetItemData(HTREEITEM item, LPARAM data);
  LPARAM GetItemData(HTREEITEM item) const;
  std::string GetItemText(HTREEITEM item) const;
  // Shows a plus sign before the item until its children are asked for.
  bool SetItemHasChildren(HTREEITEM item, bool hasChildren);
  bool ItemHasChildren(HTREEITEM item) const;
  HTREEITEM GetRootItem() const;
  HTREEITEM GetChildItem(HTREEITEM item) const;
  HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
  HTREEITEM GetParentItem(HTREEITEM item) const;
  bool IsExpanded(HTREEITEM item) const;
  // TVE_EXPAND asks the parent for the children the first time.
  bool Expand(HTREEITEM item, UINT code);
  bool SelectItem(HTREEITEM item);
  HTREEITEM GetSelectedItem() const { return selected_; }
  bool EnsureVisible(HTREEITEM item);
  const Item* Find(HTREEITEM item) const;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The widget reports what the user did.
  void UserExpanding(HTREEITEM item);
  void UserCollapsed(HTREEITEM item);
  void UserSelected(HTREEITEM item);

 protected:
  INativeWidget* EnsureNative() override { return Native(); }
  void ReleaseNative() override { native_.reset(); }
  void PaintWithoutWidget(HDC dc, const RECT& client) override;

 private:
  Item* Mutable(HTREEITEM item);
  void Select(HTREEITEM item, UINT action);
  void RemoveTree(HTREEITEM item);
  INativeTree* Native();

  std::map<HTREEITEM, Item> items_;
  std::vector<HTREEITEM> roots_;
  uintptr_t nextId_ = 1;
  HTREEITEM selected_ = nullptr;
  ImageList* images_ = nullptr;
  std::unique_ptr<INativeTree> native_;
};

std::unique_ptr<INativeTree> CreateNativeTree(CTreeCtrl* tree);

}  // namespace platform
