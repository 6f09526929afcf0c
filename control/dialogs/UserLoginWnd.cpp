/*
 * Runs the login window. At creation the controls are built and filled from stored credentials.
 * Login checks the two fields and starts one request on task_, and the completion message routed
 * through WindowProc lands in OnAnswer. waiting_ is true only while a request is out: it blocks a
 * second Login, makes OnAnswer ignore stray completions, and matches the controls being disabled.
 * A successful answer is applied to the client view's session, the credentials are saved, the
 * quota panel is sent a request and the window closes itself; every other outcome leaves it open
 * with a red status.
 */
#include "control/dialogs/UserLoginWnd.h"

#include <cstdio>

#include "control/credentials/IUFunction.h"
#include "control/protocol/AlbumAnswers.h"
#include "control/protocol/AlbumRequests.h"
#include "control/session/AlbumEndpoints.h"
#include "control/session/SessionState.h"
#include "control/widgets/StaticLink.h"
#include "control/widgets/ZQButton.h"
#include "platform/controls/MessageBox.h"
#include "platform/draw/DrawObjects.h"
#include "platform/draw/Font.h"
#include "platform/window/Messaging.h"
#include "platform/window/Painting.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"
#include "platform/window/WindowState.h"

namespace {

// Point size of the edit and check-box font, turned into a height for 96 dots per inch in
// CreateControls.
constexpr double kFontPoints = 8.6;
// Message sent to the quota panel after a successful login; the panel's window comes from the
// client view.
constexpr UINT kQuotaRequest = 0x403;
// Image resource used as the background of both buttons, loaded as type PNG.
constexpr unsigned kButtonFace = 149;

}  // namespace

// The buttons are owned through unique_ptr and made here, but their windows are created only in
// CreateControls, so LoginButton and CancelButton give real handles only after OnCreate.
CUserLoginWnd::CUserLoginWnd(IClientViewLink* view, HWND parent, int allow_auto_login)
    : CSubWndBase(view, parent, SkinLocation()),
      allow_auto_login_(allow_auto_login),
      login_(std::make_unique<CZQButton>()),
      cancel_(std::make_unique<CZQButton>()) {}

CUserLoginWnd::~CUserLoginWnd() {
  // An answer still on its way is abandoned: the task is stopped before the
  // window it reports to is gone.
  task_.Stop();
  // The font is created in CreateControls, so a window that never got that far has no font to
  // free.
  if (font_ != nullptr) platform::DeleteObject(font_);
}

std::string CUserLoginWnd::SkinLocation() {
  char location[64];
  std::snprintf(location, sizeof location, "%s%d|%s", "res://", kSkinResource, "XML");
  return location;
}

HWND CUserLoginWnd::LoginButton() const { return login_->m_hWnd; }
HWND CUserLoginWnd::CancelButton() const { return cancel_->m_hWnd; }

int CUserLoginWnd::OnCreate(platform::CREATESTRUCT* create) {
  // The base's creation work comes first; a nonzero result aborts creation before any control
  // exists.
  const int result = CSubWndBase::OnCreate(create);
  if (result != 0) return result;
  CreateControls();
  // The credentials are read after the controls exist so that they can be put into the fields and,
  // for auto login, the login command can be posted.
  ReadStoredCredentials();
  return 0;
}

void CUserLoginWnd::CreateControls() {
  using namespace platform;
  font_ = CreateFont(PointsToHeight(kFontPoints, 96), FW_NORMAL, false, false, "Tahoma");
  // Each control starts with an empty rectangle; BindObject below ties each one to a named skin
  // element.
  const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  name_.Create(child | ES_AUTOHSCROLL, RECT{}, m_hWnd, kNameId);
  password_.Create(child | ES_AUTOHSCROLL | ES_PASSWORD, RECT{}, m_hWnd, kPasswordId);
  auto_login_.Create("", child | BS_AUTOCHECKBOX, RECT{}, m_hWnd, kAutoLoginId);
  login_->Create("登录", child, RECT{}, m_hWnd, kLoginId);
  login_->SetBackgroundImage(kButtonFace, "PNG");
  cancel_->Create("取消", child, RECT{}, m_hWnd, kCancelId);
  cancel_->SetBackgroundImage(kButtonFace, "PNG");
  // The CZQButton buttons are left out: only the edits and the check box get font_.
  for (CWnd* control : {static_cast<CWnd*>(&name_), static_cast<CWnd*>(&password_),
                        static_cast<CWnd*>(&auto_login_)}) {
    control->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font_), 0);
  }
  BindObject(name_.m_hWnd, "EditUserID");
  BindObject(password_.m_hWnd, "EditPassword");
  BindObject(auto_login_.m_hWnd, "CheckAutoLogin");
  BindObject(login_->m_hWnd, "ButtonLogin");
  BindObject(cancel_->m_hWnd, "ButtonCancel");
  // EnableControls walks this same list, so any control added here is also disabled while a
  // request runs.
  focus_ring_ = {name_.m_hWnd, password_.m_hWnd, auto_login_.m_hWnd, login_->m_hWnd, cancel_->m_hWnd};
  // The session's login name goes in first; stored credentials read next overwrite it when there
  // are any.
  if (Link() != nullptr) name_.SetWindowText(Link()->Session().LoginName());
}

void CUserLoginWnd::ReadStoredCredentials() {
  std::string name, password;
  int auto_login = 0;
  // A zero result means nothing stored: the fields keep what CreateControls put there, and auto
  // login counts as off whatever the call wrote.
  if (IUFunction::GetUserInfo(&name, &password, &auto_login) != 0) {
    name_.SetWindowText(name);
    password_.SetWindowText(password);
  } else {
    auto_login = 0;
  }
  auto_login_.SetCheck(auto_login != 0 ? platform::BST_CHECKED : platform::BST_UNCHECKED);
  // Auto login needs both the opener's permission and the stored flag. It posts the login command
  // instead of calling Login, so the login runs once the window handles its messages. If either
  // field is empty, no login is posted and the focus is not moved.
  if (allow_auto_login_ == 0 || auto_login == 0) {
    platform::SetFocus(name_.m_hWnd);
  } else if (!name_.GetWindowText().empty() && !password_.GetWindowText().empty()) {
    PostMessage(WM_COMMAND, kLoginId, 0);
  }
}

void CUserLoginWnd::EnableControls(bool enable) {
  // All five controls of focus_ring_ are covered, the buttons included.
  for (HWND control : focus_ring_) platform::EnableWindow(control, enable);
}

void CUserLoginWnd::OpenInBrowser(const std::string& address) { static_link::OpenAddress(address); }

void CUserLoginWnd::OnConfirm() { Login(); }

void CUserLoginWnd::OnDismiss() { PostMessage(WM_CLOSE); }

void CUserLoginWnd::Login() {
  // A second Enter while the request runs must not start another one.
  if (waiting_) return;
  const std::string name = name_.GetWindowText();
  const std::string password = password_.GetWindowText();
  // Empty fields are refused before anything is sent, and the focus moves to the empty one; the
  // name is checked first.
  if (name.empty()) {
    SetStatus(kEmptyNameText, kErrorColour);
    platform::SetFocus(name_.m_hWnd);
    return;
  }
  if (password.empty()) {
    SetStatus(kEmptyPasswordText, kErrorColour);
    platform::SetFocus(password_.m_hWnd);
    return;
  }
  // Without a client view there is no session to log in with, and nothing is shown.
  if (Link() == nullptr) return;
  CSessionState& session = Link()->Session();
  // The password and a cleared album flag go into the session before the request, and a failed
  // login leaves them that way.
  session.SetPassword(password);
  session.SetAlbumEnabled(0);
  const std::string url = album_protocol::LoginUrl(session, name, password);
  SetStatus(kLoggingInText, kInformationColour);
  // Any earlier request is stopped so that the task can be started again.
  task_.Stop();
  task_.SetUseProxy(session.SystemProxy() != 0);
  // A nonzero Start means the request was not sent: the rejected text is shown and, because
  // waiting_ stays false, the controls stay enabled.
  if (task_.Start(url.c_str(), m_hWnd) != 0) {
    SetStatus(album_protocol::LoginFailureText(album_protocol::LoginOutcome::kRejected), kErrorColour);
    return;
  }
  waiting_ = true;
  EnableControls(false);
}

void CUserLoginWnd::OnAnswer(LPARAM task) {
  // Only our own task's answer counts; anything else is not ours to read.
  if (task != reinterpret_cast<LPARAM>(&task_) || !waiting_) return;
  waiting_ = false;
  EnableControls(true);
  // The check box is read when the answer arrives, not when Login was pressed.
  const int auto_login = auto_login_.GetCheck() == platform::BST_CHECKED ? 1 : 0;
  task_.Stop();
  // After a failed transfer the answer is read from an empty body rather than from whatever the
  // task holds.
  const std::string body =
      task_.GetResult() == common::CHttpRequestTask::kResultOk ? std::string(task_.GetBody()) : std::string();
  const album_protocol::LoginAnswer answer = album_protocol::ReadLoginAnswer(body);
  const std::string name = name_.GetWindowText();
  const std::string password = password_.GetWindowText();
  // For an account that is not activated, the user is asked whether to open the activation page,
  // built from the typed name and password. Either answer leaves the window open with the failure
  // text.
  if (answer.outcome == album_protocol::LoginOutcome::kNotActivated) {
    if (platform::MessageBox(m_hWnd, kActivateQuestion, "提示", platform::MB_YESNO | platform::MB_ICONINFORMATION) ==
        platform::IDYES) {
      OpenInBrowser(album_protocol::ActivationUrl(album_endpoints::ActivationEndpoint(), name, password));
    }
    SetStatus(album_protocol::LoginFailureText(answer.outcome), kErrorColour);
    return;
  }
  if (answer.outcome != album_protocol::LoginOutcome::kSuccess) {
    SetStatus(album_protocol::LoginFailureText(answer.outcome), kErrorColour);
    return;
  }
  IClientViewLink* view = Link();
  if (view == nullptr) return;
  // Only a success applies the answer to the client view's session, under the typed name.
  album_protocol::ApplyLoginAnswer(answer, name, &view->Session());
  // Another user's (or the same user's new) session starts with an empty queue.
  view->ClearUploadQueue();
  view->RedrawPanels();
  view->UpdateToolBars();
  // The credentials are saved with the check-box state read above, so unchecking the box stores
  // auto login as off.
  IUFunction::SaveUserInfo(name, password, auto_login);
  // The host top-level window is shown only when a quota panel exists too.
  if (HWND panel = view->QuotaPanel()) {
    platform::SendMessage(panel, kQuotaRequest, 0, 0);
    if (HWND top = view->HostTopLevel()) {
      platform::ShowWindow(top, SW_SHOW);
      platform::UpdateWindow(top);
    }
  }
  PostMessage(WM_CLOSE);
}

bool CUserLoginWnd::OnCommand(UINT id, UINT code, HWND control) {
  switch (id) {
    case kNewUserCommand:
      OpenInBrowser(album_endpoints::NewUserEndpoint());
      return true;
    case kRecoverPasswordCommand:
      OpenInBrowser(album_endpoints::PasswordRecoveryEndpoint());
      return true;
    case kAutoLoginTextCommand:
      // The text beside the check box toggles it, but only while the box is enabled, so not while
      // a request runs.
      if (platform::IsWindowEnabled(auto_login_.m_hWnd)) {
        auto_login_.SetCheck(auto_login_.GetCheck() == platform::BST_CHECKED ? platform::BST_UNCHECKED
                                                                              : platform::BST_CHECKED);
      }
      return true;
    // Commands from the edits and the check box are handled here and not passed to the base.
    case kPasswordId:
    case kNameId:
    case kAutoLoginId:
      return true;
    default:
      return CSubWndBase::OnCommand(id, code, control);
  }
}

// Accept, like Confirm, goes through Login, so the waiting_ guard covers both.
void CUserLoginWnd::OnAccept() { Login(); }

bool CUserLoginWnd::PreTranslateMessage(platform::MSG& msg) {
  // Tab is detected before the base handles the message; the focus is checked afterwards, once the
  // base has moved it.
  const bool tab = msg.message == WM_KEYDOWN && msg.wParam == VK_TAB;
  const bool used = CSubWndBase::PreTranslateMessage(msg);
  // The password field reached with Tab shows all its text selected, so that
  // typing replaces it.
  if (tab && used && platform::GetFocus() == password_.m_hWnd) {
    // EM_SETSEL from 0 to -1 selects the whole text.
    password_.SendMessage(platform::EM_SETSEL, 0, -1);
  }
  return used;
}

void CUserLoginWnd::OnDestroy() {
  // Stopping the task and clearing waiting_ makes any completion that still arrives fail
  // OnAnswer's check.
  task_.Stop();
  waiting_ = false;
  CSubWndBase::OnDestroy();
}

LRESULT CUserLoginWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The task's completion carries the task's own address in lParam, and OnAnswer compares it with
  // task_.
  if (message == common::CHttpRequestTask::kCompletionMessage) {
    OnAnswer(lParam);
    return 0;
  }
  return CSubWndBase::WindowProc(message, wParam, lParam);
}
