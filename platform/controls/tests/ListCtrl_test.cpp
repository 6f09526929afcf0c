// Report list views without a display: columns, rows, images, item data and
// the selection notifications the parent hears.
#include <gtest/gtest.h>

#include <vector>

#include "platform/controls/ListCtrl.h"
#include "platform/draw/ImageList.h"
#include "platform/window/Messaging.h"

namespace platform {
namespace {

// Parent window that keeps the item, new state and old state of every LVN_ITEMCHANGED sent by the
// control with id 10, the id the test gives its list. Other messages pass to the default handling
// unrecorded.
class CNotifyParent : public CWnd {
 public:
  CNotifyParent() { CreateEx(0, RegisterWndClass(0), "parent", 0, RECT{0, 0, 460, 300}, nullptr, 0); }
  ~CNotifyParent() override { DestroyWindow(); }
  struct Change {
    int item;
    UINT newState, oldState;
  };
  std::vector<Change> changes;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY) {
      // Only the header is read before the code and the sender are checked. The list-view fields
      // are used only for a matching item-change record.
      const auto* record = reinterpret_cast<const NMLISTVIEW*>(lParam);
      if (record->hdr.code == LVN_ITEMCHANGED && record->hdr.idFrom == 10) {
        changes.push_back({record->iItem, record->uNewState, record->uOldState});
      }
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST(ListCtrlTest, RowsKeepTheirColumnsImagesAndData) {
  CNotifyParent parent;
  CListCtrl list;
  ASSERT_TRUE(list.Create(LVS_REPORT | WS_VISIBLE, RECT{10, 10, 450, 250}, parent.m_hWnd, 10));
  ImageList images(83, 83);
  list.SetImageList(&images, LVSIL_SMALL);
  list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  list.InsertColumn(0, "图片", LVCFMT_LEFT, 90);
  list.InsertColumn(1, "错误信息", LVCFMT_LEFT, 350);
  const char* reasons[] = {"上传失败!", "在上传过程中，您可能在本地编辑或删除了此图片", "存储空间不足。"};
  for (int i = 0; i < 3; ++i) {
    // Image indexes go 1, 0, 3 for rows 0 to 2, so row 1 is the one that reads back image 0.
    int row = list.InsertItem(i, "", i == 1 ? 0 : i + 1);
    list.SetItemText(row, 1, reasons[i]);
    // Item data is 100, 101 and 102, so row 2 reads back 102.
    list.SetItemData(row, 100 + i);
  }
  ASSERT_EQ(list.GetItemCount(), 3);
  EXPECT_EQ(list.GetItemText(1, 1), reasons[1]);
  EXPECT_EQ(list.GetItemImage(1), 0);
  EXPECT_EQ(list.GetItemData(2), 102);
  EXPECT_EQ(list.GetColumn(1).width, 350);
  // Only rows 0–2 and columns 0–1 exist, so row 3 and column 2 are both rejected.
  EXPECT_FALSE(list.SetItemText(3, 1, "no such row"));
  EXPECT_FALSE(list.SetItemText(0, 2, "no such column"));

  // The selection moves with the keys; each change is told as old and new state.
  SendMessage(list.m_hWnd, WM_KEYDOWN, VK_DOWN, 1);
  SendMessage(list.m_hWnd, WM_KEYDOWN, VK_DOWN, 1);
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
  // The first Down selects row 0, which is one change. The second deselects row 0 and selects row
  // 1, which is two more, giving three in all.
  ASSERT_EQ(parent.changes.size(), 3u);
  EXPECT_EQ(parent.changes[0].item, 0);
  EXPECT_EQ(parent.changes[0].newState, LVIS_SELECTED);
  EXPECT_EQ(parent.changes[1].item, 0);
  EXPECT_EQ(parent.changes[1].oldState, LVIS_SELECTED);
  EXPECT_EQ(parent.changes[2].item, 1);

  list.InsertItem(0, "", 0);  // the selected row moves down with the insertion
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
  // After the insertion, row 2 is the selected one, so deleting it leaves nothing selected and
  // GetNextItem reports -1.
  list.DeleteItem(2);
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), -1);
  list.DeleteAllItems();
  EXPECT_EQ(list.GetItemCount(), 0);
}

}  // namespace
}  // namespace platform
