/*
 * Runs one upload batch in a modal window and shows its progress. OnCreate posts
 * kRequestInfoMessage; WindowProc turns it into RequestAlbumInfo, and the HTTP completion leads
 * through OnAlbumInfo to StartBatch with the album's picture count. StartBatch builds a
 * CUploadBatchDriver with this window as its listener, and the driver then calls back into
 * AskUploadFirst, ShowStatus, OnPictureStarted, OnProgress, OnPictureFailed and OnBatchFinished.
 * Dispatcher results come back as WM_WORK_UPLOAD_* messages and are forwarded to the driver. The
 * window holds its own references on `current_item_` and on every error item, and Cancel ends the
 * modal loop from any state.
 */
#include "control/progress/UploadProgressWnd.h"

#include <climits>
#include <cstdio>

#include "common/text/Format.h"
#include "control/batch/BatchTexts.h"
#include "control/batch/DispatcherJobSink.h"
#include "control/credentials/IUFunction.h"
#include "control/dispatch/DispatchMessages.h"
#include "control/items/ImageItem.h"
#include "control/items/ItemCell.h"
#include "control/progress/UploadErrorInfoWnd.h"
#include "control/protocol/AlbumRequests.h"
#include "control/protocol/AlbumServiceClient.h"
#include "control/session/AlbumEndpoints.h"
#include "control/session/SessionState.h"
#include "control/upload/UploadJob.h"
#include "control/widgets/StaticLink.h"
#include "control/widgets/ZQButton.h"
#include "platform/controls/MessageBox.h"
#include "platform/window/Messaging.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"
#include "skin/Reference.h"
#include "skin/elements/StyleElement.h"
#include "skin/elements/TextElement.h"

namespace {

constexpr unsigned kButtonFace = 149;
constexpr const char* kBoxTitle = "提示";
constexpr const char* kPictureElement = "UploadingImage";
// The picture's cell keeps this much of the element free around its box.
constexpr int kCellMargin = 10;
constexpr int kCellBoxTop = 5;
// Posted at creation so that the request starts once the window exists.
constexpr UINT kRequestInfoMessage = WM_USER + 0x166;

}  // namespace

// `remaining_capacity_` starts at the session's photo limit, or the default when there is no view;
// StartBatch replaces it with the driver's figure.
CUploadProgressWnd::CUploadProgressWnd(IUploadClientView* view, HWND parent)
    : CBaseSubWnd(view, parent, SkinLocation()),
      upload_view_(view),
      open_album_(std::make_unique<CZQButton>()),
      cancel_(std::make_unique<CZQButton>()),
      remaining_capacity_(view != nullptr ? view->Session().PhotoLimit()
                                          : CSessionState::kDefaultPhotoLimit) {}

CUploadProgressWnd::~CUploadProgressWnd() {
  // The request is stopped and the window destroyed first, so no completion or job message can
  // reach a driver that is being reset. The window's own item references are dropped last.
  task_.Stop();
  DestroyWindow();
  driver_.reset();
  // Items are stored as const pointers, so reference counting needs the cast.
  if (current_item_ != nullptr) const_cast<CImageItem*>(current_item_)->Release();
  for (UploadError& error : errors_) error.item->Release();
}

std::string CUploadProgressWnd::SkinLocation() {
  char location[64];
  std::snprintf(location, sizeof location, "%s%d|%s", "res://", kSkinResource, "XML");
  return location;
}

void CUploadProgressWnd::SetAlbum(const std::string& id, const std::string& name, const std::string& tags,
                                  int is_public) {
  album_id_ = id;
  album_name_ = name;
  tags_ = tags;
  is_public_ = is_public;
}

HWND CUploadProgressWnd::OpenAlbumButton() const { return open_album_->m_hWnd; }
HWND CUploadProgressWnd::CancelButton() const { return cancel_->m_hWnd; }

// Returns an empty string when there is no document or when `id` is not a text element.
std::string CUploadProgressWnd::ElementText(const std::string& id) const {
  VELL::Document* document = GetDocument();
  auto* text = document ? dynamic_cast<VELL::TextElement*>(document->FindById(id)) : nullptr;
  return text ? text->Text() : std::string();
}

void CUploadProgressWnd::SetElementText(const char* id, const std::string& value) {
  VELL::Document* document = GetDocument();
  auto* text = document ? dynamic_cast<VELL::TextElement*>(document->FindById(id)) : nullptr;
  if (text == nullptr) return;
  // The old extent is repainted too: a shorter text leaves it bare.
  text->Invalidate();
  text->SetText(value);
  // The parent is laid out again so that a longer or shorter text is placed correctly, and then
  // the new extent is repainted.
  text->RelayoutParent();
  text->Invalidate();
}

// --- Opening -------------------------------------------------------------------

int CUploadProgressWnd::OnCreate(platform::CREATESTRUCT* create) {
  const int result = CBaseSubWnd::OnCreate(create);
  if (result != 0) return result;
  CreateControls();
  // The quota panel's box as it is when the window opens decides for the whole batch.
  keep_original_ = upload_view_ != nullptr && upload_view_->KeepOriginal();
  // The loading text stays in the information colour until the album answer arrives.
  SetStatus(upload_batch::kLoadingAlbumText, kInformationColour);
  Redraw();
  PostMessage(kRequestInfoMessage);
  return 0;
}

void CUploadProgressWnd::CreateControls() {
  using namespace platform;
  const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  progress_.Create(WS_CHILD | WS_VISIBLE, RECT{}, m_hWnd, kProgressBarId);
  open_album_->Create(kOpenAlbumCaption, child, RECT{}, m_hWnd, kOpenAlbumCommand);
  open_album_->SetBackgroundImage(kButtonFace, "PNG");
  cancel_->Create(kCancelCaption, child, RECT{}, m_hWnd, kCancelCommand);
  cancel_->SetBackgroundImage(kButtonFace, "PNG");
  BindObject(progress_.m_hWnd, "ProgressBar");
  BindObject(open_album_->m_hWnd, "BtnOpenAlbum");
  BindObject(cancel_->m_hWnd, "BtnCancel");
  // Open Album stays disabled until OnBatchFinished has built the page address.
  EnableWindow(open_album_->m_hWnd, false);
  focus_ring_ = {cancel_->m_hWnd, open_album_->m_hWnd};
}

void CUploadProgressWnd::RequestAlbumInfo() {
  // `loading_` is true only while a request is outstanding; OnAlbumInfo ignores completions at any
  // other time. StartAlbumInfo signals success with 0.
  loading_ = false;
  if (upload_view_ != nullptr) {
    album_protocol::CAlbumServiceClient client(&upload_view_->Session());
    loading_ = client.StartAlbumInfo(&task_, m_hWnd, album_id_) == 0;
  }
  // NOTE: without an answer the album is taken as empty and the batch starts.
  if (!loading_) StartBatch(0);
}

void CUploadProgressWnd::OnAlbumInfo(LPARAM task) {
  // The completion carries the task's address in lParam; foreign, stale and post-Cancel
  // completions are dropped.
  if (task != reinterpret_cast<LPARAM>(&task_) || !loading_) return;
  loading_ = false;
  task_.Stop();
  album_protocol::CAlbumServiceClient client(&upload_view_->Session());
  // FinishAlbumInfo's result is the count of pictures already in the album, which Begin receives.
  StartBatch(client.FinishAlbumInfo(&task_));
}

void CUploadProgressWnd::StartBatch(int album_pictures) {
  // Once Cancel has run, for example because the window was closed during loading, no batch
  // starts.
  if (cancelled_ || upload_view_ == nullptr) return;
  upload_batch::BatchSettings settings;
  settings.albumId = album_id_;
  settings.albumName = album_name_;
  settings.tags = tags_;
  settings.keepOriginal = keep_original_;
  settings.freeSpace = upload_view_->FreeSpace();
  settings.photoLimit = remaining_capacity_;
  // Without an override, a new sink is made from the dispatcher's window and this window's handle.
  if (sink_override_ == nullptr) {
    sink_ = std::make_unique<upload_batch::CDispatcherJobSink>(upload_view_->DispatcherWindow(), m_hWnd);
  }
  upload_batch::IUploadJobSink& sink = sink_override_ ? *sink_override_ : *sink_;
  // `*this` is the driver's listener, which is where the callbacks below come from.
  driver_ = std::make_unique<upload_batch::CUploadBatchDriver>(
      upload_view_->Session(), upload_view_->ItemHost(), sink, *this, settings);
  if (prepare_) driver_->SetPrepare(prepare_);
  const upload_batch::BatchStart start = driver_->Begin(album_pictures, upload_view_->QueuedPictures());
  // Kept whatever Begin returns.
  remaining_capacity_ = driver_->RemainingCapacity();
  switch (start) {
    case upload_batch::BatchStart::kStarted:
      // `total_bytes_` must be set before BarUnits, which clamps against it.
      total_bytes_ = driver_->TotalBytes();
      progress_.SetRange(0, BarUnits(total_bytes_));
      progress_.SetPos(0);
      break;
    case upload_batch::BatchStart::kAlbumFull:
      platform::MessageBox(m_hWnd, upload_batch::kAlbumFullText, kBoxTitle,
                           platform::MB_OK | platform::MB_ICONERROR);
      Cancel();
      break;
    case upload_batch::BatchStart::kEmpty:
      platform::MessageBox(m_hWnd, upload_batch::kNoPicturesText, kBoxTitle,
                           platform::MB_OK | platform::MB_ICONERROR);
      Cancel();
      break;
    // Declined closes the window without a message.
    case upload_batch::BatchStart::kDeclined:
      Cancel();
      break;
  }
}

int CUploadProgressWnd::BarUnits(uint64_t bytes) const {
  if (bytes > total_bytes_) bytes = total_bytes_;
  // Up to INT_MAX the bar counts bytes directly; for example, 5,000 total bytes gives the range
  // 0..5000.
  if (total_bytes_ <= static_cast<uint64_t>(INT_MAX)) return static_cast<int>(bytes);
  // NOTE: the bar counts in int; a batch above 2 GB is shown in proportion.
  return static_cast<int>(static_cast<double>(bytes) / static_cast<double>(total_bytes_) * INT_MAX);
}

// --- What the batch reports --------------------------------------------------------

bool CUploadProgressWnd::AskUploadFirst(int, const std::string& question) {
  // Only Yes counts as agreement; the unnamed int is ignored.
  return platform::MessageBox(m_hWnd, question, kBoxTitle, platform::MB_YESNO | platform::MB_ICONQUESTION) ==
         platform::IDYES;
}

void CUploadProgressWnd::ShowStatus(const std::string& text, upload_batch::StatusTone tone) {
  switch (tone) {
    case upload_batch::StatusTone::kNormal:
      SetStatus(text);
      break;
    case upload_batch::StatusTone::kBusy:
      SetStatus(text, kInformationColour);
      break;
    case upload_batch::StatusTone::kError:
      SetStatus(text, kErrorColour);
      break;
  }
}

void CUploadProgressWnd::ShowCount(int number, int count) {
  char text[32];
  // The element shows, for example, "3/10".
  std::snprintf(text, sizeof text, "%d/%d", number, count);
  SetElementText("Finished", text);
}

void CUploadProgressWnd::OnPictureStarted(const CImageItem& item, int number, int count) {
  // NOTE: the driver owns the batch's items; the window holds a reference of
  // its own on the one it paints, so that painting never outlives it.
  auto& shown = const_cast<CImageItem&>(item);
  // AddRef comes before the old item's Release, so passing the same item twice never frees it in
  // between.
  shown.AddRef();
  if (current_item_ != nullptr) const_cast<CImageItem*>(current_item_)->Release();
  current_item_ = &shown;
  ShowCount(number, count);
  Redraw();
}

void CUploadProgressWnd::OnProgress(const CImageItem&, const upload_batch::BatchProgress& progress) {
  // Rate and remaining time change only while a rate is known; otherwise the earlier texts stay.
  if (progress.rate > 0) {
    SetElementText("Rate", progress.rateText);
    SetElementText("Remain", progress.remainingText);
  }
  progress_.SetPos(BarUnits(progress.doneBytes));
  Redraw();
}

void CUploadProgressWnd::OnPictureUploaded(const CImageItem&) {
  if (upload_view_ != nullptr) upload_view_->RedrawPanels();
}

void CUploadProgressWnd::OnPictureFailed(const upload_batch::BatchFailure& failure) {
  // The error list shows the picture's own file, never a temporary conversion.
  IImageItemHost* host = upload_view_ != nullptr ? upload_view_->ItemHost() : nullptr;
  // Each failure gets a new item whose reference `errors_` keeps until the destructor releases it.
  auto* item = new CImageItem(host, CImageItem::kQueueItem, failure.path, failure.displayName);
  errors_.push_back({item, failure.reason});
}

void CUploadProgressWnd::OnBatchFinished(const upload_batch::BatchSummary& summary) {
  // The bar is filled and the remaining time set to zero, whatever the bytes reported.
  progress_.SetPos(BarUnits(total_bytes_));
  SetElementText("Remain", common::FormatDuration(0));
  if (upload_view_ != nullptr && upload_view_->QuotaPanel() != nullptr) {
    // Sent synchronously, so the quota panel asks again for its free space before the window
    // repaints.
    platform::SendMessage(upload_view_->QuotaPanel(), kQuotaRequestMessage);
  }
  Redraw();
  // The error list is offered only when something failed.
  if (!summary.failures.empty() &&
      platform::MessageBox(m_hWnd, upload_batch::kShowErrorsQuestion, kBoxTitle,
                           platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES) {
    ShowErrors();
  }
  // The message box and the error list run modal loops; if the window was destroyed meanwhile, its
  // buttons are left alone.
  if (!IsWindow()) return;
  // The button keeps its kCancelCommand id, which OnCommand handles just like close.
  cancel_->SetWindowText(kCloseCaption);
  platform::EnableWindow(cancel_->m_hWnd, true);
  // The address is built before Open Album is enabled, so OpenAlbum finds it.
  BuildAlbumPageUrl();
  platform::EnableWindow(open_album_->m_hWnd, true);
}

void CUploadProgressWnd::ShowErrors() {
  // A set `error_opener_` replaces the modal list.
  if (error_opener_) {
    error_opener_(*this);
    return;
  }
  // The list borrows `errors_` by reference and lives only for RunModal, well within this window's
  // life.
  CUploadErrorInfoWnd window(upload_view_, m_hWnd, errors_);
  window.RunModal();
}

// --- The end -----------------------------------------------------------------------

void CUploadProgressWnd::BuildAlbumPageUrl() {
  if (upload_view_ == nullptr) return;
  const CSessionState& session = upload_view_->Session();
  // Inside the browser the plain album page is kept as it is.
  album_page_url_ = album_protocol::AlbumPageUrl(session, album_id_);
  if (upload_view_->InsideBrowser()) return;
  std::string name;
  std::string password;
  // Outside the browser, a stored user name (GetUserInfo returning 1) turns the address into a
  // single sign-on one; an empty stored password falls back to the session's.
  if (IUFunction::GetUserInfo(&name, &password, nullptr) != 1 || name.empty()) return;
  if (password.empty()) password = session.Password();
  album_page_url_ = album_protocol::SingleSignOnUrl(album_endpoints::SingleSignOnEndpoint(), name, password,
                                                    album_page_url_);
}

void CUploadProgressWnd::OpenAlbum() {
  // Empty until BuildAlbumPageUrl has run with a view.
  if (album_page_url_.empty()) return;
  // Inside the browser and outside it alike the page opens in a browser
  // window of its own, through the shell.
  static_link::OpenAddress(album_page_url_);
}

void CUploadProgressWnd::Cancel() {
  // `cancelled_` blocks a later StartBatch, and the cleared `loading_` makes a late completion
  // ignored; the window then closes with kNoResult.
  cancelled_ = true;
  task_.Stop();
  loading_ = false;
  if (driver_) driver_->Cancel();
  EndModal(kNoResult);
}

bool CUploadProgressWnd::OnCommand(UINT id, UINT code, HWND control) {
  switch (id) {
    case kOpenAlbumCommand:
      OpenAlbum();
      return true;
    case kCancelCommand:
    case kCloseCommand:
      Cancel();
      return true;
    case kProgressBarId:
      // Notifications from the progress bar are swallowed.
      return true;
    default:
      return CBaseSubWnd::OnCommand(id, code, control);
  }
}

void CUploadProgressWnd::OnDestroy() {
  task_.Stop();
  loading_ = false;
  // Only an unfinished driver is cancelled, so destroying the window mid-batch stops the uploads.
  if (driver_ && !driver_->IsFinished()) driver_->Cancel();
  CBaseSubWnd::OnDestroy();
}

// --- Painting ------------------------------------------------------------------------

void CUploadProgressWnd::Redraw() {
  // Driver callbacks can arrive before creation or after destruction; then nothing is painted.
  if (!IsWindow()) return;
  platform::InvalidateRect(m_hWnd, nullptr, false);
  // Painting at once lets the progress show while the batch keeps the thread busy.
  platform::UpdateWindow(m_hWnd);
}

void CUploadProgressWnd::OnDrawHook(platform::HDC dc) {
  // The skin is drawn first and the cell is drawn over the element.
  CBaseSubWnd::OnDrawHook(dc);
  VELL::Document* document = GetDocument();
  auto* element = document ? dynamic_cast<VELL::Drawable*>(document->FindById(kPictureElement)) : nullptr;
  // Nothing is drawn until the first picture has started.
  if (current_item_ == nullptr || element == nullptr) return;
  auto* item = const_cast<CImageItem*>(current_item_);
  const VELL::Rect place = element->AbsoluteRect();
  // The box is 10 pixels smaller than the element in each direction; for example, a 120 × 100
  // element gives a 110 × 90 box.
  item->SetBoxSize(place.Width() - kCellMargin, place.Height() - kCellMargin);
  item->SetBoxTopOffset(kCellBoxTop);
  item_cell::CellColours colours;
  const VELL::StyleElement* style = document->FindStyle(kWindowStyle);
  // The window style's background colour is used only when it is non-negative; otherwise the
  // CellColours default stays.
  if (style != nullptr && style->m_refColor != nullptr && style->m_refColor->back >= 0) {
    colours.background = static_cast<platform::COLORREF>(style->m_refColor->back);
  }
  // Made here, on the interface thread, once: a picture that gives none keeps its name in the box.
  if (!item->HasThumbnail() && thumbnail_tried_ != item) {
    // Remembering the item tried means a picture that gives no thumbnail is not retried on every
    // paint.
    thumbnail_tried_ = item;
    item->MakeThumbnail();
  }
  item_cell::DrawCell(*item, dc, platform::RECT{place.left, place.top, place.right, place.bottom}, true,
                      colours);
}

LRESULT CUploadProgressWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case common::CHttpRequestTask::kCompletionMessage:
      OnAlbumInfo(lParam);
      return 0;
    case kRequestInfoMessage:
      RequestAlbumInfo();
      return 0;
    case WM_WORK_UPLOAD_DONE:
    case WM_WORK_UPLOAD_FAILED: {
      auto* job = reinterpret_cast<CUploadJob*>(lParam);
      // With no driver to take it, the window releases the job itself.
      if (driver_ == nullptr) {
        job->Release();
      } else if (message == WM_WORK_UPLOAD_DONE) {
        driver_->OnJobDone(job);
      } else {
        driver_->OnJobFailed(job);
      }
      return 0;
    }
    case WM_WORK_UPLOAD_PROGRESS:
      // lParam carries the byte count that is passed on to the driver.
      if (driver_) driver_->OnProgress(static_cast<uint64_t>(lParam));
      return 0;
    default:
      return CBaseSubWnd::WindowProc(message, wParam, lParam);
  }
}
