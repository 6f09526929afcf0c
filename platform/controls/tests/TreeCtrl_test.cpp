// Tree views without a display: children asked for on the first expansion
// only, plus signs, selection notifications and the way to an item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/TreeCtrl.h"
#include "platform/window/Messaging.h"

namespace platform {
namespace {

// A folder tree's owner: fills an item's children when asked, as the folder
// view does from the disk.
class CFolderOwner : public CWnd {
 public:
  CFolderOwner() { CreateEx(0, RegisterWndClass(0), "owner", 0, RECT{0, 0, 300, 400}, nullptr, 0); }
  ~CFolderOwner() override { DestroyWindow(); }
  CTreeCtrl* tree = nullptr;
  std::vector<std::string> asked;
  std::vector<std::string> selections;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY) {
      const auto* record = reinterpret_cast<const NMTREEVIEW*>(lParam);
      if (record->hdr.code == TVN_ITEMEXPANDING) {
        const std::string name = tree->GetItemText(record->itemNew);
        asked.push_back(name);
        if (name == "桌面") {
          HTREEITEM pictures = tree->InsertItem("图片", 1, 2, record->itemNew);
          tree->SetItemHasChildren(pictures, true);
          tree->InsertItem("文档", 1, 2, record->itemNew);
        } else if (name == "图片") {
          tree->InsertItem("2024 春游", 1, 2, record->itemNew);
        }
      } else if (record->hdr.code == TVN_SELCHANGED) {
        selections.push_back(tree->GetItemText(record->itemNew));
      }
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST(TreeCtrlTest, ChildrenAreAskedForOnceWhenAnItemFirstOpens) {
  CFolderOwner owner;
  CTreeCtrl tree;
  owner.tree = &tree;
  ASSERT_TRUE(tree.Create(TVS_HASBUTTONS | TVS_HASLINES | WS_VISIBLE, RECT{0, 0, 200, 300}, owner.m_hWnd, 300));
  HTREEITEM desktop = tree.InsertItem("桌面", 0, 0);
  tree.SetItemHasChildren(desktop, true);
  EXPECT_TRUE(tree.ItemHasChildren(desktop));  // a plus sign before anything is listed
  EXPECT_EQ(tree.GetChildItem(desktop), nullptr);

  tree.Expand(desktop, TVE_EXPAND);
  ASSERT_EQ(owner.asked, std::vector<std::string>{"桌面"});
  HTREEITEM pictures = tree.GetChildItem(desktop);
  EXPECT_EQ(tree.GetItemText(pictures), "图片");
  EXPECT_EQ(tree.GetItemText(tree.GetNextSiblingItem(pictures)), "文档");
  tree.Expand(desktop, TVE_COLLAPSE);
  tree.Expand(desktop, TVE_EXPAND);
  EXPECT_EQ(owner.asked.size(), 1u);  // asked once only

  // A folder whose plus sign promised children that are not there loses it.
  HTREEITEM documents = tree.GetNextSiblingItem(pictures);
  tree.SetItemHasChildren(documents, true);
  tree.Expand(documents, TVE_EXPAND);
  EXPECT_FALSE(tree.IsExpanded(documents));
  EXPECT_FALSE(tree.ItemHasChildren(documents));

  // Making an item visible opens the way to it; selecting it tells the owner.
  tree.Expand(desktop, TVE_COLLAPSE);
  HTREEITEM spring = nullptr;
  tree.Expand(pictures, TVE_EXPAND);
  for (HTREEITEM child = tree.GetChildItem(pictures); child; child = tree.GetNextSiblingItem(child)) {
    if (tree.GetItemText(child) == "2024 春游") spring = child;
  }
  ASSERT_NE(spring, nullptr);
  EXPECT_TRUE(tree.EnsureVisible(spring));
  EXPECT_TRUE(tree.IsExpanded(desktop));
  tree.SelectItem(spring);
  tree.SelectItem(spring);
  EXPECT_EQ(owner.selections, std::vector<std::string>{"2024 春游"});
  EXPECT_EQ(tree.GetSelectedItem(), spring);

  tree.DeleteItem(pictures);
  EXPECT_EQ(tree.GetSelectedItem(), nullptr);
  EXPECT_EQ(tree.Find(spring), nullptr);
}

}  // namespace
}  // namespace platform
