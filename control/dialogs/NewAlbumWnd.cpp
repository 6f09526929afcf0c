/*
 * Drives the new-album dialog. It builds the edit fields, buttons and the open/protected choice,
 * and binds each of them to a skin element. After every edit change it posts a guard message that
 * holds the field's length once the change is complete. Submit checks the input locally, then with
 * the name check, and then starts task_; the task's completion message comes back through
 * WindowProc to OnAnswer. submitting_ blocks repeated submits and drops stray answers, and
 * guarding_ marks the text replacements the guards make themselves.
 */
#include "control/dialogs/NewAlbumWnd.h"

#include <cstdio>

#include "control/album/NewAlbumRules.h"
#include "control/album/TextRules.h"
#include "control/protocol/AlbumAnswers.h"
#include "control/protocol/AlbumMessages.h"
#include "control/protocol/AlbumRequests.h"
#include "control/session/SessionState.h"
#include "control/widgets/ZQButton.h"
#include "platform/controls/MessageBox.h"
#include "platform/draw/DrawObjects.h"
#include "platform/draw/Font.h"
#include "platform/window/Messaging.h"
#include "platform/window/Painting.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"
#include "platform/window/WindowState.h"
#include "skin/Document.h"
#include "skin/elements/TextElement.h"

namespace {

constexpr double kFontPoints = 8.6;
constexpr unsigned kButtonFace = 149;
constexpr unsigned kRadioStrip = 212;
constexpr platform::COLORREF kRadioBack = 0xF4F4F5;
// IDs of the skin text elements that GuardLength fills with the remaining-length note.
constexpr const char* kNameNote = "NameEditStatus";
constexpr const char* kDescriptionNote = "CommentEditStatus";

}  // namespace

// The buttons are allocated here, but their windows are created only in CreateControls. The
// default check dereferences view each time it runs, so view must outlive any Submit that reaches
// it. SetNameCheck replaces it, and an empty check skips the step.
CNewAlbumWnd::CNewAlbumWnd(IClientViewLink* view, HWND parent, std::string location)
    : CSubWndBase(view, parent, std::move(location)),
      back_(std::make_unique<CZQButton>()),
      create_(std::make_unique<CZQButton>()),
      public_(std::make_unique<CZQRadioButton>()),
      protected_(std::make_unique<CZQRadioButton>()),
      name_check_([view](std::string_view name, std::string_view description) {
        return album_protocol::CheckAlbumName(view->Session(), name, description);
      }) {}

// The font is deleted only after DestroyWindow, because the edits were given it through WM_SETFONT
// and must not keep a deleted font.
CNewAlbumWnd::~CNewAlbumWnd() {
  task_.Stop();
  DestroyWindow();
  if (font_ != nullptr) platform::DeleteObject(font_);
}

std::string CNewAlbumWnd::SkinLocation() {
  char location[64];
  std::snprintf(location, sizeof location, "%s%d|%s", "res://", kSkinResource, "XML");
  return location;
}

HWND CNewAlbumWnd::CreateButton() const { return create_->m_hWnd; }
bool CNewAlbumWnd::IsProtectedChecked() const { return protected_->GetCheck() == platform::BST_CHECKED; }

// A nonzero result from the base is passed through and no controls are built.
int CNewAlbumWnd::OnCreate(platform::CREATESTRUCT* create) {
  const int result = CSubWndBase::OnCreate(create);
  if (result != 0) return result;
  CreateControls();
  return 0;
}

void CNewAlbumWnd::CreateControls() {
  using namespace platform;
  // The font is created once per window and freed in the destructor.
  font_ = CreateFont(PointsToHeight(kFontPoints, 96), FW_NORMAL, false, false, "Tahoma");
  const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  // Every control starts with an empty rectangle. BindObject below hands placement to the skin
  // element of the given name.
  name_.Create(child | ES_AUTOHSCROLL, RECT{}, m_hWnd, kNameId);
  description_.Create(child | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, RECT{}, m_hWnd, kDescriptionId);
  back_->Create("取消", child, RECT{}, m_hWnd, kCancelCommand);
  back_->SetBackgroundImage(kButtonFace, "PNG");
  create_->Create("新建", child, RECT{}, m_hWnd, kCreateCommand);
  create_->SetBackgroundImage(kButtonFace, "PNG");
  public_->Create("", child, RECT{}, m_hWnd, kPublicId);
  protected_->Create("", child, RECT{}, m_hWnd, kProtectedId);
  for (CZQRadioButton* radio : {public_.get(), protected_.get()}) {
    radio->SetIconImage(kRadioStrip, "PNG");
    radio->SetFillColour(kRadioBack);
  }
  password_.Create(child | ES_AUTOHSCROLL | ES_PASSWORD, RECT{}, m_hWnd, kPasswordId);
  // Only the three edits get the font. The buttons and radios keep their own drawing.
  for (CEdit* edit : {&name_, &description_, &password_}) {
    edit->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font_), 0);
  }
  BindObject(name_.m_hWnd, "EdtAlbumName");
  BindObject(description_.m_hWnd, "EdtAlbumComment");
  BindObject(back_->m_hWnd, "BtnBack");
  BindObject(create_->m_hWnd, "BtnCreate");
  BindObject(public_->m_hWnd, "BtnRadioSec0");
  BindObject(protected_->m_hWnd, "BtnRadioSec1");
  BindObject(password_.m_hWnd, "EdtSecPwd");
  name_.SetLimitText(album_rules::kAlbumNameLimit);
  description_.SetLimitText(album_rules::kAlbumDescriptionLimit);
  // NOTE: the password is limited in characters, not code-page bytes (which
  // the edit's own limit counts): the guard on its changes holds it.
  public_->SetCheck(BST_CHECKED);
  // Disabled because the open choice starts checked. ChooseProtection is the only place that
  // enables it.
  EnableWindow(password_.m_hWnd, false);
  // Tab order across the editable fields only.
  focus_ring_ = {name_.m_hWnd, description_.m_hWnd, password_.m_hWnd};
  SetFocus(name_.m_hWnd);
}

// Invalidating both before and after the change repaints the old extent and the new one, and the
// parent's layout is redone because the text's size may change. Without a document, or when the ID
// is not a text element, nothing happens.
void CNewAlbumWnd::SetElementText(const char* id, const std::string& text) {
  VELL::Document* document = GetDocument();
  auto* element = document != nullptr ? dynamic_cast<VELL::TextElement*>(document->FindById(id)) : nullptr;
  if (element == nullptr) return;
  element->Invalidate();
  element->SetText(text);
  element->RelayoutParent();
  element->Invalidate();
}

std::string CNewAlbumWnd::ElementText(const char* id) const {
  VELL::Document* document = GetDocument();
  auto* element = document != nullptr ? dynamic_cast<VELL::TextElement*>(document->FindById(id)) : nullptr;
  return element != nullptr ? element->Text() : std::string();
}

// Returns at once while a guard is replacing text. The note is rewritten on every call, even when
// nothing was cut.
void CNewAlbumWnd::GuardLength(platform::CEdit& field, size_t limit, const char* note_id) {
  if (guarding_) return;
  const std::string text = field.GetWindowText();
  const album_rules::FittedText fitted = album_rules::FitToCodePageLimit(text, limit);
  if (fitted.cut) {
    // Replacing the text changes it again; that change is ours.
    guarding_ = true;
    field.SetWindowText(fitted.text);
    // Puts the caret after the last kept byte, so typing continues at the end.
    field.SendMessage(platform::EM_SETSEL, fitted.text.size(), fitted.text.size());
    guarding_ = false;
  }
  SetElementText(note_id, album_rules::RemainingLengthNote(fitted.text, limit));
}

// Counts characters as UTF-8 sequences. Each step takes one lead byte plus any following 10xxxxxx
// bytes. For the bytes 61 C3 A9 with a limit of 1, end stops at 1 and only "a" is kept. Unlike
// GuardLength, no note is written.
void CNewAlbumWnd::GuardPassword() {
  const std::string text = password_.GetWindowText();
  size_t chars = 0, end = 0;
  while (end < text.size() && chars < album_rules::kAlbumPasswordMaxChars) {
    ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    ++chars;
  }
  if (end < text.size()) {
    guarding_ = true;
    password_.SetWindowText(text.substr(0, end));
    password_.SendMessage(platform::EM_SETSEL, end, end);
    guarding_ = false;
  }
}

// Keeps the two radios exclusive by hand. The password can be typed only while the protected
// choice is on.
void CNewAlbumWnd::ChooseProtection(bool is_protected) {
  public_->SetCheck(is_protected ? platform::BST_UNCHECKED : platform::BST_CHECKED);
  protected_->SetCheck(is_protected ? platform::BST_CHECKED : platform::BST_UNCHECKED);
  platform::EnableWindow(password_.m_hWnd, is_protected);
}

void CNewAlbumWnd::EnableControls(bool enable) {
  for (HWND control : {name_.m_hWnd, description_.m_hWnd, back_->m_hWnd, create_->m_hWnd}) {
    platform::EnableWindow(control, enable);
  }
}

// The order is: login, then the local rules (which focus the offending field), then the name check
// on the trimmed name, then the request. A failed Start shows the answer reader's failure text and
// leaves submitting_ false and the controls enabled.
void CNewAlbumWnd::Submit() {
  if (submitting_) return;
  IClientViewLink* view = Link();
  if (view == nullptr || !view->Session().IsLoggedIn()) {
    SetStatus(album_rules::kNotLoggedInText, kErrorColour);
    return;
  }
  album_rules::NewAlbumInput input;
  input.name = name_.GetWindowText();
  input.description = description_.GetWindowText();
  input.passwordProtected = IsProtectedChecked();
  // The password is sent only for a protected album, whatever the field holds.
  input.password = input.passwordProtected ? password_.GetWindowText() : std::string();
  const album_rules::NewAlbumProblem problem = album_rules::CheckNewAlbum(input);
  if (!problem.message.empty()) {
    SetStatus(problem.message, kErrorColour);
    switch (problem.field) {
      case album_rules::NewAlbumField::kName:
        platform::SetFocus(name_.m_hWnd);
        break;
      case album_rules::NewAlbumField::kDescription:
        platform::SetFocus(description_.m_hWnd);
        break;
      case album_rules::NewAlbumField::kPassword:
        platform::SetFocus(password_.m_hWnd);
        break;
      case album_rules::NewAlbumField::kNone:
        break;
    }
    return;
  }
  // Only the name is trimmed. The description goes to the check and the URL as typed.
  const std::string name(album_rules::TrimBlanks(input.name));
  // Only kRefused stops the submit; any other verdict goes on to the request.
  if (name_check_ && name_check_(name, input.description) == album_protocol::KeywordVerdict::kRefused) {
    platform::MessageBox(m_hWnd, album_protocol::kAlbumNameRefusedText, "提示",
                         platform::MB_OK | platform::MB_ICONERROR);
    return;
  }
  CSessionState& session = view->Session();
  const std::string url =
      album_protocol::CreateAlbumUrl(session, name, input.description, input.passwordProtected, input.password);
  task_.Stop();
  task_.SetUseProxy(session.SystemProxy() != 0);
  if (task_.Start(url.c_str(), m_hWnd) != 0) {
    platform::MessageBox(m_hWnd,
                         album_protocol::ReadCreateAlbumAnswer(false, std::string_view()).message, "错误",
                         platform::MB_OK | platform::MB_ICONERROR);
    return;
  }
  // Set only after Start succeeds, so that OnAnswer accepts only the completion of this request.
  submitting_ = true;
  SetStatus(kSubmittingText, kInformationColour);
  EnableControls(false);
}

// An answer is accepted only if its lParam is &task_ and a submit is pending, so a completion
// after OnDestroy is dropped. On success, the session stores the name field's untrimmed text and
// the dialog ends with kResultCreated. On failure, a box is shown and the dialog stays open with
// its controls enabled again.
void CNewAlbumWnd::OnAnswer(LPARAM task) {
  if (task != reinterpret_cast<LPARAM>(&task_) || !submitting_) return;
  submitting_ = false;
  task_.Stop();
  SetStatus(kReadyText);
  EnableControls(true);
  const bool ok = task_.GetResult() == common::CHttpRequestTask::kResultOk;
  const album_protocol::CreateAlbumAnswer answer =
      album_protocol::ReadCreateAlbumAnswer(ok, std::string_view(task_.GetBody(), task_.GetBodyLength()));
  if (answer.created) {
    if (Link() != nullptr) Link()->Session().SetLastAlbumName(name_.GetWindowText());
    EndModal(kResultCreated);
    return;
  }
  platform::MessageBox(m_hWnd, answer.message, "错误", platform::MB_OK | platform::MB_ICONERROR);
}

void CNewAlbumWnd::OnConfirm() { Submit(); }
void CNewAlbumWnd::OnDismiss() { EndModal(kResultCancel); }
void CNewAlbumWnd::OnAccept() { Submit(); }

// Edit changes are not guarded inline but posted. Changes raised by a guard's own SetWindowText
// arrive while guarding_ is set and are not posted again.
bool CNewAlbumWnd::OnCommand(UINT id, UINT code, HWND control) {
  switch (id) {
    case kNameId:
    case kDescriptionId:
      // NOTE: the guard runs once the change is complete: replacing a text
      // view's text from inside its own change would break the change.
      if (code == platform::EN_CHANGE && !guarding_) PostMessage(kGuardMessage, id);
      return true;
    case kPasswordId:
      if (code == platform::EN_CHANGE && !guarding_) PostMessage(kGuardMessage, id);
      return true;
    case kPublicId:
    case kProtectedId:
      ChooseProtection(id == kProtectedId);
      return true;
    case kCancelCommand:
      EndModal(kResultCancel);
      return true;
    case kCreateCommand:
      Submit();
      return true;
    default:
      return CSubWndBase::OnCommand(id, code, control);
  }
}

// Clearing submitting_ makes any later completion fail the check in OnAnswer.
void CNewAlbumWnd::OnDestroy() {
  task_.Stop();
  submitting_ = false;
  CSubWndBase::OnDestroy();
}

LRESULT CNewAlbumWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == common::CHttpRequestTask::kCompletionMessage) {
    OnAnswer(lParam);
    return 0;
  }
  // Each posted guard names its field in wParam. It is skipped once the window is no longer valid.
  if (message == kGuardMessage) {
    if (!IsWindow()) return 0;
    if (wParam == kNameId) GuardLength(name_, album_rules::kAlbumNameLimit, kNameNote);
    if (wParam == kDescriptionId) GuardLength(description_, album_rules::kAlbumDescriptionLimit, kDescriptionNote);
    if (wParam == kPasswordId) GuardPassword();
    return 0;
  }
  return CSubWndBase::WindowProc(message, wParam, lParam);
}
