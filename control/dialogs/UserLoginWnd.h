// CUserLoginWnd: the small modal window in which the user logs in to the
// album service by hand or, when Quillon starts, from the remembered
// credentials. The request runs on a simple request task and comes back as
// 0x1401; every outcome is shown on the skin's status line and only a
// success closes the window.
#pragma once

#include <memory>
#include <string>

#include "common/request/HttpRequestTask.h"
#include "control/dialogs/SubWndBase.h"
#include "platform/controls/Button.h"
#include "platform/controls/Edit.h"
#include "platform/draw/DrawTypes.h"

class CZQButton;

class CUserLoginWnd : public CSubWndBase {
 public:
  static constexpr UINT kNameId = 0xE900;
  static constexpr UINT kPasswordId = 0xE901;
  static constexpr UINT kAutoLoginId = 32017;
  static constexpr UINT kLoginId = 1;
  static constexpr UINT kCancelId = 2;
  static constexpr UINT kNewUserCommand = 32019;
  static constexpr UINT kRecoverPasswordCommand = 32020;
  static constexpr UINT kAutoLoginTextCommand = 32023;
  static constexpr int kSkinResource = 152;

  // Texts of the status line and the activation question.
  static constexpr const char* kEmptyNameText = "请填写登录名";
  static constexpr const char* kEmptyPasswordText = "请填写密码";
  static constexpr const char* kLoggingInText = "正在登录，请稍候...";
  static constexpr const char* kActivateQuestion = "用户的相册尚未启用。是否要激活相册功能？";

  // `allow_auto_login` is 1 when the opener lets stored credentials log in
  // without a key press (Quillon at start), else 0.
  CUserLoginWnd(IClientViewLink* view, HWND parent, int allow_auto_login);
  ~CUserLoginWnd() override;

  // The skin location "res://152|XML".
  static std::string SkinLocation();

  platform::CEdit& NameField() { return name_; }
  platform::CEdit& PasswordField() { return password_; }
  platform::CButton& AutoLoginBox() { return auto_login_; }
  HWND LoginButton() const;
  HWND CancelButton() const;
  // Whether a login request is on its way.
  bool IsWaiting() const { return waiting_; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Tab as the base moves it, selecting the password's text when it lands there.
  bool PreTranslateMessage(platform::MSG& msg) override;

 protected:
  int OnCreate(platform::CREATESTRUCT* create) override;
  void OnDestroy() override;
  bool OnCommand(UINT id, UINT code, HWND control) override;
  void OnConfirm() override;
  void OnDismiss() override;
  void OnAccept() override;

 private:

  void CreateControls();
  void ReadStoredCredentials();
  void Login();
  void OnAnswer(LPARAM task);
  void EnableControls(bool enable);
  void OpenInBrowser(const std::string& address);

  int allow_auto_login_;
  platform::CEdit name_;
  platform::CEdit password_;
  platform::CButton auto_login_;
  std::unique_ptr<CZQButton> login_;
  std::unique_ptr<CZQButton> cancel_;
  platform::HFONT font_ = nullptr;
  common::CHttpRequestTask task_;
  bool waiting_ = false;
};
