// Drop-down lists without a display: entries, item data, the selection, and
// which changes the parent hears of.
#include <gtest/gtest.h>

#include <vector>

#include "platform/controls/ComboBox.h"
#include "platform/window/Messaging.h"

namespace platform {
namespace {

// Counts only selection-change notifications from the combo box with ID 32008, so other commands
// leave the count alone.
class CListParent : public CWnd {
 public:
  CListParent() { CreateEx(0, RegisterWndClass(0), "parent", 0, RECT{0, 0, 300, 200}, nullptr, 0); }
  ~CListParent() override { DestroyWindow(); }
  int selectionChanges = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE && LOWORD(wParam) == 32008) ++selectionChanges;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST(ComboBoxTest, EntriesKeepTheirDataAndTheSelectionFollowsEdits) {
  CListParent parent;
  CComboBox albums;
  ASSERT_TRUE(albums.Create(CBS_DROPDOWNLIST | WS_VISIBLE | WS_TABSTOP, RECT{0, 0, 200, 24}, parent.m_hWnd, 32008));
  struct Album {
    int id;
  } spring{11}, travel{12}, family{13};
  // Each entry's item data points at a local Album that lives as long as the control is used in
  // this test.
  for (auto [name, album] : {std::pair{"春天", &spring}, std::pair{"旅行", &travel}, std::pair{"家人", &family}}) {
    int at = albums.AddString(name);
    albums.SetItemData(at, reinterpret_cast<UINT_PTR>(album));
  }
  EXPECT_EQ(albums.GetCount(), 3);
  EXPECT_EQ(albums.GetCurSel(), -1);
  // A start of -1 searches from the first entry; SetCurSel returns the index it selected.
  EXPECT_EQ(albums.SetCurSel(albums.FindStringExact(-1, "旅行")), 1);
  EXPECT_EQ(reinterpret_cast<Album*>(albums.GetItemData(albums.GetCurSel()))->id, 12);
  EXPECT_EQ(parent.selectionChanges, 0);  // the program's choice is not reported

  // Inserting at 0 shifts every later entry, and the selection moves with its entry from 1 to 2.
  albums.InsertString(0, "新专辑");
  EXPECT_EQ(albums.GetCurSel(), 2);  // still "旅行"
  // Deleting the selected entry leaves no selection.
  albums.DeleteString(2);
  EXPECT_EQ(albums.GetCurSel(), -1);
  EXPECT_EQ(albums.FindStringExact(-1, "不存在"), CB_ERR);
  EXPECT_EQ(albums.SetCurSel(7), CB_ERR);

  // The user's choice with the keys is reported.
  albums.SetCurSel(0);
  // The list is now 新专辑, 春天, 家人, so Down from 0 selects 春天 at 1, and this keyboard change is
  // reported to the parent.
  SendMessage(albums.m_hWnd, WM_KEYDOWN, VK_DOWN, 1);
  EXPECT_EQ(albums.GetCurSel(), 1);
  EXPECT_EQ(albums.GetLBText(1), "春天");
  EXPECT_EQ(parent.selectionChanges, 1);
  albums.ResetContent();
  EXPECT_EQ(albums.GetCount(), 0);
  EXPECT_EQ(albums.GetCurSel(), -1);
}

}  // namespace
}  // namespace platform
