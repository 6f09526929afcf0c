// CNewAlbumWnd: the small dialog in which the user creates an album: name,
// description, open or password-protected, and the password. Lengths are
// counted in code-page bytes as the user types; the words are checked with
// the service, then the creation runs on a simple request task (0x1401). On
// success the new album's name becomes the session's last album name, so that
// the album window selects it when its list comes back.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/request/HttpRequestTask.h"
#include "control/dialogs/SubWndBase.h"
#include "control/protocol/KeywordCheck.h"
#include "platform/controls/Edit.h"

class CZQButton;
class CZQRadioButton;

class CNewAlbumWnd : public CSubWndBase {
 public:
  static constexpr UINT kNameId = 32014;
  static constexpr UINT kDescriptionId = 32015;
  static constexpr UINT kPasswordId = 32024;
  static constexpr UINT kCancelCommand = 32012;
  static constexpr UINT kCreateCommand = 32016;
  static constexpr UINT kPublicId = 104;
  static constexpr UINT kProtectedId = 105;
  static constexpr int kSkinResource = 165;
  static constexpr int kResultCreated = 1;
  static constexpr int kResultCancel = 2;

  static constexpr const char* kSubmittingText = "正在提交信息，请稍候...";
  static constexpr const char* kReadyText = "就绪";

  // The album-name check: the name and description as typed.
  using NameCheck = std::function<album_protocol::KeywordVerdict(std::string_view name, std::string_view description)>;

  CNewAlbumWnd(IClientViewLink* view, HWND parent, std::string location = SkinLocation());
  ~CNewAlbumWnd() override;

  static std::string SkinLocation();

  // How the words are checked (the built-in check by default).
  void SetNameCheck(NameCheck check) { name_check_ = std::move(check); }

  platform::CEdit& NameField() { return name_; }
  platform::CEdit& DescriptionField() { return description_; }
  platform::CEdit& PasswordField() { return password_; }
  HWND CreateButton() const;
  bool IsProtectedChecked() const;
  // The text of a skin element ("NameEditStatus", "CommentEditStatus").
  std::string ElementText(const char* id) const;
  bool IsSubmitting() const { return submitting_; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  int OnCreate(platform::CREATESTRUCT* create) override;
  void OnDestroy() override;
  bool OnCommand(UINT id, UINT code, HWND control) override;
  void OnConfirm() override;
  void OnDismiss() override;
  void OnAccept() override;

 private:
  // Posted on a change of a field (wParam its id): checks its length.
  static constexpr UINT kGuardMessage = WM_USER + 0x165;

  void CreateControls();
  // Holds the password to its number of characters.
  void GuardPassword();
  // Cuts the field's text to `limit` code-page bytes and writes the note.
  void GuardLength(platform::CEdit& field, size_t limit, const char* note_id);
  void SetElementText(const char* id, const std::string& text);
  void ChooseProtection(bool is_protected);
  void Submit();
  void OnAnswer(LPARAM task);
  void EnableControls(bool enable);

  platform::CEdit name_;
  platform::CEdit description_;
  platform::CEdit password_;
  std::unique_ptr<CZQButton> back_;
  std::unique_ptr<CZQButton> create_;
  std::unique_ptr<CZQRadioButton> public_;
  std::unique_ptr<CZQRadioButton> protected_;
  platform::HFONT font_ = nullptr;
  common::CHttpRequestTask task_;
  NameCheck name_check_;
  bool submitting_ = false;
  bool guarding_ = false;
};
