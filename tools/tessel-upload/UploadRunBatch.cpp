// The batch part of CUploadRun: the upload history, the preparation of every
// picture before the first byte, the dispatcher and worker threads with the
// batch driver, retries, the receipt, and the driver's view printed through
// the event output.
#include <algorithm>
#include <chrono>
#include <thread>

#include "common/text/Format.h"
#include "control/batch/BatchTexts.h"
#include "control/batch/DispatcherJobSink.h"
#include "control/dispatch/TaskDispatchThread.h"
#include "control/items/ImageItem.h"
#include "control/protocol/AlbumMessages.h"
#include "control/upload/UploadJob.h"
#include "control/upload/UploadTransfer.h"
#include "platform/window/Messaging.h"
#include "platform/window/TickClock.h"
#include "tools/tessel-upload/Terminal.h"
#include "tools/tessel-upload/Texts.h"
#include "tools/tessel-upload/UploadRun.h"

namespace tessel_upload {
namespace {

// Retries wait 1 s, 2 s, 4 s ... at most 30 s.
uint64_t BackoffMs(int attempt) {
  // The attempt is clamped to 5, so the shift gives at most 1000 << 5 = 32000, which the next line
  // cuts to 30000; attempt 0 gives 1000 and attempt 3 gives 8000.
  uint64_t delay = 1000ULL << (attempt < 5 ? attempt : 5);
  return delay < 30000 ? delay : 30000;
}

// Hands the messages still waiting for the window to it, so that reports
// that came after a cancel release their jobs.
void DeliverWaitingMessages(HWND window) {
  platform::MSG message;
  while (platform::PeekMessage(&message, window, 0, 0, PM_REMOVE)) platform::DispatchMessage(message);
}

// The service's picture id from a registration answer "+OK:123".
std::string PictureIdOf(const std::string& answer) {
  // Any other answer, such as an error text, yields an empty id, and that empty id is what gets
  // recorded for the sent picture.
  if (!answer.starts_with("+OK:")) return std::string();
  std::string id = answer.substr(4);
  while (!id.empty() && (id.back() == '\n' || id.back() == '\r' || id.back() == ' ')) id.pop_back();
  return id;
}

// A failure is tried again only when the network or the service failed, never when the service refused.
bool IsRetryable(const PictureFailure& failure) {
  // Both codes are set by OnPictureFailed; any other code, such as "refused" or "no_space", keeps
  // the picture out of later attempts.
  return failure.code == "network" || failure.code == "service_error";
}

}  // namespace

bool CUploadRun::SkipUploaded() {
  // The key is filled before the history is opened, so Remember uses the same service and user
  // even when the lookup below is skipped.
  albumKey_.service = service_.Name();
  albumKey_.user = options_.user;
  std::string error;
  if (!history_.Open(CUploadHistory::DefaultPath(), &error)) {
    output_.Notice(Tr("the upload history cannot be used: ") + error);
    // An unusable history only loses the skip: the run goes on and no candidate is marked as
    // already sent.
    return true;
  }
  // With --force, or when the album has no id yet, nothing is looked up.
  if (options_.force || album_.id.empty()) return true;
  for (Candidate& candidate : candidates_) {
    // Candidates are matched by album key and digest, not by path.
    if (!history_.WasSent(albumKey_, candidate.facts.digest)) continue;
    // A candidate marked sent is left out by PrepareAll, CheckRealSize and every upload attempt.
    candidate.sent = true;
    ++summary_.skipped;
    output_.AlreadyUploaded(candidate.path);
  }
  return true;
}

bool CUploadRun::PrepareAll() {
  for (Candidate& candidate : candidates_) {
    if (candidate.sent) continue;
    // Returns false only on interruption; a picture that cannot be prepared becomes a failure and
    // the loop goes on.
    if (Interrupted()) return false;
    // This item exists only to learn the sizes and is released right after; the batch prepares
    // each picture again through the hook set in RunBatch.
    auto* item = new CImageItem(nullptr, CImageItem::kQueueItem, candidate.path, candidate.name);
    PreparedPicture prepared = PreparePicture(*item, options_.keepOriginal, conversionFolder_);
    DropConversion(*item);
    item->Release();
    if (!IsSendable(prepared.outcome)) {
      // Status 0 means the service was never asked; storing the failure keeps the candidate out of
      // the first attempt, which only takes candidates without one.
      PictureFailure failure{candidate.path, candidate.name, PrepareFailureText(prepared.outcome),
                             PrepareFailureCode(prepared.outcome), 0};
      candidate.failure = failure;
      output_.Failed(failure);
      continue;
    }
    // The plan keeps original and sent size and type; sentBytes is what CheckRealSize sums and
    // what the progress totals count.
    candidate.plan = {candidate.path,
                      candidate.name,
                      prepared.originalBytes,
                      prepared.originalType,
                      prepared.sentBytes,
                      prepared.sentType,
                      prepared.outcome == PrepareOutcome::kConverted};
    output_.Planned(candidate.plan, options_.dryRun);
    // Keep the message loop alive between long conversions (Ctrl-C).
    DeliverWaitingMessages(window_.GetSafeHwnd());
  }
  return true;
}

bool CUploadRun::CheckRealSize() {
  // Without quota data, or without a remaining figure, the batch is not checked here.
  if (!quota_.has_data || !quota_.remaining_bytes) return true;
  int64_t remaining = *quota_.remaining_bytes;
  int64_t total = 0;
  std::string overflow;
  for (const Candidate& candidate : candidates_) {
    // Only pictures still to send count: skipped ones and ones that failed preparation are left
    // out.
    if (candidate.sent || candidate.failure) continue;
    total += static_cast<int64_t>(candidate.plan.sentBytes);
    // Every picture from the one that pushes the running total past the remaining bytes onward is
    // listed; with 10 MB left and three 4 MB pictures the totals are 4, 8 and 12 MB, so only the
    // third is named.
    if (total > remaining) overflow += "\n  " + candidate.path;
  }
  if (overflow.empty()) return true;
  // The text gives the sum of all pending pictures and the remaining bytes clamped at zero.
  return Fail(Tr("the batch needs ") + common::FormatSize(static_cast<uint64_t>(total), false) +
                  Tr(" after conversion, but the month has ") +
                  common::FormatSize(static_cast<uint64_t>(remaining > 0 ? remaining : 0), false) +
                  Tr(" left; these pictures would not fit:") + overflow,
              "quota");
}

bool CUploadRun::ReadAlbumCount(int* count) {
  // The request runs on task_ and reports to the hidden window; AwaitRequest waits for that report
  // before the count is read.
  if (client_.StartAlbumInfo(&task_, window_.GetSafeHwnd(), album_.id) != 0)
    return Fail(Tr("cannot start the album information request"), "internal");
  if (!AwaitRequest()) return false;
  *count = client_.FinishAlbumInfo(&task_);
  return true;
}

int CUploadRun::UploadWithRetries() {
  // Read once before all attempts, so the receipt compares against the pictures sent by every
  // attempt together.
  int countBefore = 0;
  if (!ReadAlbumCount(&countBefore)) return Finish();
  for (int attempt = 0;; ++attempt) {
    std::vector<Candidate*> pending;
    for (Candidate& candidate : candidates_) {
      // The first attempt takes every candidate without a failure; later ones take only candidates
      // whose failure IsRetryable accepts, so a refused picture is never sent again in this run.
      bool retry = attempt > 0 && candidate.failure && IsRetryable(*candidate.failure);
      if (!candidate.sent && (attempt == 0 ? !candidate.failure : retry)) pending.push_back(&candidate);
    }
    // With Retries() of 2, attempts 0, 1 and 2 run and attempt 3 stops; an empty pending list ends
    // the loop sooner.
    if (pending.empty() || attempt > options_.Retries()) break;
    if (attempt > 0) {
      // Attempt 1 waits BackoffMs(0) = 1 s and attempt 2 waits 2 s; an interrupt during the wait
      // ends the loop.
      output_.Retrying(attempt, static_cast<int>(pending.size()), BackoffMs(attempt - 1));
      if (!WaitMs(BackoffMs(attempt - 1))) break;
    }
    // A batch that did not start or was cancelled ends the retries.
    if (!RunBatch(pending)) break;
  }
  // The receipt is checked only when the run was not interrupted, its exit status is still
  // kExitUploaded and at least one picture was sent.
  if (!Interrupted() && exitStatus_ == kExitUploaded && summary_.sent > 0) VerifyReceipt(countBefore);
  return Finish();
}

bool CUploadRun::RunBatch(const std::vector<Candidate*>& pictures) {
  // The handler outlives the threads that call it.
  CUploadTransfer transfer;
  CTaskDispatchThread dispatcher(&transfer);
  if (!dispatcher.Start())
    return Fail(Tr("the background threads did not start"), "internal", kExitSomeFailed);
  // The sink joins the dispatcher's window with this run's window, where the worker's reports
  // arrive as messages.
  upload_batch::CDispatcherJobSink sink(dispatcher.DispatchWnd(), window_.GetSafeHwnd());
  upload_batch::BatchSettings settings{album_.id,
                                       album_.name,
                                       options_.Tags(),
                                       options_.keepOriginal,
                                       quota_.remaining_bytes.value_or(0),
                                       session_.PhotoLimit(),
                                       conversionFolder_};
  upload_batch::CUploadBatchDriver driver(session_, nullptr, sink, *this, settings);
  driver.SetPrepare([this](CImageItem& item, const upload::UploadBatch& batch, const CSessionState& session,
                           upload::PreparedUpload* prepared) {
    // lastPrepared_ keeps this preparation's outcome and size for OnPictureStarted and
    // OnPictureFailed of the same picture.
    int status = PrepareForBatch(item, batch, session, prepared, &lastPrepared_);
    // The registration slot cannot be moved like the others.
    prepared->uploadUrl = service_.Rehost(prepared->uploadUrl);
    prepared->registrationUrl = service_.Rehost(prepared->registrationUrl);
    return status;
  });
  std::vector<upload_batch::QueuedPicture> queue;
  // batchBytes_ covers only this attempt's pictures, so progress restarts with each attempt;
  // OnPictureFailed subtracts from it.
  batchBytes_ = 0;
  for (Candidate* candidate : pictures) {
    queue.push_back({candidate->path, candidate->name});
    batchBytes_ += candidate->plan.sentBytes;
  }
  finishedBytes_ = 0;
  batchStartMs_ = platform::GetTickCount64();

  int albumPictures = 0;
  // Read again for every attempt, so Begin sees the pictures that earlier attempts added; if the
  // request fails the switch takes the kEmpty branch and the batch counts as not started.
  bool started = ReadAlbumCount(&albumPictures);
  // Set before Begin so every report arriving during the batch reaches the driver.
  driver_ = &driver;
  switch (started ? driver.Begin(albumPictures, queue) : upload_batch::BatchStart::kEmpty) {
    case upload_batch::BatchStart::kAlbumFull:
      started = Fail(upload_batch::kAlbumFullText, "album_full");
      break;
    case upload_batch::BatchStart::kDeclined:
      started = Fail(Tr("the upload was cancelled"), "declined");
      break;
    case upload_batch::BatchStart::kEmpty:
      started = false;
      break;
    case upload_batch::BatchStart::kStarted:
      // The loop pumps the window's messages, so reports and the interrupt arrive, until the
      // driver finishes or a signal is recorded.
      platform::RunModalLoop([&] { return !driver.IsFinished() && !Interrupted(); });
      if (!driver.IsFinished()) {
        // Ctrl-C: as the progress window's Cancel.
        driver.Cancel();
        output_.Cancelled(signal_);
        started = false;
      }
      break;
  }
  // Threads stop first, then waiting reports are delivered while driver_ is still set so the
  // driver releases their jobs; only then are driver_ and current_ cleared, before driver goes out
  // of scope.
  dispatcher.Stop();
  DeliverWaitingMessages(window_.GetSafeHwnd());
  driver_ = nullptr;
  current_ = nullptr;
  return started;
}

bool CUploadRun::VerifyReceipt(int countBefore) {
  int countAfter = 0;
  if (!ReadAlbumCount(&countAfter)) return false;
  // With 10 pictures before and 3 sent, 13 are expected; 14 passes, 12 fails.
  int expected = countBefore + summary_.sent;
  output_.Receipt(expected, countAfter);
  // More is another uploader at work in the same album; fewer is a registration the album lost.
  if (countAfter >= expected) return true;
  // Only history rows recorded as sent in this run are marked.
  history_.MarkUnverified(sentRows_);
  return Fail(Tr("the album lost registered pictures; they are sent again by the next run"), "receipt",
              kExitSomeFailed);
}

bool CUploadRun::WaitMs(uint64_t ms) {
  uint64_t end = platform::GetTickCount64() + ms;
  // Waiting in 20 ms steps while delivering messages lets the interrupt message arrive; false as
  // soon as a signal is recorded.
  while (platform::GetTickCount64() < end) {
    DeliverWaitingMessages(window_.GetSafeHwnd());
    if (Interrupted()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

int CUploadRun::Finish() {
  // Any failed candidate counts, including one that failed preparation and never reached the
  // service.
  bool batchRan = summary_.sent > 0 || std::any_of(candidates_.begin(), candidates_.end(),
                                                   [](const Candidate& c) { return c.failure.has_value(); });
  for (Candidate& candidate : candidates_) {
    // A candidate sent in a later attempt is left out; OnPictureUploaded clears its failure as
    // well.
    if (candidate.sent || !candidate.failure) continue;
    summary_.failures.push_back(*candidate.failure);
    // Each remaining failure is recorded in the history as failed, with its reason as the answer.
    Remember(candidate, UploadState::kFailed, candidate.failure->reason);
  }
  summary_.failed += static_cast<int>(summary_.failures.size());
  int batchFailures = static_cast<int>(summary_.failures.size());
  // The product's words sum up a batch that ran to its end.
  if (batchRan && !Interrupted())
    summary_.text = upload_batch::SummaryText(summary_.sent + batchFailures, batchFailures);
  summary_.elapsedMs = platform::GetTickCount64() - startMs_;
  summary_.signal = signal_;
  if (!album_.id.empty() && !options_.dryRun) summary_.albumUrl = PageUrl();
  // The quota panel asks again after every batch.
  if (batchRan && !Interrupted() && !options_.dryRun && options_.verbosity != Verbosity::kQuiet &&
      LoadQuota())
    output_.Quota(quota_, session_.PhotoLimit());
  // Nothing is summed up when nothing was sent, failed or skipped, unless the run was interrupted
  // or is a dry run.
  if (batchRan || summary_.skipped > 0 || Interrupted() || options_.dryRun) output_.Summary(summary_);
  // A signal decides the exit status first, then a status set by an earlier failure, then whether
  // any picture failed.
  if (Interrupted()) return ExitStatusForSignal(signal_);
  if (exitStatus_ != kExitUploaded) return exitStatus_;
  return summary_.failed > 0 ? kExitSomeFailed : kExitUploaded;
}

void CUploadRun::Remember(Candidate& candidate, UploadState state, const std::string& answer) {
  int64_t row = history_.Record(albumKey_, candidate.facts, state, answer);
  // Only positive rows of sent pictures are kept, for VerifyReceipt to mark unverified when the
  // album count comes up short.
  if (state == UploadState::kSent && row > 0) sentRows_.push_back(row);
}

CUploadRun::Candidate* CUploadRun::CandidateOf(const CImageItem& item) {
  // A converted item's path is its conversion, so the candidate is found by the source path; null
  // when none matches.
  const std::string& path = item.IsConverted() ? item.SourcePath() : item.Path();
  for (Candidate& candidate : candidates_) {
    if (candidate.path == path) return &candidate;
  }
  return nullptr;
}

void CUploadRun::OnJobDone(CUploadJob* job) {
  // Kept for OnPictureUploaded, which takes the picture id from the answer text.
  lastAnswerStatus_ = job->AnswerStatus();
  lastAnswerText_ = job->AnswerText();
  // A cancel that came after the last byte lets the picture arrive; the
  // driver only releases that report, but the album holds the picture now,
  // and the history must say so or the next run sends it twice.
  if (driver_ && driver_->IsCancelled() && job->Item()) OnPictureUploaded(*job->Item());
  if (driver_) return driver_->OnJobDone(job);
  // Without a driver, once the batch has ended, the report's job reference is released here.
  job->Release();
}

void CUploadRun::OnJobFailed(CUploadJob* job) {
  lastAnswerStatus_ = job->AnswerStatus();
  lastAnswerText_ = job->AnswerText();
  // OnPictureFailed reads these to tell network and service errors from refusals.
  lastErrorText_ = job->ErrorText();
  if (driver_) return driver_->OnJobFailed(job);
  job->Release();
}

void CUploadRun::OnJobProgress(uint64_t postedBytes) {
  if (driver_) driver_->OnProgress(postedBytes);
  if (!current_ || Interrupted()) return;
  // The body carries framing bytes, and the registration starts again from
  // zero: the picture's own share never passes its size nor goes back.
  uint64_t own = postedBytes < current_->plan.sentBytes ? postedBytes : current_->plan.sentBytes;
  if (own > currentPosted_) currentPosted_ = own;
  output_.Progress({currentNumber_, currentCount_, current_->name, finishedBytes_ + currentPosted_,
                    batchBytes_, platform::GetTickCount64() - batchStartMs_});
}

void CUploadRun::OnInterrupt(int signal) {
  // Only the first signal is kept; it decides the exit status in Finish.
  if (signal_ == 0) signal_ = signal;
}

bool CUploadRun::AskUploadFirst(int remaining, const std::string& question) {
  if (options_.yes) return true;
  // Without a terminal on stdin, or with JSON output, the question is only printed and the answer
  // is no.
  if (!IsTerminal(stdin) || output_.GetForm() == CEventOutput::Form::kJson) {
    output_.Notice(question);
    output_.Notice(Tr("Without a terminal the batch is refused; --yes uploads the first ") +
                   std::to_string(remaining) + Tr(" pictures."));
    return false;
  }
  // Nothing is in flight while the question waits, so Ctrl-C may end the program.
  if (watcher_) watcher_->SetExitImmediately(true);
  bool yes = AskYesNo(question);
  if (watcher_) watcher_->SetExitImmediately(false);
  return yes;
}

void CUploadRun::OnPictureStarted(const CImageItem& item, int number, int count) {
  current_ = CandidateOf(item);
  // The per-picture progress and answer state is reset so nothing from the previous picture is
  // reported or classified for this one.
  currentPosted_ = 0;
  lastAnswerStatus_ = 0;
  lastAnswerText_.clear();
  lastErrorText_.clear();
  currentNumber_ = number;
  currentCount_ = count;
  // The planned size is replaced by what the batch actually prepared, which progress and the
  // summary then use.
  if (current_ && IsSendable(lastPrepared_.outcome)) current_->plan.sentBytes = lastPrepared_.sentBytes;
  output_.Started(number, count, current_ ? current_->path : item.Path(), item.DisplayName());
}

void CUploadRun::OnPictureUploaded(const CImageItem& item) {
  Candidate* candidate = CandidateOf(item);
  if (!candidate) return;
  candidate->sent = true;
  // Clearing the failure keeps a picture that failed in an earlier attempt out of Finish's failure
  // list.
  candidate->failure.reset();
  ++summary_.sent;
  summary_.sentBytes += candidate->plan.sentBytes;
  finishedBytes_ += candidate->plan.sentBytes;
  std::string pictureId = PictureIdOf(lastAnswerText_);
  Remember(*candidate, UploadState::kSent, pictureId);
  output_.Uploaded(candidate->path, candidate->name, candidate->plan.sentBytes, pictureId);
}

void CUploadRun::OnPictureFailed(const upload_batch::BatchFailure& batchFailure) {
  // The failing picture is the one last started, not looked up by path.
  Candidate* candidate = current_;
  PictureFailure failure{batchFailure.path, batchFailure.displayName, batchFailure.reason, "refused",
                         lastAnswerStatus_};
  // The order decides the code: a preparation failure first, then the network error text, then a
  // status of 500 or more, then the no-space text; a 503 answer gives "service_error", which is
  // retried, while a 403 stays "refused".
  if (!IsSendable(lastPrepared_.outcome)) {
    failure.reason = PrepareFailureText(lastPrepared_.outcome);
    failure.code = PrepareFailureCode(lastPrepared_.outcome);
  } else if (lastErrorText_ == album_protocol::kNetworkUploadText) {
    failure.code = "network";
  } else if (lastAnswerStatus_ >= 500) {
    failure.code = "service_error";
  } else if (batchFailure.reason == upload_batch::kNoSpaceText) {
    failure.code = "no_space";
  }
  if (candidate) {
    candidate->failure = failure;
    // What a failed picture would have sent is no longer part of the batch's total.
    batchBytes_ -= candidate->plan.sentBytes < batchBytes_ ? candidate->plan.sentBytes : batchBytes_;
  }
  output_.Failed(failure);
}

}  // namespace tessel_upload
