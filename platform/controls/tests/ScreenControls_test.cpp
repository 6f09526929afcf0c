// The drawn controls on a real (private) X server, driven by input events as
// a person would: a message box answered by its mnemonic key, the Tab order
// of a dialog, and a check box toggled by a click.
#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/DialogKeyboard.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListCtrl.h"
#include "platform/controls/TreeCtrl.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/DrawObjects.h"
#include "platform/draw/ImageList.h"
#include "platform/controls/MessageBox.h"
#include "platform/display/gtk/GtkBackend.h"
#include "platform/display/gtk/TopLevelWindow.h"
#include "platform/draw/Region.h"
#include "platform/window/Painting.h"
#include "platform/window/Messaging.h"
#include "platform/window/Window.h"
#include "platform/window/WindowState.h"
#include "tools/testsupport/DisplayTest.h"

namespace platform {
namespace {

// Fixture that skips every test here when no test X display can be started. TearDown clears the
// message-box observer because the tests' lambdas capture locals by reference; a later MessageBox
// call would run them after those locals are gone.
class ScreenControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::StartTestDisplay()) GTEST_SKIP() << "no X server for screen tests";
  }
  void TearDown() override { SetMessageBoxObserver(nullptr); }
};

// The observer gets the box's window, waits until the box is on the screen, then presses and
// releases y. MessageBox must return IDYES with no mouse input. `shown` records that the box was
// mapped before the keys went in.
TEST_F(ScreenControlsTest, AMessageBoxIsAnsweredYesByItsMnemonic) {
  bool shown = false;
  SetMessageBoxObserver([&](HWND box, const std::string&, UINT) {
    shown = testsupport::ShowAndWait(box);
    testsupport::InjectKey(box, GDK_KEY_y, true);
    testsupport::InjectKey(box, GDK_KEY_y, false);
  });
  EXPECT_EQ(MessageBox(nullptr, "是否重新尝试更新?", "状态信息", MB_YESNO | MB_ICONINFORMATION), IDYES);
  EXPECT_TRUE(shown);
}

// Focus starts on OK, Tab moves it to Cancel and Return presses the focused button. The answer is
// therefore IDCANCEL, not the default OK.
TEST_F(ScreenControlsTest, TabMovesThroughTheButtonsAndEnterPressesTheFocusedOne) {
  int answer = 0;
  SetMessageBoxObserver([&](HWND box, const std::string&, UINT) {
    testsupport::ShowAndWait(box);
    testsupport::InjectKey(box, GDK_KEY_Tab, true);
    testsupport::InjectKey(box, GDK_KEY_Tab, false);
    testsupport::InjectKey(box, GDK_KEY_Return, true);
    testsupport::InjectKey(box, GDK_KEY_Return, false);
  });
  answer = MessageBox(nullptr, "确定要取消上传吗？", "提示", MB_OKCANCEL);
  EXPECT_EQ(answer, IDCANCEL);
}

// A dialog with a check box that a click toggles.
class CCheckDialog : public CDialog {
 public:
  using CDialog::CDialog;
  // Counts BN_CLICKED commands from the check box; the single click must give exactly one.
  int clicks = 0;

 protected:
  // Runs inside the modal loop once the dialog is up. The pointer moves 5 and 6 pixels into the
  // check box, and button 1 is pressed and released with event times 100 and 150. The loop is then
  // pumped until the click arrives or 3 seconds pass. The check state is read before EndDialog,
  // while the control still exists.
  void OnShownModal() override {
    testsupport::ShowAndWait(m_hWnd);
    RECT box;
    GetWindowRect(GetDlgItem(1001), &box);
    testsupport::InjectMotion(m_hWnd, box.left + 5, box.top + 6);
    testsupport::InjectButton(m_hWnd, box.left + 5, box.top + 6, 1, true, 100);
    testsupport::InjectButton(m_hWnd, box.left + 5, box.top + 6, 1, false, 150);
    testsupport::PumpUntil([this] { return clicks > 0; }, 3000);
    checked = platform::SendMessage(GetDlgItem(1001), BM_GETCHECK) == BST_CHECKED;
    EndDialog(IDOK);
  }
  // Only clicked notifications from id 1001 are counted. True is returned for every command from
  // that id and false for all others, IDOK included.
  bool OnCommand(UINT id, UINT code, HWND) override {
    if (id == 1001 && code == BN_CLICKED) ++clicks;
    return id == 1001;
  }

 public:
  bool checked = false;
};

// Sizes are dialog units: the check box sits at 60,25 with size 43×13, and the default OK button
// is beside it. The test passes only if one click reached OnCommand once and left the box checked.
TEST_F(ScreenControlsTest, AClickTogglesACheckBox) {
  DialogTemplate spindle;
  spindle.title = "NimboUpdater";
  spindle.width = 200;
  spindle.height = 42;
  spindle.items = {{DialogControl::kButton, "自动重启", 1001, BS_AUTOCHECKBOX | WS_TABSTOP, 60, 25, 43, 13},
                   {DialogControl::kButton, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 114, 24, 50, 14}};
  CCheckDialog dialog(spindle, nullptr);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.clicks, 1);
  EXPECT_TRUE(dialog.checked);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A dialog with a name field limited to 50 GBK bytes, a password field and
// OK; `typing` runs once it is on the screen, then the dialog ends.
class CFieldsDialog : public CDialog {
 public:
  // The typing callback is moved in and run once, from OnShownModal.
  CFieldsDialog(std::function<void(CFieldsDialog&)> typing)
      : CDialog(Template(), nullptr), typing_(std::move(typing)) {}

  static DialogTemplate Template() {
    DialogTemplate login;
    login.title = "登录";
    login.width = 200;
    login.height = 80;
    login.items = {
        {DialogControl::kEdit, "", 1102, WS_TABSTOP | ES_AUTOHSCROLL, 10, 10, 180, 14},
        {DialogControl::kEdit, "", 1103, WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL, 10, 30, 180, 14},
        {DialogControl::kButton, "确定", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 140, 55, 50, 14},
    };
    return login;
  }
  // Each code point becomes a GDK keyval, sent as a press and a release to the dialog window, so
  // it lands in whichever field holds the focus. Chinese characters go in as single keyvals, with
  // no input method.
  void Type(UINT id, const std::u32string& text) {
    for (char32_t ch : text) {
      guint keyval = gdk_unicode_to_keyval(ch);
      testsupport::InjectKey(m_hWnd, keyval, true);
      testsupport::InjectKey(m_hWnd, keyval, false);
    }
    (void)id;
  }
  void Press(guint keyval) {
    testsupport::InjectKey(m_hWnd, keyval, true);
    testsupport::InjectKey(m_hWnd, keyval, false);
  }
  // Runs the dialog's own loop (with its keyboard) until `done` or 3 seconds.
  bool PumpUntil(const std::function<bool()>& done) {
    // The flag is cleared first so a timeout from an earlier wait does not end this one at once.
    // Timer 77 sets it after 3000 ms through OnTimer.
    timedOut_ = false;
    SetTimer(77, 3000);
    MessageLoopHooks hooks;
    HWND self = m_hWnd;
    // Messages pass through HandleDialogKeys before dispatch, so Tab, Return and Space get the
    // dialog's keyboard handling here as well.
    hooks.preTranslate = [self](MSG& msg) { return HandleDialogKeys(self, msg); };
    RunModalLoop([&] { return !done() && !timedOut_; }, hooks);
    KillTimer(77);
    // done() is asked again after the loop, so a wait that ended on the timer returns false.
    return done();
  }
  std::string name, password;
  // Counts OK commands from Return or Space; OnOK leaves the dialog open.
  int okCommands = 0;

 protected:
  // Only the name field gets the 50-byte limit; the password field has none.
  bool OnInitDialog() override {
    platform::SendMessage(GetDlgItem(1102), EM_LIMITTEXT, 50);
    return true;
  }
  // After the callback, the text of both fields is copied and the dialog ends with IDCANCEL. The
  // tests read the fields, not DoModal's result.
  void OnShownModal() override {
    testsupport::ShowAndWait(m_hWnd);
    typing_(*this);
    name = platform::GetWindowText(GetDlgItem(1102));
    password = platform::GetWindowText(GetDlgItem(1103));
    EndDialog(IDCANCEL);
  }
  // Counting instead of closing keeps the dialog open for more keys. The posted WM_NULL puts a
  // message in the queue so a waiting loop runs again and rechecks its condition.
  void OnOK() override {
    ++okCommands;
    PostMessage(WM_NULL);
  }
  void OnTimer(UINT_PTR id) override {
    if (id == 77) timedOut_ = true;
  }

 private:
  std::function<void(CFieldsDialog&)> typing_;
  bool timedOut_ = false;
};

// 26 相 are typed into the 50-byte field: 25 of them fill 25 × 2 = 50 bytes and the 26th is
// refused. Likewise 51 a stop at 50.
TEST_F(ScreenControlsTest, TypedChineseStopsAtFiftyBytesAndAsciiAtFifty) {
  std::u32string chinese(26, U'相');
  CFieldsDialog dialog([&](CFieldsDialog& d) { d.Type(1102, chinese); });
  dialog.DoModal();
  std::string expected;
  for (int i = 0; i < 25; ++i) expected += "相";
  EXPECT_EQ(dialog.name, expected);

  CFieldsDialog ascii([&](CFieldsDialog& d) { d.Type(1102, std::u32string(51, U'a')); });
  ascii.DoModal();
  EXPECT_EQ(ascii.name, std::string(50, 'a'));
}

// 23 相 use 46 bytes, leaving 4. From the pasted 中文字abc only 中文 fit; 字 would make 52, and the text
// after it is dropped too. The paste goes through the X server with the pointer over the field,
// and the callback waits up to 2 seconds for the expected text.
TEST_F(ScreenControlsTest, APasteFromTheClipboardIsCutToTheLimitToo) {
  CFieldsDialog dialog([&](CFieldsDialog& d) {
    d.Type(1102, std::u32string(23, U'相'));  // 46 bytes: room for two more Chinese characters
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), "中文字abc", -1);
    RECT field;
    GetWindowRect(d.GetDlgItem(1102), &field);
    POINT at{field.left + 20, field.top + 8};
    ClientToScreen(d.m_hWnd, &at);
    testsupport::RunXdotool("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y));
    testsupport::RunXdotool("key ctrl+v");
    std::string expected;
    for (int i = 0; i < 23; ++i) expected += "相";
    expected += "中文";
    testsupport::PumpUntil([&] { return platform::GetWindowText(d.GetDlgItem(1102)) == expected; }, 2000);
  });
  dialog.DoModal();
  std::string expected;
  for (int i = 0; i < 23; ++i) expected += "相";
  EXPECT_EQ(dialog.name, expected + "中文");
}

// The order matters: each Tab must have moved the focus before the next keys go in. Every wait
// runs the dialog's own loop so keys get dialog handling. Return in a field presses the default
// OK; Tab then reaches OK and Space presses it, making two OK commands.
TEST_F(ScreenControlsTest, TabLeavesTheFieldForTheNextOneAndEnterPressesOk) {
  CFieldsDialog dialog([&](CFieldsDialog& d) {
    d.Type(1102, U"张三");
    d.Press(GDK_KEY_Tab);
    EXPECT_TRUE(d.PumpUntil([&] { return GetFocus() == d.GetDlgItem(1103); }));
    d.Type(1103, U"密码x1");
    d.Press(GDK_KEY_Return);
    EXPECT_TRUE(d.PumpUntil([&] { return d.okCommands > 0; }));
    // On to the (drawn) OK button: Space presses it and types nothing into the field.
    d.Press(GDK_KEY_Tab);
    EXPECT_TRUE(d.PumpUntil([&] { return GetFocus() == d.GetDlgItem(IDOK); }));
    d.Press(GDK_KEY_space);
    EXPECT_TRUE(d.PumpUntil([&] { return d.okCommands > 1; }));
  });
  dialog.DoModal();
  EXPECT_EQ(dialog.name, "张三");
  EXPECT_EQ(dialog.password, "密码x1");
  EXPECT_EQ(dialog.okCommands, 2);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// The album list of the album window: the user moves the selection with the keys.
class CAlbumDialog : public CDialog {
 public:
  // The drop-down list is created in OnInitDialog, so the template holds only the OK button.
  CAlbumDialog() : CDialog(Template(), nullptr) {}
  static DialogTemplate Template() {
    DialogTemplate album;
    album.title = "选择专辑";
    album.width = 200;
    album.height = 60;
    album.items = {{DialogControl::kButton, "确定", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 140, 40, 50, 14}};
    return album;
  }
  int changes = 0;
  int selected = -1;
  std::string chosen;
  CComboBox list;

 protected:
  bool OnInitDialog() override {
    // Dialog units become pixels, and the rectangle is moved down by kTitleHeight, as with each
    // control placed by hand in these dialogs.
    RECT place = MapDialogRect(10, 10, 180, 14);
    place.top += kTitleHeight;
    place.bottom += kTitleHeight;
    list.Create(CBS_DROPDOWNLIST | WS_VISIBLE | WS_TABSTOP, place, m_hWnd, 32008);
    for (const char* name : {"春天", "旅行", "家人"}) list.AddString(name);
    // Selection starts on row 0, 春天, so one Down should move it to row 1, 旅行.
    list.SetCurSel(0);
    return true;
  }
  // Focus goes to the list and a fixed 200 ms pause follows, through a condition that is never
  // true. The Down key is then sent through the X server, and the loop waits up to 2 seconds for a
  // selection change.
  void OnShownModal() override {
    testsupport::ShowAndWait(m_hWnd);
    platform::SetFocus(list.m_hWnd);
    testsupport::PumpUntil([] { return false; }, 200);
    // Through the X server, as a keyboard would: the focused list takes Down.
    RECT rect;
    GetWindowRect(list.m_hWnd, &rect);
    POINT at{rect.left + 10, rect.top + 5};
    ClientToScreen(m_hWnd, &at);
    testsupport::RunXdotool("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y));
    testsupport::RunXdotool("key Down");
    testsupport::PumpUntil([this] { return changes > 0; }, 2000);
    selected = list.GetCurSel();
    chosen = list.GetLBText(selected);
    EndDialog(IDOK);
  }
  // Counts CBN_SELCHANGE from the list, id 32008; the one key press must yield exactly one.
  bool OnCommand(UINT id, UINT code, HWND) override {
    if (id == 32008 && code == CBN_SELCHANGE) ++changes;
    return id == 32008;
  }
};

TEST_F(ScreenControlsTest, TheDropDownListReportsTheUsersChoice) {
  CAlbumDialog dialog;
  dialog.DoModal();
  EXPECT_EQ(dialog.changes, 1);
  EXPECT_EQ(dialog.selected, 1);
  EXPECT_EQ(dialog.chosen, "旅行");
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// The error list of the upload: two columns, thumbnails as row images.
class CErrorListDialog : public CDialog {
 public:
  CErrorListDialog() : CDialog(Template(), nullptr), images(83, 83) {}
  static DialogTemplate Template() {
    DialogTemplate errors;
    errors.title = "错误信息";
    errors.width = 320;
    errors.height = 200;
    errors.items = {{DialogControl::kButton, "确定", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 260, 180, 50, 14}};
    return errors;
  }
  CListCtrl list;
  ImageList images;
  std::vector<int> selected;
  std::string screenshot;

 protected:
  bool OnInitDialog() override {
    // Image 0: a white square; image 1: a "thumbnail" (a blue square on white).
    for (COLORREF colour : {RGB(255, 255, 255), RGB(0x2F, 0x7B, 0xD8)}) {
      std::uint8_t* bits = nullptr;
      int stride = 0;
      // Each picture is a 32-bit 83×83 bitmap filled through its bit pointer, one row every stride
      // bytes.
      HBITMAP square = CreateBitmap32(83, 83, &bits, &stride);
      for (int y = 0; y < 83; ++y) {
        for (int x = 0; x < 83; ++x) {
          // The coloured block covers x 10–72 and y 20–62, which is 63×43 pixels. Outside it, and
          // everywhere in image 0, the pixel is white.
          bool inside = x >= 10 && x < 73 && y >= 20 && y < 63;
          COLORREF c = inside ? colour : RGB(255, 255, 255);
          std::uint8_t* p = bits + y * stride + x * 4;
          // Bytes go blue, green, red, then alpha 255 for full opacity.
          p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c), p[3] = 255;
        }
      }
      // MarkBitmapDirty is called after the direct writes and before the bitmap is added to the
      // image list.
      MarkBitmapDirty(square);
      images.Add(square, nullptr);
      DeleteObject(square);
    }
    // Dialog units to pixels, shifted below the title as in the other dialogs.
    RECT place = MapDialogRect(7, 7, 306, 168);
    place.top += kTitleHeight;
    place.bottom += kTitleHeight;
    list.Create(LVS_REPORT | LVS_SINGLESEL | WS_VISIBLE | WS_TABSTOP, place, m_hWnd, 10);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    list.SetImageList(&images, LVSIL_SMALL);
    list.InsertColumn(0, "图片", LVCFMT_LEFT, 90);
    list.InsertColumn(1, "错误信息", LVCFMT_LEFT, 350);
    // Row 0 shows image 1, the blue thumbnail; row 1 shows the white image 0.
    list.InsertItem(0, "", 1);
    list.SetItemText(0, 1, "上传失败!");
    list.InsertItem(1, "", 0);
    list.SetItemText(1, 1, "在上传过程中，您可能在本地编辑或删除了此图片");
    return true;
  }
  // The click at 40,60 inside the list is expected to land on row 0. After the selection arrives,
  // another 300 ms pass before the screenshot. The screenshot is taken only when
  // TESSEL_SCREENSHOT_DIR is set.
  void OnShownModal() override {
    testsupport::ShowAndWait(m_hWnd);
    platform::SetFocus(list.m_hWnd);
    RECT rect;
    GetWindowRect(list.m_hWnd, &rect);
    POINT at{rect.left + 40, rect.top + 60};
    ClientToScreen(m_hWnd, &at);
    testsupport::RunXdotool("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 1");
    testsupport::PumpUntil([this] { return !selected.empty(); }, 2000);
    testsupport::PumpUntil([] { return false; }, 300);
    if (const char* path = getenv("TESSEL_SCREENSHOT_DIR")) {
      RECT window;
      GetWindowRect(m_hWnd, &window);
      screenshot = std::string(path) + "/error-list.png";
      testsupport::SaveScreen(screenshot.c_str(), window.left, window.top, window.right - window.left,
                              window.bottom - window.top);
    }
    EndDialog(IDOK);
  }
  // Every item change that sets the selected bit records its row; the test demands exactly one,
  // row 0.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY) {
      const auto* record = reinterpret_cast<const NMLISTVIEW*>(lParam);
      if (record->hdr.code == LVN_ITEMCHANGED && (record->uNewState & LVIS_SELECTED)) selected.push_back(record->iItem);
    }
    return CDialog::WindowProc(message, wParam, lParam);
  }
};

TEST_F(ScreenControlsTest, AClickSelectsARowOfTheReportList) {
  CErrorListDialog dialog;
  dialog.DoModal();
  ASSERT_EQ(dialog.selected.size(), 1u);
  EXPECT_EQ(dialog.selected[0], 0);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A folder tree on the screen: the user clicks the desktop and opens it with
// the keyboard; its children come from the owner only then.
class CFolderDialog : public CDialog {
 public:
  // A template with no controls; the tree is created in OnInitDialog.
  CFolderDialog() : CDialog(Template(), nullptr) {}
  static DialogTemplate Template() {
    DialogTemplate folders;
    folders.title = "选择文件夹";
    folders.width = 160;
    folders.height = 160;
    return folders;
  }
  CTreeCtrl tree;
  std::vector<std::string> asked, selected;
  int childrenShown = 0;

 protected:
  bool OnInitDialog() override {
    RECT place = MapDialogRect(7, 7, 146, 146);
    place.top += kTitleHeight;
    place.bottom += kTitleHeight;
    tree.Create(TVS_HASBUTTONS | TVS_HASLINES | WS_VISIBLE | WS_TABSTOP, place, m_hWnd, 300);
    // One root, 桌面, marked as having children while none exist yet. It shows a plus sign, and its
    // children are asked for on expansion.
    HTREEITEM desktop = tree.InsertItem("桌面", -1, -1);
    tree.SetItemHasChildren(desktop, true);
    return true;
  }
  // The click is retried up to 10 times, waiting 300 ms each. The plus key then opens the selected
  // root, and the loop waits up to 2 seconds for both the request and the expansion.
  void OnShownModal() override {
    testsupport::ShowAndWait(m_hWnd);
    RECT rect;
    GetWindowRect(tree.m_hWnd, &rect);
    POINT at{rect.left + 40, rect.top + 10};
    ClientToScreen(m_hWnd, &at);
    // The tree widget lays itself out after it is first shown: click until a
    // row takes the click.
    for (int attempt = 0; attempt < 10 && selected.empty(); ++attempt) {
      testsupport::RunXdotool("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 1");
      testsupport::PumpUntil([this] { return !selected.empty(); }, 300);
    }
    testsupport::RunXdotool("key plus");
    testsupport::PumpUntil([this] { return !asked.empty() && tree.IsExpanded(tree.GetRootItem()); }, 2000);
    EndDialog(IDOK);
  }
  // On each expanding notification the item's name is recorded and two children, 图片 then 文档, are
  // inserted under itemNew.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY) {
      const auto* record = reinterpret_cast<const NMTREEVIEW*>(lParam);
      if (record->hdr.code == TVN_ITEMEXPANDING) {
        asked.push_back(tree.GetItemText(record->itemNew));
        tree.InsertItem("图片", -1, -1, record->itemNew);
        tree.InsertItem("文档", -1, -1, record->itemNew);
      } else if (record->hdr.code == TVN_SELCHANGED) {
        selected.push_back(tree.GetItemText(record->itemNew));
      }
    }
    return CDialog::WindowProc(message, wParam, lParam);
  }
};

// Requires exactly one selection and one request, both for 桌面, and 图片 as the first child.
TEST_F(ScreenControlsTest, AFolderTreeAsksForChildrenWhenTheUserOpensIt) {
  CFolderDialog dialog;
  dialog.DoModal();
  EXPECT_EQ(dialog.selected, std::vector<std::string>{"桌面"});
  EXPECT_EQ(dialog.asked, std::vector<std::string>{"桌面"});
  EXPECT_TRUE(dialog.tree.IsExpanded(dialog.tree.GetRootItem()));
  EXPECT_EQ(dialog.tree.GetItemText(dialog.tree.GetChildItem(dialog.tree.GetRootItem())), "图片");
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// The pixels of a child window's area on the screen.
std::string ScreenPixelsOf(HWND dialog, HWND child) {
  // The child's rectangle is turned into screen coordinates through the dialog, and that area is
  // read from the root window.
  RECT rect;
  GetWindowRect(child, &rect);
  POINT at{rect.left, rect.top};
  ClientToScreen(dialog, &at);
  GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), at.x, at.y,
                                                 rect.right - rect.left, rect.bottom - rect.top);
  // An area that cannot be read gives an empty string, which the password test rejects.
  if (!pixbuf) return {};
  // The raw pixel bytes become a string so two areas can be compared byte for byte.
  std::string bytes(reinterpret_cast<const char*>(gdk_pixbuf_read_pixels(pixbuf)), gdk_pixbuf_get_byte_length(pixbuf));
  g_object_unref(pixbuf);
  return bytes;
}

// A shaped top-level (as every skinned window is) that notes, when it first
// paints, how many widgets of its native layer are mapped and placed.
class ShapedHost : public CWnd {
 public:
  // -1 means no paint yet. The first WM_PAINT sets it to the count, so later paints change
  // nothing.
  int widgetsAtFirstPaint = -1;
  int placedAtFirstPaint = 0;
  bool Create() {
    return CreateEx(0, RegisterWndClass(0), "shaped", WS_POPUP, RECT{200, 200, 400, 300}, nullptr, 0);
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PAINT && widgetsAtFirstPaint < 0) {
      widgetsAtFirstPaint = 0;
      gtk::TopLevelWindow* top = gtk::GtkBackend::Instance()->FindForWindow(m_hWnd);
      // Counts only the mapped children of the top-level's native layer.
      GList* children = gtk_container_get_children(GTK_CONTAINER(top->nativeLayer()));
      for (GList* it = children; it; it = it->next) {
        GtkWidget* widget = GTK_WIDGET(it->data);
        if (!gtk_widget_get_mapped(widget)) continue;
        ++widgetsAtFirstPaint;
        GtkAllocation place;
        gtk_widget_get_allocation(widget, &place);
        // A widget counts as placed only at 20,30 with size 120×24, matching the edit's rectangle
        // {20,30,140,54}.
        placedAtFirstPaint += place.x == 20 && place.y == 30 && place.width == 120 && place.height == 24;
      }
      g_list_free(children);
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// The shape is set before the edit is created. The test therefore checks that a widget added to an
// already made, hidden window is mapped and in place at the first paint: exactly one widget, at
// its rectangle.
TEST_F(ScreenControlsTest, WidgetsOnPlaceholdersAreInTheWindowsFirstFrame) {
  ShapedHost host;
  ASSERT_TRUE(host.Create());
  // The shape comes first: the window on the screen is made now, hidden,
  // before the field exists.
  SetWindowRgn(host.m_hWnd, CreateRectRgn(0, 0, 200, 100), false);
  CEdit field;
  ASSERT_TRUE(field.Create(WS_CHILD | WS_VISIBLE, RECT{20, 30, 140, 54}, host.m_hWnd, 7));
  ASSERT_TRUE(testsupport::ShowAndWait(host.m_hWnd));
  // Joining later would show the skin under the field for a frame.
  EXPECT_EQ(host.widgetsAtFirstPaint, 1);
  EXPECT_EQ(host.placedAtFirstPaint, 1);
  host.DestroyWindow();
}

// The name field is given four mask characters and the password field four typed ones. Focus moves
// to OK so no caret is drawn, and both areas are read after a 300 ms pause. Both fields are 180×14
// in the template, so equal byte strings mean identical pixels.
TEST_F(ScreenControlsTest, APasswordFieldShowsOnlyMasks) {
  std::string typed, masks;
  CFieldsDialog dialog([&](CFieldsDialog& d) {
    HWND name = d.GetDlgItem(1102), password = d.GetDlgItem(1103);
    platform::SetWindowText(name, "\xE2\x97\x8F\xE2\x97\x8F\xE2\x97\x8F\xE2\x97\x8F");  // ●●●●
    platform::SetFocus(password);
    d.Type(1103, U"WmW8");
    testsupport::PumpUntil([&] { return platform::GetWindowText(password) == "WmW8"; }, 2000);
    platform::SetFocus(d.GetDlgItem(IDOK));  // no caret in either field
    testsupport::PumpUntil([] { return false; }, 300);
    typed = ScreenPixelsOf(d.m_hWnd, password);
    masks = ScreenPixelsOf(d.m_hWnd, name);
  });
  dialog.DoModal();
  EXPECT_EQ(dialog.password, "WmW8");
  ASSERT_FALSE(typed.empty());
  // The password field looks exactly like a field holding four mask characters.
  EXPECT_TRUE(typed == masks) << "the typed characters show on the screen";
}

}  // namespace
}  // namespace platform
