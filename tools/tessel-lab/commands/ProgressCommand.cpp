// tessel-lab progress / errors: a batch of given pictures uploaded into one
// of the user's albums at the lab's service through the upload progress
// window, with the real dispatcher and worker. "progress" shows the window
// until it is closed (with --png: a picture of it once the batch is over);
// "errors" answers the closing question itself and shows the error list of
// the batch (with --png: a picture of the list).
//
//   tessel-lab --start-service progress [--user demo] [--password demo]
//       [--album NAME] [--tags TEXT] [--full-size] PICTURE...
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "control/batch/BatchQueue.h"
#include "control/batch/BatchTexts.h"
#include "control/dispatch/TaskDispatchThread.h"
#include "control/progress/IUploadClientView.h"
#include "control/progress/UploadErrorInfoWnd.h"
#include "control/progress/UploadProgressWnd.h"
#include "control/protocol/AlbumServiceClient.h"
#include "control/session/SessionState.h"
#include "control/upload/UploadPreparation.h"
#include "control/upload/UploadTransfer.h"
#include "control/widgets/StaticLink.h"
#include "platform/controls/MessageBox.h"
#include "platform/system/Process.h"
#include "platform/window/Messaging.h"
#include "platform/window/WindowMessages.h"
#include "platform/window/Wnd.h"
#include "tools/tessel-lab/LabClientView.h"
#include "tools/tessel-lab/LabCommand.h"
#include "tools/tessel-lab/LabScreen.h"

namespace {

struct BatchArguments {
  std::string user = "demo";
  std::string password = "demo";
  std::string album;
  std::string tags;
  bool fullSize = false;
  std::vector<std::string> pictures;
};

bool ParseArguments(const std::vector<std::string>& args, BatchArguments* out) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--user" && hasValue) {
      out->user = args[++i];
    } else if (arg == "--password" && hasValue) {
      out->password = args[++i];
    } else if (arg == "--album" && hasValue) {
      out->album = args[++i];
    } else if (arg == "--tags" && hasValue) {
      out->tags = args[++i];
    } else if (arg == "--full-size") {
      out->fullSize = true;
    } else if (!arg.empty() && arg[0] == '-') {
      return false;
    } else {
      out->pictures.push_back(std::filesystem::absolute(arg).string());
    }
  }
  return !out->pictures.empty();
}

// A window that stands for the quota panel and says when the quota is asked for.
class QuotaPanel : public platform::CWnd {
 public:
  QuotaPanel() {
    CreateEx(0, RegisterWndClass(0), "lab quota", WS_POPUP, platform::RECT{0, 0, 1, 1}, nullptr, 0);
  }
  ~QuotaPanel() override { DestroyWindow(); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == CUploadProgressWnd::kQuotaRequestMessage) std::puts("quota requested");
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// The client view of the batch: the lab's session, an upload queue of the
// given pictures, the quota stand-in and the background threads.
class LabUploadView : public IUploadClientView {
 public:
  LabUploadView(const std::string& service, bool fullSize)
      : lab_(service), dispatcher_(&transfer_), fullSize_(fullSize) {}
  ~LabUploadView() override { dispatcher_.Stop(); }

  bool StartThreads() { return dispatcher_.Start(); }
  upload_batch::CBatchQueue& Queue() { return queue_; }

  HWND ClientViewWindow() const override { return lab_.m_hWnd; }
  CSessionState& Session() override { return lab_.Session(); }
  void UpdateToolBars() override {}
  IImageItemHost* ItemHost() override { return &queue_; }
  std::vector<upload_batch::QueuedPicture> QueuedPictures() override { return queue_.Pictures(); }
  HWND QuotaPanel() override { return quota_.m_hWnd; }
  int64_t FreeSpace() override { return freeSpace_; }
  bool KeepOriginal() override { return fullSize_; }
  HWND DispatcherWindow() override { return dispatcher_.DispatchWnd(); }
  bool InsideBrowser() override { return false; }
  void RedrawPanels() override {}

  void SetFreeSpace(int64_t bytes) { freeSpace_ = bytes; }

 private:
  tessellab::LabClientView lab_;
  CUploadTransfer transfer_;
  CTaskDispatchThread dispatcher_;
  upload_batch::CBatchQueue queue_;
  ::QuotaPanel quota_;
  bool fullSize_;
  int64_t freeSpace_ = INT64_MAX;
};

// The progress window of the lab: prints what it shows at the end, and with
// --png writes a picture of itself then and closes.
class LabProgressWnd : public CUploadProgressWnd {
 public:
  LabProgressWnd(LabUploadView* view, std::string png)
      : CUploadProgressWnd(view, nullptr), png_(std::move(png)) {}

  void OnBatchFinished(const upload_batch::BatchSummary& summary) override {
    CUploadProgressWnd::OnBatchFinished(summary);
    std::printf("%s\n", summary.text.c_str());
    for (const upload_batch::BatchFailure& failure : summary.failures) {
      std::printf("failed: %s: %s\n", failure.path.c_str(), failure.reason.c_str());
    }
    if (png_.empty() || !IsWindow()) return;
    std::string error;
    written_ = tessellab::CaptureWindow(m_hWnd, png_, &error);
    if (!written_) std::fprintf(stderr, "tessel-lab: cannot write %s: %s\n", png_.c_str(), error.c_str());
    EndModal(kNoResult);
  }
  bool Written() const { return written_; }

 private:
  std::string png_;
  bool written_ = false;
};

int RunBatch(tessellab::LabContext& context, bool showErrors) {
  BatchArguments args;
  if (!ParseArguments(context.args, &args)) {
    std::fputs(
        "tessel-lab: give the pictures to upload ([--user N] [--password P] [--album NAME] "
        "[--tags TEXT] [--full-size] PICTURE...)\n",
        stderr);
    return 2;
  }
  LabUploadView view(context.service_url, args.fullSize);
  album_protocol::CAlbumServiceClient client(&view.Session());
  if (client.Login(args.user, args.password).outcome != album_protocol::LoginOutcome::kSuccess) {
    std::fprintf(stderr, "tessel-lab: %s cannot log in at %s\n", args.user.c_str(),
                 context.service_url.c_str());
    return 1;
  }
  const album_protocol::AlbumListAnswer albums = client.AlbumList();
  const SpecialInfo* album = albums.albums.empty() ? nullptr : &albums.albums.front();
  for (const SpecialInfo& candidate : albums.albums) {
    if (candidate.name == args.album) album = &candidate;
  }
  if (album == nullptr) {
    std::fputs("tessel-lab: the user has no album\n", stderr);
    return 1;
  }
  const album_protocol::QuotaAnswer quota = client.Quota();
  if (quota.remaining_bytes) view.SetFreeSpace(*quota.remaining_bytes);
  if (!view.StartThreads()) {
    std::fputs("tessel-lab: the background threads did not start\n", stderr);
    return 1;
  }
  for (const std::string& picture : args.pictures) view.Queue().Enqueue(picture, "");
  static_link::SetShellOpener([](const std::string& address) {
    std::printf("open %s\n", address.c_str());
    return platform::ShellOpen(address, "", true, nullptr);
  });

  LabProgressWnd window(&view, showErrors ? std::string() : context.png);
  window.SetAlbum(album->id, album->name, args.tags, 1);
  const std::string service = context.service_url;
  window.SetPrepare([service](CImageItem& item, const upload::UploadBatch& batch,
                              const CSessionState& session, upload::PreparedUpload* prepared) {
    const int status = upload::PrepareUpload(item, batch, session, prepared);
    // The registration slot is fixed in the product; the lab moves it to its service.
    prepared->registrationUrl = tessellab::LabClientView::Rehost(prepared->registrationUrl, service);
    return status;
  });
  int status = 0;
  if (showErrors) {
    // The closing question is answered "是" at once.
    platform::SetMessageBoxObserver([](HWND box, const std::string& text, UINT) {
      if (text == upload_batch::kShowErrorsQuestion)
        platform::PostMessage(box, WM_COMMAND, platform::IDYES, 0);
    });
    window.SetErrorListOpener([&](CUploadProgressWnd& progress) {
      CUploadErrorInfoWnd list(&view, progress.m_hWnd, progress.Errors());
      status = tessellab::RunDialog(context, list);
      if (!context.png.empty()) progress.PostMessage(WM_CLOSE);
    });
  }
  const int result = window.RunModal();
  platform::SetMessageBoxObserver(nullptr);
  static_link::SetShellOpener(nullptr);
  std::printf("result %d\n", result);
  if (!showErrors && !context.png.empty() && !window.Written()) return 1;
  return status;
}

int RunProgress(tessellab::LabContext& context) { return RunBatch(context, false); }
int RunErrors(tessellab::LabContext& context) { return RunBatch(context, true); }

}  // namespace

TESSEL_LAB_COMMAND(kProgressCommand, "progress", "[--album NAME] [--tags T] [--full-size] PICTURE...",
                   "uploads pictures through the upload progress window", RunProgress);
TESSEL_LAB_COMMAND(kErrorsCommand, "errors", "[--album NAME] [--tags T] [--full-size] PICTURE...",
                   "uploads pictures and shows the list of their failures", RunErrors);
