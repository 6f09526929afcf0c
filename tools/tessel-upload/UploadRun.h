// One run of tessel-upload: the same road as the control's windows take
// (login, quota, album list or creation with its keyword check, tag split and
// tag check, album capacity, preparation and upload of each picture in queue
// order, quota refresh), driven from the command line, with what a command
// line needs on top: the upload history (skip what an album holds, finish an
// interrupted batch), every picture prepared and the real upload size checked
// against the quota before the first byte goes out, retries after faults, and
// the album's picture count read again after the batch.
//
// Background requests come back to a hidden window through the main thread's
// message loop, the pictures go through the dispatcher and worker threads.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/request/HttpRequestTask.h"
#include "control/batch/BatchQueue.h"
#include "control/batch/UploadBatchDriver.h"
#include "control/protocol/AlbumServiceClient.h"
#include "control/session/SessionState.h"
#include "tools/tessel-upload/EventOutput.h"
#include "tools/tessel-upload/InterruptWatcher.h"
#include "tools/tessel-upload/PicturePreparation.h"
#include "tools/tessel-upload/ServiceAddress.h"
#include "tools/tessel-upload/UploadHistory.h"
#include "tools/tessel-upload/UploadOptions.h"
#include "tools/tessel-upload/UploadWnd.h"

namespace tessel_upload {

// Exit statuses.
inline constexpr int kExitUploaded = 0;
inline constexpr int kExitSomeFailed = 1;
inline constexpr int kExitRefused = 2;

class CUploadRun : private IUploadWndEvents, private upload_batch::IUploadBatchView {
 public:
  // Conversions are made in `conversionFolder`, the run's private folder.
  CUploadRun(UploadOptions options, CEventOutput& output, CInterruptWatcher* watcher,
             std::string conversionFolder);
  ~CUploadRun() override;

  // Runs everything; returns the exit status.
  int Run();

 private:
  // One picture of the command line on its way.
  struct Candidate {
    std::string path;
    std::string name;
    PictureFacts facts;
    PicturePlan plan;
    bool sent = false;
    std::optional<PictureFailure> failure;
  };

  // IUploadWndEvents
  void OnRequestDone() override { requestDone_ = true; }
  void OnJobDone(CUploadJob* job) override;
  void OnJobFailed(CUploadJob* job) override;
  void OnJobProgress(uint64_t postedBytes) override;
  void OnInterrupt(int signal) override;

  // IUploadBatchView
  bool AskUploadFirst(int remaining, const std::string& question) override;
  void ShowStatus(const std::string&, upload_batch::StatusTone) override {}
  void OnPictureStarted(const CImageItem& item, int number, int count) override;
  void OnProgress(const CImageItem&, const upload_batch::BatchProgress&) override {}
  void OnPictureUploaded(const CImageItem& item) override;
  void OnPictureFailed(const upload_batch::BatchFailure& failure) override;
  void OnBatchFinished(const upload_batch::BatchSummary&) override {}

  // The steps; each returns false when the run ends, with exitStatus_ set.
  bool CollectPictures();
  bool ResolveCredentials();
  bool Login();
  // Stores the credentials of --remember.
  void Remember();
  bool LoadQuota();
  bool LoadAlbums(std::vector<SpecialInfo>* albums);
  bool CheckQueue();
  bool ChooseAlbum(const std::vector<SpecialInfo>& albums);
  bool CreateAlbum();
  bool CheckTags();
  bool SkipUploaded();
  bool PrepareAll();
  bool CheckRealSize();
  bool ReadAlbumCount(int* count);
  int UploadWithRetries();
  // One batch of the pictures not sent yet; false when it could not start or was interrupted.
  bool RunBatch(const std::vector<Candidate*>& pictures);
  bool VerifyReceipt(int countBefore);
  bool WaitMs(uint64_t ms);
  int Finish();

  // Waits in the message loop for the running request; false when interrupted.
  bool AwaitRequest();
  bool Fail(const std::string& text, const std::string& code, int status = kExitRefused);
  bool Interrupted();
  std::string PageUrl() const;
  Candidate* CandidateOf(const CImageItem& item);
  void Remember(Candidate& candidate, UploadState state, const std::string& answer);

  UploadOptions options_;
  std::string conversionFolder_;
  CEventOutput& output_;
  CInterruptWatcher* watcher_;
  CServiceAddress service_;
  CSessionState session_;
  album_protocol::CAlbumServiceClient client_;
  common::CHttpRequestTask task_;
  CUploadWnd window_;
  CUploadHistory history_;
  AlbumKey albumKey_;
  std::string password_;
  album_protocol::QuotaAnswer quota_;
  SpecialInfo album_;
  upload_batch::CUploadBatchDriver* driver_ = nullptr;

  std::vector<Candidate> candidates_;
  std::vector<int64_t> sentRows_;
  RunSummary summary_;
  uint64_t startMs_ = 0;
  // The picture in flight: what the finished ones sent, and its own posted bytes.
  Candidate* current_ = nullptr;
  uint64_t finishedBytes_ = 0;
  uint64_t batchBytes_ = 0;
  uint64_t batchStartMs_ = 0;
  uint64_t currentPosted_ = 0;
  int currentNumber_ = 0;
  int currentCount_ = 0;
  // The last preparation and the last worker report, read by the view calls that follow them.
  PreparedPicture lastPrepared_;
  uint32_t lastAnswerStatus_ = 0;
  std::string lastAnswerText_;
  std::string lastErrorText_;

  bool requestDone_ = false;
  int signal_ = 0;
  int exitStatus_ = kExitUploaded;
};

}  // namespace tessel_upload
