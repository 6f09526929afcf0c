// CUploadProgressWnd: the modal window that uploads one batch into the album
// chosen in the album window. It asks the service how many pictures the
// album holds, lets the batch driver trim the queue to the album's capacity
// and feed the worker one picture at a time, and shows what the driver
// reports: the picture in flight as a cell, the count, the rate and the
// remaining time, the status line and the summary. At the end it refreshes
// the quota, offers the error list and opens the album's page on request.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/request/HttpRequestTask.h"
#include "control/batch/IUploadBatchView.h"
#include "control/batch/IUploadJobSink.h"
#include "control/batch/UploadBatchDriver.h"
#include "control/progress/IUploadClientView.h"
#include "control/windows/BaseSubWnd.h"
#include "platform/controls/ProgressCtrl.h"

class CImageItem;
class CZQButton;

// One failure of the batch as the error list shows it: the picture (one
// reference held) and the reason.
struct UploadError {
  CImageItem* item = nullptr;
  std::string text;
};

class CUploadProgressWnd : public CBaseSubWnd, public upload_batch::IUploadBatchView {
 public:
  static constexpr int kSkinResource = 166;
  static constexpr UINT kProgressBarId = 32018;
  static constexpr UINT kOpenAlbumCommand = 32006;
  static constexpr UINT kCancelCommand = 32007;
  static constexpr UINT kCloseCommand = 61536;
  // The quota request to the quota panel.
  static constexpr UINT kQuotaRequestMessage = 0x403;
  static constexpr const char* kCancelCaption = "取消";
  static constexpr const char* kCloseCaption = "关闭";
  static constexpr const char* kOpenAlbumCaption = "打开相册";
  // The skin style whose background the picture's cell takes.
  static constexpr const char* kWindowStyle = "UploadingAlbumWnd";

  CUploadProgressWnd(IUploadClientView* view, HWND parent);
  ~CUploadProgressWnd() override;

  static std::string SkinLocation();

  // What the opener sets before running the window. The remaining capacity
  // starts at the photo limit.
  void SetRemainingCapacity(int count) { remaining_capacity_ = count; }
  void SetAlbum(const std::string& id, const std::string& name, const std::string& tags, int is_public);

  // Replaces the preparation of each picture (tools and tests move the
  // registration address to their own service).
  void SetPrepare(upload_batch::CUploadBatchDriver::Prepare prepare) { prepare_ = std::move(prepare); }
  // Replaces the dispatcher as the receiver of the jobs (tests).
  void SetJobSink(upload_batch::IUploadJobSink* sink) { sink_override_ = sink; }
  // What opens the error list; by default the error list window, modally.
  void SetErrorListOpener(std::function<void(CUploadProgressWnd&)> opener) {
    error_opener_ = std::move(opener);
  }

  // --- What a person sees (read by tools and tests) ----------------------------

  platform::CProgressCtrl& ProgressBar() { return progress_; }
  HWND OpenAlbumButton() const;
  HWND CancelButton() const;
  // The text of a skin text element ("Finished", "Remain", "Rate", "Status").
  std::string ElementText(const std::string& id) const;
  // The picture shown in "UploadingImage", null before the first.
  const CImageItem* CurrentItem() const { return current_item_; }
  const std::vector<UploadError>& Errors() const { return errors_; }
  // The address Open album goes to (empty until the batch ends).
  const std::string& AlbumPageUrl() const { return album_page_url_; }
  bool IsCancelled() const { return cancelled_; }
  bool IsFinished() const { return driver_ && driver_->IsFinished(); }
  upload_batch::CUploadBatchDriver* Driver() const { return driver_.get(); }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // IUploadBatchView.
  bool AskUploadFirst(int remaining, const std::string& question) override;
  void ShowStatus(const std::string& text, upload_batch::StatusTone tone) override;
  void OnPictureStarted(const CImageItem& item, int number, int count) override;
  void OnProgress(const CImageItem& item, const upload_batch::BatchProgress& progress) override;
  void OnPictureUploaded(const CImageItem& item) override;
  void OnPictureFailed(const upload_batch::BatchFailure& failure) override;
  void OnBatchFinished(const upload_batch::BatchSummary& summary) override;

 protected:
  int OnCreate(platform::CREATESTRUCT* create) override;
  void OnDestroy() override;
  bool OnCommand(UINT id, UINT code, HWND control) override;
  void OnConfirm() override {}
  void OnDismiss() override { Cancel(); }
  void OnClose() override { Cancel(); }
  void OnDrawHook(platform::HDC dc) override;

 private:
  void CreateControls();
  void RequestAlbumInfo();
  void OnAlbumInfo(LPARAM task);
  void StartBatch(int album_pictures);
  void SetElementText(const char* id, const std::string& text);
  void ShowCount(int number, int count);
  // The range and position of the bar for a byte count (the bar counts in int).
  int BarUnits(uint64_t bytes) const;
  void BuildAlbumPageUrl();
  void OpenAlbum();
  void Cancel();
  void ShowErrors();
  void Redraw();

  IUploadClientView* upload_view_;
  platform::CProgressCtrl progress_;
  std::unique_ptr<CZQButton> open_album_;
  std::unique_ptr<CZQButton> cancel_;
  common::CHttpRequestTask task_;
  bool loading_ = false;

  int remaining_capacity_;
  std::string album_id_;
  std::string album_name_;
  std::string tags_;
  int is_public_ = 1;
  std::string album_page_url_;

  upload_batch::CUploadBatchDriver::Prepare prepare_;
  upload_batch::IUploadJobSink* sink_override_ = nullptr;
  std::unique_ptr<upload_batch::IUploadJobSink> sink_;
  std::unique_ptr<upload_batch::CUploadBatchDriver> driver_;
  std::function<void(CUploadProgressWnd&)> error_opener_;
  const CImageItem* current_item_ = nullptr;
  // The item whose thumbnail was already tried on this thread (a failure is not tried again).
  const CImageItem* thumbnail_tried_ = nullptr;
  uint64_t total_bytes_ = 0;
  std::vector<UploadError> errors_;
  bool keep_original_ = false;
  bool cancelled_ = false;
};
