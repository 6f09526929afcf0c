// The worker's transfer of one picture: upload, registration, cancel checks,
// progress reports and the report of the result.
#include "control/upload/UploadTransfer.h"

#include <memory>

#include "common/file/FolderSize.h"
#include "common/text/AsciiCase.h"
#include "control/dispatch/DispatchMessages.h"
#include "control/dispatch/WorkUploadState.h"
#include "control/items/ImageItem.h"
#include "control/protocol/AlbumAnswers.h"
#include "control/protocol/AlbumMessages.h"
#include "control/upload/UploadJob.h"
#include "http/DetectSystemProxy.h"
#include "platform/net/InternetConstants.h"
#include "platform/system/DebugTrace.h"
#include "platform/window/Messaging.h"
#include "platform/window/TickClock.h"

namespace {

// The platform's error number for a file that does not exist.
constexpr uint32_t kFileNotFound = 2;
// Written into the job when the user cancelled it.
constexpr const char* kCancelledText = "upload canceled.";

// A missing header is not text. The prefix test ignores case, so "Text/XML" counts as text.
bool IsTextType(const char* contentType) {
  return contentType != nullptr && common::AsciiStartsWithNoCase(contentType, "text/");
}

// Gives 0 when the size cannot be read. CancelRequested then always ignores a cancel, since any
// posted count reaches 0.
uint64_t FileBytes(const std::string& path) {
  uint64_t bytes = 0, files = 0;
  return common::FolderSize(path, &bytes, &files) ? bytes : 0;
}

// Posts a result with the job; when the post fails nobody else will release it.
void Report(HWND replyWnd, UINT message, CUploadJob* job) {
  // When the post succeeds, the receiving window owns the job's reference and releases it. When it
  // fails, the reference is dropped here so that the job is not leaked.
  if (!platform::PostMessage(replyWnd, message, 0, reinterpret_cast<LPARAM>(job))) job->Release();
}

}  // namespace

struct CUploadTransfer::Transfer {
  CWorkUploadState& state;
  HWND replyWnd;
  CUploadJob* job;
  std::string path;
  std::string displayName;
  // Content bytes below which a cancel still counts: the file's size.
  uint64_t fileBytes;
};

// Without a tick source, the platform tick count is used. systemProxy_ is 1 only when the
// detection returns exactly 1.
CUploadTransfer::CUploadTransfer(TickSource ticks) : ticks_(std::move(ticks)) {
  if (!ticks_) ticks_ = [] { return platform::GetTickCount(); };
  std::string server, bypass;
  systemProxy_ = Corvo::DetectSystemProxy(&server, &bypass) == 1 ? 1 : 0;
  // NOTE: the client follows the system's preconfigured settings either way;
  // the flag only records what the system said.
  client_.SetInternetSettings(kUserAgent, platform::net::INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  client_.SetHeader(kHeaderName, kHeaderValue);
}

CUploadTransfer::~CUploadTransfer() {
  client_.CancelPostContext();
  Corvo::CHttpToolA::CloseInternetHandle(session_);
}

// The session is opened on the first Post and kept until destruction, so the upload and
// registration requests of every job share it.
Corvo::CHttpClientA::HINTERNET CUploadTransfer::Session() {
  if (session_ == nullptr)
    session_ = Corvo::CHttpToolA::OpenInternet(kUserAgent, platform::net::INTERNET_OPEN_TYPE_PRECONFIG,
                                               nullptr, nullptr, 0);
  return session_;
}

// A client exception with platform error 2 becomes the missing-picture text, and any other
// exception an error text too. The outcome then stays kAnswered, so the failure is reported. A
// cancel reports nothing here, because CancelRequested already posted the failure. It returns
// false so that the worker does not ask for the next job.
bool CUploadTransfer::HandleUploadJob(CWorkUploadState& state, HWND replyWnd, IDispatchedJob* dispatched) {
  // Every job the dispatcher carries is one of ours.
  auto* job = static_cast<CUploadJob*>(dispatched);
  CImageItem* item = job->Item();
  Transfer transfer{state,
                    replyWnd,
                    job,
                    item ? item->Path() : std::string(),
                    item ? item->DisplayName() : std::string(),
                    0};
  // The size is measured on the path the job actually sends, which is the temporary JPEG when the
  // picture was converted.
  transfer.fileBytes = FileBytes(transfer.path);
  transfer.state.BeginTransfer();
  std::string error;
  Outcome outcome = Outcome::kAnswered;
  try {
    outcome = Run(transfer, &error);
  } catch (const Corvo::httpclientexceptionA& failure) {
    error = failure.PlatformError() == kFileNotFound ? album_protocol::kPictureMissingText
                                                     : album_protocol::kNetworkUploadText;
  } catch (...) {
    error = album_protocol::kUnknownUploadText;
  }
  // This also runs after a thrown request, so no post context stays open into the next job.
  client_.CancelPostContext();
  if (outcome == Outcome::kCancelled) {
    transfer.state.EndTransfer();
    return false;
  }
  if (error.empty()) {
    Report(replyWnd, WM_WORK_UPLOAD_DONE, job);
  } else {
    job->SetErrorText(error);
    Report(replyWnd, WM_WORK_UPLOAD_FAILED, job);
  }
  transfer.state.EndTransfer();
  return true;
}

// A job without an item fails at once with the unknown text and sends nothing. Registration runs
// only after the upload answer reads as ok, and its receipt is sent as "picdata".
CUploadTransfer::Outcome CUploadTransfer::Run(Transfer& transfer, std::string* error) {
  if (transfer.path.empty()) {
    *error = album_protocol::kUnknownUploadText;
    return Outcome::kAnswered;
  }
  std::string contentType, answer;
  client_.ClearParam();
  client_.AddParam("pic1", transfer.path.c_str(), Corvo::ParamFile);
  if (Post(transfer, transfer.job->UploadUrl(), &contentType, &answer) == Outcome::kCancelled)
    return Outcome::kCancelled;
  album_protocol::UploadAnswer upload = album_protocol::ReadUploadAnswer(contentType, answer);
  if (!upload.ok) {
    *error = album_protocol::kUploadFailedText;
    return Outcome::kAnswered;
  }

  client_.ClearParam();
  client_.AddParam("picdata", upload.receipt.c_str());
  if (Post(transfer, transfer.job->RegistrationUrl(), &contentType, &answer) == Outcome::kCancelled)
    return Outcome::kCancelled;
  if (!album_protocol::ReadRegistrationAnswer(contentType, answer))
    *error = album_protocol::kRegistrationFailedText;
  return Outcome::kAnswered;
}

// Each pass of the loop checks for a cancel, reports progress, then sends up to kStepBytes. A
// non-null response ends the loop. The status text is read and dropped.
CUploadTransfer::Outcome CUploadTransfer::Post(Transfer& transfer, const std::string& url,
                                               std::string* contentType, std::string* answer) {
  contentType->clear();
  answer->clear();
  client_.SetUseUtf8(false);
  client_.SetFailOnMissingFile(true);
  client_.StartUploadContext(url.c_str(), false, Session());
  Corvo::CHttpPostStatA stat;
  std::unique_ptr<Corvo::CHttpResponseA> response;
  while (!response) {
    client_.QueryPostStat(stat);
    if (CancelRequested(transfer, stat)) {
      client_.CancelPostContext();
      return Outcome::kCancelled;
    }
    ReportProgress(transfer, stat);
    response = client_.ProceedPostContext(kStepBytes);
  }
  uint32_t status = response->GetStatus();
  response->GetStatusText();
  const char* type = response->GetHeader("Content-Type");
  bool text = IsTextType(type);
  if (type != nullptr) *contentType = type;
  unsigned char piece[kAnswerPieceBytes];
  // The body is always read to its end. Text is kept while it is under kMaxAnswerBytes, so it can
  // pass the cap by at most 8,190 bytes. A non-text answer leaves *answer empty, but its status
  // still reaches the job.
  while (uint32_t read = response->ReadContent(piece, sizeof piece)) {
    if (text && answer->size() < kMaxAnswerBytes) answer->append(reinterpret_cast<const char*>(piece), read);
  }
  transfer.job->SetAnswer(status, *answer);
  return Outcome::kAnswered;
}

// The cancel is consumed even when it is then ignored. Example: with a 50,000-byte file, a cancel
// at 49,152 posted bytes is taken, while one at 50,000 is dropped and the answer is awaited.
bool CUploadTransfer::CancelRequested(Transfer& transfer, const Corvo::CHttpPostStatA& stat) {
  if (!transfer.state.ConsumeCancel()) return false;
  // Once the whole file is out, the answer is worth waiting for.
  if (stat.PostedByte() >= transfer.fileBytes) return false;
  transfer.job->SetErrorText(kCancelledText);
  Report(transfer.replyWnd, WM_WORK_UPLOAD_FAILED, transfer.job);
  platform::DebugTrace("%s(%s) upload canceled.\n", transfer.displayName.c_str(), transfer.path.c_str());
  return true;
}

void CUploadTransfer::ReportProgress(Transfer& transfer, const Corvo::CHttpPostStatA& stat) {
  uint32_t now = ticks_();
  // The first report always goes out, and later ones at most every 100 ms. The unsigned
  // subtraction survives a tick wrap. The timing fields belong to the handler, so the interval
  // carries over between jobs. The report is sent rather than posted, so the worker waits until it
  // is handled.
  if (reportedOnce_ && now - lastProgressTick_ < kProgressIntervalMs) return;
  reportedOnce_ = true;
  lastProgressTick_ = now;
  platform::SendMessage(transfer.replyWnd, WM_WORK_UPLOAD_PROGRESS, stat.PostedByte(),
                        stat.ActualPostedByte());
}
