/*
 * Drives the album-choice dialog before an upload. It shows the user's albums in a list, a tags
 * field, a public/private choice, and new-album and refresh buttons. On creation it fills the list
 * from the session's cached list body; if that yields no entry, it posts kRequestListMessage so
 * that RequestAlbumList fetches the list on task_, whose completion reaches OnAnswer through
 * WindowProc. Each list entry owns a heap copy of its SpecialInfo as item data, freed by EmptyList
 * before every refill and at teardown. Upload checks the selection, the queue and the tags, then
 * hands the choice to the client view and ends with kResultUpload.
 */
#include "control/dialogs/UploadAlbumWnd.h"

#include <cstdio>

#include "control/album/AlbumSelection.h"
#include "control/dialogs/NewAlbumWnd.h"
#include "control/credentials/IUFunction.h"
#include "control/protocol/AlbumAnswers.h"
#include "control/protocol/AlbumMessages.h"
#include "control/protocol/AlbumRequests.h"
#include "control/protocol/KeywordCheck.h"
#include "control/protocol/SpecialInfo.h"
#include "control/session/AlbumEndpoints.h"
#include "control/session/SessionState.h"
#include "control/widgets/StaticLink.h"
#include "control/widgets/ZQButton.h"
#include "platform/controls/MessageBox.h"
#include "platform/draw/DrawObjects.h"
#include "platform/draw/Font.h"
#include "platform/window/Messaging.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"
#include "platform/window/WindowState.h"

namespace {

constexpr double kFontPoints = 8.6;
constexpr unsigned kButtonFace = 149;
constexpr unsigned kNewAlbumIcon = 158;
constexpr unsigned kRadioStrip = 212;
constexpr platform::COLORREF kRadioBack = 0xF4F4F5;

}  // namespace

// The default tag check passes the trimmed text to CheckTags. The controls' windows are created
// later, in CreateControls.
CUploadAlbumWnd::CUploadAlbumWnd(IClientViewLink* view, HWND parent)
    : CSubWndBase(view, parent, SkinLocation()),
      public_(std::make_unique<CZQRadioButton>()),
      private_(std::make_unique<CZQRadioButton>()),
      new_album_(std::make_unique<CZQButton>()),
      refresh_(std::make_unique<CZQButton>()),
      back_(std::make_unique<CZQButton>()),
      upload_(std::make_unique<CZQButton>()),
      tag_check_([](std::string_view trimmed) { return album_protocol::CheckTags(trimmed); }) {}

// OnDestroy has already saved the selection and emptied the list. The later EmptyList frees
// whatever entries are still held and calls ResetContent only while the list window exists.
CUploadAlbumWnd::~CUploadAlbumWnd() {
  task_.Stop();
  DestroyWindow();
  EmptyList();
  if (font_ != nullptr) platform::DeleteObject(font_);
}

std::string CUploadAlbumWnd::SkinLocation() {
  char location[64];
  std::snprintf(location, sizeof location, "%s%d|%s", "res://", kSkinResource, "XML");
  return location;
}

HWND CUploadAlbumWnd::UploadButton() const { return upload_->m_hWnd; }
HWND CUploadAlbumWnd::RefreshButton() const { return refresh_->m_hWnd; }
HWND CUploadAlbumWnd::NewAlbumButton() const { return new_album_->m_hWnd; }
bool CUploadAlbumWnd::IsPublicChecked() const { return public_->GetCheck() == platform::BST_CHECKED; }

// Returns null for -1 (no selection) or any index out of range. The pointer stays owned by the
// list entry.
const SpecialInfo* CUploadAlbumWnd::AlbumAt(int index) const {
  if (index < 0 || index >= albums_.GetCount()) return nullptr;
  return reinterpret_cast<const SpecialInfo*>(albums_.GetItemData(index));
}

int CUploadAlbumWnd::OnCreate(platform::CREATESTRUCT* create) {
  const int result = CSubWndBase::OnCreate(create);
  if (result != 0) return result;
  CreateControls();
  // Without a link the cache is empty, so the request path runs and shows the not-logged-in box.
  const std::string cached = Link() != nullptr ? Link()->Session().CachedAlbumList() : std::string();
  if (!FillList(cached)) {
    SetStatus(kLoadingText, kInformationColour);
    EnableControls(false);
    // NOTE: posted, so that a box about a missing login comes after the
    // window exists and closing it does not cut its creation short.
    PostMessage(kRequestListMessage);
  }
  return 0;
}

void CUploadAlbumWnd::CreateControls() {
  using namespace platform;
  font_ = CreateFont(PointsToHeight(kFontPoints, 96), FW_NORMAL, false, false, "Tahoma");
  const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  // Like the other controls, it is placed by its skin element through BindObject below.
  albums_.Create(kAlbumListStyle, RECT{}, m_hWnd, kAlbumListId);
  tags_.Create(child | ES_AUTOHSCROLL, RECT{}, m_hWnd, kTagsId);
  public_->Create("", child, RECT{}, m_hWnd, kPublicCommand);
  private_->Create("", child, RECT{}, m_hWnd, kPrivateCommand);
  for (CZQRadioButton* radio : {public_.get(), private_.get()}) {
    radio->SetIconImage(kRadioStrip, "PNG");
    radio->SetFillColour(kRadioBack);
  }
  new_album_->Create("新建专辑", child, RECT{}, m_hWnd, kNewAlbumCommand);
  new_album_->SetBackgroundImage(kButtonFace, "PNG");
  new_album_->SetIconImage(kNewAlbumIcon, "PNG");
  refresh_->Create("刷新", child, RECT{}, m_hWnd, kRefreshCommand);
  refresh_->SetBackgroundImage(kButtonFace, "PNG");
  back_->Create("取消", child, RECT{}, m_hWnd, kCancelCommand);
  back_->SetBackgroundImage(kButtonFace, "PNG");
  upload_->Create("上传", child, RECT{}, m_hWnd, kUploadCommand);
  upload_->SetBackgroundImage(kButtonFace, "PNG");
  albums_.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font_), 0);
  tags_.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font_), 0);
  BindObject(albums_.m_hWnd, "CmbMyAlbums");
  BindObject(tags_.m_hWnd, "EditTags");
  // NOTE: this skin leaves the two choices out of its layout; they stay
  // hidden and the choice stays public.
  if (!BindObject(public_->m_hWnd, "radAlbumPublic")) platform::ShowWindow(public_->m_hWnd, SW_HIDE);
  if (!BindObject(private_->m_hWnd, "radAlbumPrivate")) platform::ShowWindow(private_->m_hWnd, SW_HIDE);
  BindObject(new_album_->m_hWnd, "BtnNewAlbum");
  BindObject(refresh_->m_hWnd, "BtnRefresh");
  BindObject(back_->m_hWnd, "BtnBack");
  BindObject(upload_->m_hWnd, "BtnUpload");
  // With the radios hidden, this default stays, and Upload passes 1 for public.
  public_->SetCheck(BST_CHECKED);
  // Tab order: list, tags, then the four buttons.
  focus_ring_ = {albums_.m_hWnd, tags_.m_hWnd, upload_->m_hWnd, back_->m_hWnd, refresh_->m_hWnd,
                 new_album_->m_hWnd};
  SetFocus(albums_.m_hWnd);
}

// Everything is disabled while a list request is out, and OnAnswer re-enables it.
void CUploadAlbumWnd::EnableControls(bool enable) {
  for (HWND control : {albums_.m_hWnd, tags_.m_hWnd, public_->m_hWnd, private_->m_hWnd, new_album_->m_hWnd,
                       refresh_->m_hWnd, back_->m_hWnd, upload_->m_hWnd}) {
    platform::EnableWindow(control, enable);
  }
}

// The entries must be deleted before ResetContent, because AlbumAt reads the item data that the
// reset would discard.
void CUploadAlbumWnd::EmptyList() {
  // The list owns the albums of its entries.
  for (int i = 0; i < albums_.GetCount(); ++i) delete AlbumAt(i);
  if (albums_.IsWindow()) {
    albums_.ResetContent();
  }
}

// Returns false for an empty body or when no entry could be added. An entry whose AddString fails
// is skipped before anything is allocated. On success the first entry is selected.
bool CUploadAlbumWnd::FillList(const std::string& body) {
  EmptyList();
  if (body.empty()) return false;
  for (const SpecialInfo& album : album_protocol::ParseAlbumList(body)) {
    const int index = albums_.AddString(album.name);
    if (index < 0) continue;
    albums_.SetItemData(index, reinterpret_cast<UINT_PTR>(new SpecialInfo(album)));
  }
  if (albums_.GetCount() == 0) return false;
  albums_.SetCurSel(0);
  return true;
}

// Without a login, or when Start fails, a box is shown and Close posts WM_CLOSE, which OnClose
// turns into EndModal(kResultCancel). The old list is dropped before the request, so a new answer
// always refills from scratch.
void CUploadAlbumWnd::RequestAlbumList() {
  IClientViewLink* view = Link();
  if (view == nullptr || !view->Session().IsLoggedIn()) {
    platform::MessageBox(m_hWnd, kNotLoggedInText, "", platform::MB_OK);
    Close();
    return;
  }
  task_.Stop();
  EmptyList();
  const std::string url = album_protocol::AlbumListUrl(view->Session());
  task_.SetUseProxy(view->Session().SystemProxy() != 0);
  loading_ = task_.Start(url.c_str(), m_hWnd) == 0;
  if (!loading_) {
    platform::MessageBox(m_hWnd, album_protocol::kAlbumListNetworkText, "提示",
                         platform::MB_OK | platform::MB_ICONERROR);
    Close();
  }
}

// Completions from other tasks, or when no list is loading, are ignored. The error outcomes post a
// close but still re-enable the controls, which stay up until WM_CLOSE is handled.
void CUploadAlbumWnd::OnAnswer(LPARAM task) {
  if (task != reinterpret_cast<LPARAM>(&task_) || !loading_) return;
  loading_ = false;
  task_.Stop();
  SetStatus(kReadyText);
  const bool ok = task_.GetResult() == common::CHttpRequestTask::kResultOk;
  const std::string body(task_.GetBody(), task_.GetBodyLength());
  const album_protocol::AlbumListAnswer answer = album_protocol::ReadAlbumListAnswer(ok, body);
  switch (answer.outcome) {
    case album_protocol::AlbumListOutcome::kAlbums: {
      FillList(body);
      CSessionState& session = Link()->Session();
      std::vector<SpecialInfo> shown;
      // The copies keep the list's order, so SelectAlbum's index is also the list index. That
      // index replaces the default first entry whenever the session's last album name matches an
      // entry.
      for (int i = 0; i < albums_.GetCount(); ++i) shown.push_back(*AlbumAt(i));
      if (auto index = album_rules::SelectAlbum(shown, session.LastAlbumName())) {
        albums_.SetCurSel(static_cast<int>(*index));
      }
      // The raw body is cached so that the next dialog can fill without a request.
      session.SetCachedAlbumList(body);
      break;
    }
    case album_protocol::AlbumListOutcome::kEmpty:
      // Returns without re-enabling the controls: NewAlbum disables them and requests again
      // itself, and the other branch closes.
      EmptyList();
      if (platform::MessageBox(m_hWnd, answer.message, "提示", platform::MB_YESNO | platform::MB_ICONQUESTION) ==
          platform::IDYES) {
        NewAlbum();
      } else {
        Close();
      }
      return;
    case album_protocol::AlbumListOutcome::kServiceError:
      platform::MessageBox(m_hWnd, answer.message, "错误", platform::MB_OK | platform::MB_ICONERROR);
      Close();
      break;
    case album_protocol::AlbumListOutcome::kNetworkError:
      platform::MessageBox(m_hWnd, answer.message, "提示", platform::MB_OK | platform::MB_ICONERROR);
      Close();
      break;
  }
  EnableControls(true);
}

// An opener set from outside replaces the modal new-album dialog. On success that dialog stores
// the new album's name as the last album name, so the reload below selects the new album.
void CUploadAlbumWnd::NewAlbum() {
  if (new_album_opener_) {
    new_album_opener_(*this);
  } else {
    CNewAlbumWnd window(Link(), m_hWnd);
    window.RunModal();
  }
  // The nested modal loop may have ended this window, and then there is nothing left to reload.
  if (!IsWindow()) return;
  SetStatus(kLoadingText, kInformationColour);
  EnableControls(false);
  RequestAlbumList();
}

// Checks run in order: a selected album, a non-empty upload queue, then the tags. Too many or too
// long tags focus the field. A refusal leaves the focus where it is, and kNoResponse returns with
// no box.
void CUploadAlbumWnd::Upload() {
  const int selected = albums_.GetCurSel();
  const SpecialInfo* album = AlbumAt(selected);
  if (album == nullptr) {
    platform::MessageBox(m_hWnd, kNoAlbumText, "提示", platform::MB_OK | platform::MB_ICONINFORMATION);
    return;
  }
  if (Link() == nullptr || Link()->UploadQueueEmpty()) {
    platform::MessageBox(m_hWnd, kNoPictureText, "提示", platform::MB_OK | platform::MB_ICONINFORMATION);
    return;
  }
  const std::string typed = tags_.GetWindowText();
  const album_rules::TagCheck check = album_rules::CheckTagText(typed, tag_check_);
  switch (check.verdict) {
    case album_rules::TagVerdict::kNoTags:
    case album_rules::TagVerdict::kAccepted:
      break;
    case album_rules::TagVerdict::kTooMany:
    case album_rules::TagVerdict::kTooLong:
      platform::MessageBox(m_hWnd, check.message, "提示", platform::MB_OK | platform::MB_ICONINFORMATION);
      platform::SetFocus(tags_.m_hWnd);
      return;
    case album_rules::TagVerdict::kRefused:
      platform::MessageBox(m_hWnd, check.message, "提示", platform::MB_OK | platform::MB_ICONERROR);
      return;
    case album_rules::TagVerdict::kNoResponse:
      return;
  }
  // The tags are read again from the field, untrimmed. The last argument is 0 only when the
  // private choice is checked.
  Link()->SetUploadChoice(album->id, album->name, tags_.GetWindowText(),
                          private_->GetCheck() == platform::BST_CHECKED ? 0 : 1);
  EndModal(kResultUpload);
}

// Posting lets the current handler return before OnClose ends the modal loop.
void CUploadAlbumWnd::Close() { PostMessage(WM_CLOSE); }

void CUploadAlbumWnd::OnConfirm() { Upload(); }
void CUploadAlbumWnd::OnDismiss() { EndModal(kResultCancel); }
void CUploadAlbumWnd::OnClose() { EndModal(kResultCancel); }
void CUploadAlbumWnd::OnAccept() { Upload(); }

bool CUploadAlbumWnd::OnCommand(UINT id, UINT code, HWND control) {
  switch (id) {
    case kNewAlbumCommand:
      NewAlbum();
      return true;
    case kRefreshCommand:
      // Clearing the last album name makes the reloaded list keep its first entry instead of
      // reselecting one.
      if (Link() != nullptr) Link()->Session().SetLastAlbumName(std::string());
      SetStatus(kLoadingText, kInformationColour);
      EnableControls(false);
      RequestAlbumList();
      return true;
    case kCancelCommand:
      EndModal(kResultCancel);
      return true;
    case kUploadCommand:
      Upload();
      return true;
    case kPublicCommand:
    case kPrivateCommand:
      public_->SetCheck(id == kPublicCommand ? platform::BST_CHECKED : platform::BST_UNCHECKED);
      private_->SetCheck(id == kPrivateCommand ? platform::BST_CHECKED : platform::BST_UNCHECKED);
      return true;
    case kTagHelpCommand:
      static_link::OpenAddress(album_endpoints::TagHelpEndpoint());
      return true;
    // Notifications from the list and the tags field are consumed without action.
    case kAlbumListId:
    case kTagsId:
      return true;
    default:
      return CSubWndBase::OnCommand(id, code, control);
  }
}

// The selection's name is saved before EmptyList clears the list, so the next dialog reopens on
// the same album.
void CUploadAlbumWnd::OnDestroy() {
  task_.Stop();
  loading_ = false;
  if (Link() != nullptr && albums_.GetCount() > 0) {
    const int selected = albums_.GetCurSel();
    if (selected >= 0) Link()->Session().SetLastAlbumName(albums_.GetLBText(selected));
  }
  EmptyList();
  CSubWndBase::OnDestroy();
}

// Routes task completions to OnAnswer and the posted list request to RequestAlbumList. Everything
// else goes to the base.
LRESULT CUploadAlbumWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == common::CHttpRequestTask::kCompletionMessage) {
    OnAnswer(lParam);
    return 0;
  }
  if (message == kRequestListMessage) {
    RequestAlbumList();
    return 0;
  }
  return CSubWndBase::WindowProc(message, wParam, lParam);
}
