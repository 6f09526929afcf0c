/*
 * Runs one upload batch. Start (called from Begin) turns the queue into CImageItem entries up to
 * the album's remaining capacity and submits the first one. Each report from the worker, OnJobDone
 * or OnJobFailed, moves currentNumber_ on and submits the next entry, until Complete builds the
 * summary. Only one job is in flight at a time; it sits in currentJob_ with a reference the driver
 * holds itself. Once cancelled_ or finished_ is set, later reports only release their job. A
 * temporary conversion is known by its place inside the conversion folder, and it is deleted once
 * its picture's outcome is known.
 */
#include "control/batch/UploadBatchDriver.h"

#include <filesystem>
#include <system_error>

#include "control/batch/BatchTexts.h"
#include "control/items/ImageItem.h"
#include "control/items/ImageItemHost.h"
#include "control/protocol/AlbumMessages.h"
#include "control/upload/ConversionFolder.h"
#include "control/upload/UploadJob.h"
#include "platform/window/TickClock.h"

namespace upload_batch {
namespace {

// Any filesystem error counts as "absent", because the error_code overload reports errors instead
// of throwing.
bool FileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

// NOTE: a conversion is known by the folder it lives in, not by its
// "_tmptrans_" name: a picture of the user's own may carry that name too, and
// must never be deleted after its upload.
bool IsTemporaryConversion(const std::string& path, const std::string& conversionFolder) {
  // True only when the path is the folder, then '/', then at least one more byte. With folder
  // "/t/c": "/t/c/x.jpg" matches, but "/t/cx/x.jpg" and "/t/c/" do not. An empty folder matches
  // nothing.
  return !conversionFolder.empty() && path.size() > conversionFolder.size() + 1 &&
         path.compare(0, conversionFolder.size(), conversionFolder) == 0 && path[conversionFolder.size()] == '/';
}

// The error_code overload keeps failures, such as a file already gone, from throwing.
void DeleteFile(const std::string& path) {
  std::error_code error;
  std::filesystem::remove(path, error);
}

}  // namespace

CUploadBatchDriver::CUploadBatchDriver(const CSessionState& session, IImageItemHost* host,
                                       IUploadJobSink& sink, IUploadBatchView& view, BatchSettings settings)
    : session_(session),
      host_(host),
      sink_(sink),
      view_(view),
      settings_(std::move(settings)),
      prepare_(&upload::PrepareUpload),
      ticks_(&platform::GetTickCount64),
      remainingCapacity_(settings_.photoLimit) {
  // uploadBatch_ holds the settings that every preparation call sees. When no folder is given, the
  // driver's own CConversionFolder supplies the path, and that object lives exactly as long as the
  // driver.
  uploadBatch_.albumId = settings_.albumId;
  uploadBatch_.tags = settings_.tags;
  uploadBatch_.keepOriginal = settings_.keepOriginal;
  uploadBatch_.conversionFolder = settings_.conversionFolder;
  if (uploadBatch_.conversionFolder.empty()) {
    ownFolder_ = std::make_unique<upload::CConversionFolder>();
    uploadBatch_.conversionFolder = ownFolder_->Path();
  }
}

CUploadBatchDriver::~CUploadBatchDriver() {
  // currentIndex_ stays on the last picture submitted. So a conversion still lying around from the
  // picture in flight, or from the last one, is deleted here.
  if (currentIndex_ >= 0) {
    CImageItem* item = batch_[static_cast<size_t>(currentIndex_)].item;
    if (IsTemporaryConversion(item->Path(), uploadBatch_.conversionFolder)) DeleteFile(item->Path());
  }
  // First the driver's own reference on a job that never reported is released, then every item
  // that Start created.
  if (currentJob_) currentJob_->Release();
  for (Entry& entry : batch_) entry.item->Release();
}

int CUploadBatchDriver::ApplyAlbumPictureCount(int albumPictures) {
  // Worked in 64 bits so the subtraction cannot overflow. Limit 10 with 8 pictures leaves 2; limit
  // 5 with 7 pictures clamps to 0.
  int64_t left = static_cast<int64_t>(settings_.photoLimit) - albumPictures;
  remainingCapacity_ = left > 0 ? static_cast<int>(left) : 0;
  return remainingCapacity_;
}

BatchStart CUploadBatchDriver::Begin(int albumPictures, const std::vector<QueuedPicture>& queue) {
  if (ApplyAlbumPictureCount(albumPictures) == 0) return BatchStart::kAlbumFull;
  return Start(queue);
}

// Uses the edited copy while its file exists. If the copy's file is gone, the host forgets the
// copy and the queued path is used. With no host, the queued path is used as it is.
std::string CUploadBatchDriver::ResolvePath(const std::string& queuedPath) {
  if (!host_) return queuedPath;
  std::optional<std::string> copy = host_->FindEditedCopy(queuedPath);
  if (!copy) return queuedPath;
  if (FileExists(*copy)) return *copy;
  host_->ForgetEditedCopy(queuedPath);
  return queuedPath;
}

BatchStart CUploadBatchDriver::Start(const std::vector<QueuedPicture>& queue) {
  // NOTE: the whole batch is taken (and the capacity question answered)
  // before the first job goes out, so that "No" never leaves a picture
  // uploading while the question is on screen.
  for (const QueuedPicture& queued : queue) {
    // Example: capacity 2 with five queued pictures. The third pass finds two entries and asks
    // once; "yes" stops the loop with two, "no" returns kDeclined before anything is submitted.
    // The items already made stay in batch_ until the destructor.
    if (static_cast<int>(batch_.size()) >= remainingCapacity_) {
      if (!view_.AskUploadFirst(remainingCapacity_, CapacityQuestion(remainingCapacity_))) {
        return BatchStart::kDeclined;
      }
      break;
    }
    // The item points at the resolved path (possibly an edited copy). The entry keeps the queued
    // path, which dequeuing and failure reports use. totalBytes_ adds up the resolved files'
    // sizes.
    auto* item = new CImageItem(host_, CImageItem::kQueueItem, ResolvePath(queued.path), queued.displayName);
    batch_.push_back({item, queued.path});
    totalBytes_ += item->FileSize();
  }
  if (batch_.empty()) return BatchStart::kEmpty;
  // currentNumber_ is 1-based, while Submit takes a 0-based index.
  currentNumber_ = 1;
  startTick_ = ticks_();
  Submit(0);
  return BatchStart::kStarted;
}

void CUploadBatchDriver::Submit(size_t index) {
  // Set before preparation, so OnProgress and the destructor refer to this picture.
  currentIndex_ = static_cast<int>(index);
  CImageItem* item = batch_[index].item;
  upload::PreparedUpload prepared;
  // Preparation may point the item at a temporary conversion. A non-zero status still builds a
  // job, so its failure travels the usual report path.
  int status = prepare_(*item, uploadBatch_, session_, &prepared);
  // The job holds its own reference on the item.
  auto* job = new CUploadJob(item, prepared.uploadUrl, prepared.registrationUrl);
  // This reference is the driver's own. ForgetJob drops it when the job's report arrives;
  // otherwise the destructor does.
  job->AddRef();
  currentJob_ = job;
  view_.OnPictureStarted(*item, currentNumber_, PictureCount());
  if (status != 0) {
    // The text tells apart a picture whose file is still there but could not be prepared from one
    // whose file is missing.
    FailWithoutTransfer(job, FileExists(item->Path()) ? kUnreadablePictureText : kMissingPictureText);
  } else if (!sink_.Submit(job)) {
    FailWithoutTransfer(job, album_protocol::kUnknownUploadText);
  }
}

void CUploadBatchDriver::FailWithoutTransfer(CUploadJob* job, const std::string& text) {
  job->SetErrorText(text);
  // If the sink accepts the report, OnJobFailed arrives later with this job. Otherwise OnJobFailed
  // runs now, within this same call.
  if (sink_.ReportFailed(job)) return;
  // Nobody will report it: take the failure at once.
  OnJobFailed(job);
}

// Matches on the item pointer, since each entry has an item of its own. Returns -1 when the job's
// item is not in this batch.
int CUploadBatchDriver::EntryOf(const CUploadJob* job) const {
  for (size_t i = 0; i < batch_.size(); ++i) {
    if (batch_[i].item == job->Item()) return static_cast<int>(i);
  }
  return -1;
}

void CUploadBatchDriver::ForgetJob(const CUploadJob* job) {
  // Only the job in flight carries the driver's reference. Any other job keeps just the reference
  // its report brought.
  if (job != currentJob_) return;
  currentJob_->Release();
  currentJob_ = nullptr;
}

void CUploadBatchDriver::AddFailure(const Entry& entry, const std::string& reason) {
  BatchFailure failure{entry.queuedPath, entry.item->DisplayName(), reason};
  summary_.failures.push_back(failure);
  view_.OnPictureFailed(failure);
}

void CUploadBatchDriver::OnJobDone(CUploadJob* job) {
  int index = EntryOf(job);
  ForgetJob(job);
  // The index and the driver's reference are settled first. After that, a cancelled or finished
  // batch, or a job from outside the batch, only releases the report's reference.
  if (cancelled_ || finished_ || index < 0) {
    job->Release();
    return;
  }
  Entry& entry = batch_[static_cast<size_t>(index)];
  uploadedBytes_ += entry.item->FileSize();
  // Space is watched only for full-size uploads. Example: freeSpace 1500 with 1000-byte pictures;
  // after the second upload, 2000 ≥ 1500 marks the space as used up.
  bool exhausted = settings_.keepOriginal && static_cast<int64_t>(uploadedBytes_) >= settings_.freeSpace;
  if (IsTemporaryConversion(entry.item->Path(), uploadBatch_.conversionFolder)) DeleteFile(entry.item->Path());
  if (host_) host_->Dequeue(entry.queuedPath);
  view_.OnPictureUploaded(*entry.item);
  ++currentNumber_;
  // Runs after the increment, so ExhaustSpace starts at the first picture not yet sent.
  if (exhausted) ExhaustSpace();
  job->Release();
  SubmitNextOrComplete();
}

void CUploadBatchDriver::ExhaustSpace() {
  // Every unsent picture is dequeued and recorded as failed with kNoSpaceText. With 4 pictures and
  // currentNumber_ at 3, pictures 3 and 4 fail and currentNumber_ becomes 5, so
  // SubmitNextOrComplete completes the batch.
  for (int number = currentNumber_; number <= PictureCount(); ++number) {
    Entry& entry = batch_[static_cast<size_t>(number - 1)];
    if (host_) host_->Dequeue(entry.queuedPath);
    AddFailure(entry, kNoSpaceText);
  }
  // Set only when some picture was left over. If the last picture itself uses up the space, the
  // summary does not report it.
  summary_.spaceExhausted = currentNumber_ <= PictureCount();
  currentNumber_ = PictureCount() + 1;
}

void CUploadBatchDriver::OnJobFailed(CUploadJob* job) {
  int index = EntryOf(job);
  ForgetJob(job);
  if (cancelled_ || finished_ || index < 0) {
    job->Release();
    return;
  }
  Entry& entry = batch_[static_cast<size_t>(index)];
  // The failed conversion is deleted and the item is pointed back at its source file, so the
  // failure names the user's file.
  if (IsTemporaryConversion(entry.item->Path(), uploadBatch_.conversionFolder)) {
    DeleteFile(entry.item->Path());
    entry.item->SetPath(entry.item->SourcePath());
  }
  AddFailure(entry, job->ErrorText());
  ++currentNumber_;
  // A failed picture stays in the host's queue; the status line shows the reason.
  view_.ShowStatus(job->ErrorText(), StatusTone::kNormal);
  job->Release();
  SubmitNextOrComplete();
}

void CUploadBatchDriver::SubmitNextOrComplete() {
  // After Cancel nothing more is submitted and Complete never runs, so IsFinished stays false.
  if (cancelled_) return;
  // With currentNumber_ at N, the next entry is index N-1.
  if (currentNumber_ <= PictureCount()) {
    Submit(static_cast<size_t>(currentNumber_ - 1));
    return;
  }
  Complete();
}

void CUploadBatchDriver::OnProgress(uint64_t postedBytes) {
  // Reports that arrive before the first submit, after Cancel or after the end are ignored.
  if (cancelled_ || finished_ || currentIndex_ < 0) return;
  uint64_t elapsed = ticks_() - startTick_;
  // ComputeProgress receives the bytes of finished pictures, the bytes posted so far for the
  // current picture, totalBytes_, and the milliseconds since Start.
  BatchProgress progress = ComputeProgress(uploadedBytes_, postedBytes, totalBytes_, elapsed);
  const CImageItem& item = *batch_[static_cast<size_t>(currentIndex_)].item;
  view_.OnProgress(item, progress);
  view_.ShowStatus(kUploadingPrefix + item.DisplayName(), StatusTone::kBusy);
}

void CUploadBatchDriver::Cancel() {
  // Cancel works only once, and does nothing after the summary has been made.
  if (cancelled_ || finished_) return;
  cancelled_ = true;
  // NOTE: no extra reference is taken for the cancel: the dispatcher does
  // not release one, and the driver still holds its own until the end.
  if (currentJob_) sink_.CancelTransfers();
}

void CUploadBatchDriver::Complete() {
  finished_ = true;
  summary_.pictures = PictureCount();
  // Example: 5 pictures with 2 failures give 3 succeeded. Pictures dropped by ExhaustSpace count
  // as failures too.
  summary_.succeeded = summary_.pictures - static_cast<int>(summary_.failures.size());
  summary_.text = SummaryText(summary_.pictures, static_cast<int>(summary_.failures.size()));
  view_.ShowStatus(summary_.text, summary_.failures.empty() ? StatusTone::kNormal : StatusTone::kError);
  view_.OnBatchFinished(summary_);
}

}  // namespace upload_batch
