// tessel-lab skin N: one of the five dialog skins of the library in a modal
// skinned dialog, with stand-ins for the native controls its windows bind to
// the placeholders (edit boxes, drawn buttons, a check box, radio buttons, a
// list, a progress bar), so that the skin can be judged as the user sees it.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "control/widgets/ZQButton.h"
#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListCtrl.h"
#include "platform/controls/ProgressCtrl.h"
#include "platform/draw/DrawObjects.h"
#include "skin/host/VellHostDialog.h"
#include "tools/tessel-lab/LabCommand.h"
#include "tools/tessel-lab/LabScreen.h"

namespace {

using platform::RECT;

// The resource numbers of the dialog skins.
constexpr int kSkins[] = {152, 161, 165, 166, 219};

enum class Kind { kEdit, kPassword, kMultiLine, kButton, kCheck, kRadio, kCombo, kProgress, kList };

struct Placeholder {
  const char* id;
  Kind kind;
  const char* text;
  unsigned icon;  // PNG resource, 0: none
};

// What the dialogs bind to their placeholders, with their captions.
// clang-format off
constexpr Placeholder kPlaceholders[] = {
    {"EditUserID", Kind::kEdit, "demo", 0},
    {"EditPassword", Kind::kPassword, "demo", 0},
    {"CheckAutoLogin", Kind::kCheck, "", 0},
    {"ButtonLogin", Kind::kButton, "登录", 0},
    {"ButtonCancel", Kind::kButton, "取消", 0},
    {"CmbMyAlbums", Kind::kCombo, "我的相册", 0},
    {"BtnRefresh", Kind::kButton, "刷新", 0},
    {"BtnNewAlbum", Kind::kButton, "新建专辑", 158},
    {"EditTags", Kind::kEdit, "旅行 海边", 0},
    {"BtnUpload", Kind::kButton, "上传", 0},
    {"BtnBack", Kind::kButton, "取消", 0},
    {"EdtAlbumName", Kind::kEdit, "", 0},
    {"EdtAlbumComment", Kind::kMultiLine, "", 0},
    {"BtnRadioSec0", Kind::kRadio, "", 0},
    {"BtnRadioSec1", Kind::kRadio, "", 0},
    {"EdtSecPwd", Kind::kPassword, "", 0},
    {"BtnCreate", Kind::kButton, "新建", 0},
    {"ProgressBar", Kind::kProgress, "", 0},
    {"BtnOpenAlbum", Kind::kButton, "打开相册", 0},
    {"BtnCancel", Kind::kButton, "取消", 0},
    {"UploadErrorInfo", Kind::kList, "", 0},
    {"BtnOk", Kind::kButton, "确定", 0},
};
// clang-format on

constexpr unsigned kButtonFace = 149;
constexpr unsigned kRadioStrip = 212;
// Child-window ids are counted up from here. Only placeholders found in the skin's document take
// an id, so a skin with three of them gets 1000, 1001 and 1002.
constexpr UINT kFirstControlId = 1000;

// The dialog: the skin, then a stand-in on every placeholder it has.
class SkinPreview : public VELL::VellHostDialog {
 public:
  explicit SkinPreview(int resource)
      : VellHostDialog(nullptr, "res://" + std::to_string(resource) + "|XML") {}
  // DestroyWindow runs while the object is still a SkinPreview, so any virtual call it makes
  // reaches this class's overrides.
  ~SkinPreview() override { DestroyWindow(); }

 protected:
  // The base class builds the skin first, and a nonzero result from it is passed back unchanged.
  // Only after that can the document be searched for placeholders.
  int OnCreate(platform::CREATESTRUCT* create) override {
    const int result = VellHostDialog::OnCreate(create);
    if (result != 0) return result;
    UINT id = kFirstControlId;
    for (const Placeholder& place : kPlaceholders) {
      // A placeholder that this skin lacks is skipped and takes no id.
      if (GetDocument()->FindById(place.id) == nullptr) continue;
      // The id is consumed even when MakeControl returns nullptr, so a control that fails to be
      // created leaves a gap in the ids and its placeholder stays unbound.
      if (std::unique_ptr<platform::CWnd> control = MakeControl(place, id++)) {
        // BindObject ties the control's window handle to the placeholder of the same id. controls_
        // keeps the C++ object alive for as long as the dialog has the window.
        BindObject(control->m_hWnd, place.id);
        controls_.push_back(std::move(control));
      }
    }
    // Creation succeeds even if some controls failed; those placeholders are simply left empty.
    return 0;
  }
  // The controls are released before the base class tears the dialog down, so no child object
  // outlives its parent window.
  void OnDestroy() override {
    controls_.clear();
    VellHostDialog::OnDestroy();
  }

 private:
  // Every control is created as a visible tab-stop child of this dialog with a 20×20 rectangle at
  // the origin. Any Create failure returns nullptr, and so does a Kind this switch does not
  // handle.
  std::unique_ptr<platform::CWnd> MakeControl(const Placeholder& place, UINT id) {
    const RECT rect{0, 0, 20, 20};
    const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    switch (place.kind) {
      case Kind::kEdit:
      case Kind::kPassword:
      case Kind::kMultiLine: {
        auto edit = std::make_unique<platform::CEdit>();
        DWORD style = child | platform::ES_AUTOHSCROLL;
        if (place.kind == Kind::kPassword) style |= platform::ES_PASSWORD;
        // The multi-line style replaces the single-line one instead of adding to it, so
        // ES_AUTOHSCROLL and ES_PASSWORD are dropped and vertical scrolling is added.
        if (place.kind == Kind::kMultiLine) style = child | platform::ES_MULTILINE | platform::ES_AUTOVSCROLL;
        if (!edit->Create(style, rect, m_hWnd, id)) return nullptr;
        edit->SetWindowText(place.text);
        return edit;
      }
      case Kind::kButton: {
        auto button = std::make_unique<CZQButton>();
        if (!button->Create(place.text, child | platform::BS_PUSHBUTTON, rect, m_hWnd, id)) return nullptr;
        button->SetFillColour(kDialogBack);
        button->SetBackgroundImage(kButtonFace, "PNG");
        // In kPlaceholders only BtnNewAlbum has an icon.
        if (place.icon != 0) button->SetIconImage(place.icon, "PNG");
        return button;
      }
      case Kind::kRadio: {
        auto radio = std::make_unique<CZQRadioButton>();
        if (!radio->Create("", child | platform::BS_AUTORADIOBUTTON, rect, m_hWnd, id)) return nullptr;
        radio->SetFillColour(kDialogBack);
        radio->SetIconImage(kRadioStrip, "PNG");
        // The first choice ("不加密") is the one a new album starts with.
        if (std::string(place.id) == "BtnRadioSec0") radio->SetCheck(1);
        return radio;
      }
      case Kind::kCheck: {
        auto check = std::make_unique<platform::CButton>();
        if (!check->Create("", child | platform::BS_AUTOCHECKBOX, rect, m_hWnd, id)) return nullptr;
        return check;
      }
      case Kind::kCombo: {
        auto combo = std::make_unique<platform::CComboBox>();
        // A drop-down list's height counts its open list, so this rectangle is 200 high, not 20.
        if (!combo->Create(child | platform::CBS_DROPDOWNLIST | WS_VSCROLL, RECT{0, 0, 20, 200}, m_hWnd, id))
          return nullptr;
        // The placeholder's text becomes the first entry and is the one selected. The second entry
        // only gives the list something to open onto.
        combo->AddString(place.text);
        combo->AddString("Travel 旅行");
        combo->SetCurSel(0);
        return combo;
      }
      case Kind::kProgress: {
        auto progress = std::make_unique<platform::CProgressCtrl>();
        if (!progress->Create(child, rect, m_hWnd, id)) return nullptr;
        // Position 40 on a 0–100 range shows the bar two fifths full.
        progress->SetRange(0, 100);
        progress->SetPos(40);
        return progress;
      }
      case Kind::kList: {
        auto list = std::make_unique<platform::CListCtrl>();
        if (!list->Create(child | platform::LVS_REPORT | WS_BORDER, rect, m_hWnd, id)) return nullptr;
        // There are two report columns, 160 and 170 wide (330 together), and no rows.
        list->InsertColumn(0, "文件", platform::LVCFMT_LEFT, 160);
        list->InsertColumn(1, "错误", platform::LVCFMT_LEFT, 170);
        return list;
      }
    }
    return nullptr;
  }

  // The dialogs' back colour (the window style's Back="#F5F4F4"), shown in
  // the buttons' rounded corners.
  static constexpr platform::COLORREF kDialogBack = platform::RGB(0xF5, 0xF4, 0xF4);

  // Owns every control created in OnCreate, in creation order.
  std::vector<std::unique_ptr<platform::CWnd>> controls_;
};

// Exactly one argument is read, through atoi. A missing or non-numeric argument gives 0, which is
// not in kSkins, so "skin", "skin x" and "skin 153" are all refused with status 2.
int RunSkin(tessellab::LabContext& context) {
  int resource = 0;
  if (context.args.size() == 1) resource = std::atoi(context.args[0].c_str());
  bool known = false;
  for (int skin : kSkins) known = known || skin == resource;
  if (!known) {
    std::fputs("tessel-lab skin: give one of the dialog skins 152, 161, 165, 166, 219\n", stderr);
    return 2;
  }
  SkinPreview preview(resource);
  return tessellab::RunDialog(context, preview);
}

}  // namespace

// Registers the command as "skin N" in the list that main searches and prints in its usage.
TESSEL_LAB_COMMAND(kSkinCommand, "skin", "N", "a dialog skin (152, 161, 165, 166, 219) with its placeholders",
                   RunSkin);
