#include "tools/tessel-upload/GuiUpload.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "control/batch/BatchQueue.h"
#include "control/browse/FolderListing.h"
#include "control/credentials/IUFunction.h"
#include "control/dialogs/NewAlbumWnd.h"
#include "control/dialogs/SubWndBase.h"
#include "control/dialogs/UploadAlbumWnd.h"
#include "control/dialogs/UserLoginWnd.h"
#include "control/dispatch/TaskDispatchThread.h"
#include "control/progress/IUploadClientView.h"
#include "control/progress/UploadErrorInfoWnd.h"
#include "control/progress/UploadProgressWnd.h"
#include "control/protocol/AlbumRequests.h"
#include "control/protocol/AlbumServiceClient.h"
#include "control/protocol/KeywordCheck.h"
#include "control/session/SessionState.h"
#include "control/upload/UploadPreparation.h"
#include "control/upload/UploadTransfer.h"
#include "platform/controls/MessageBox.h"
#include "platform/display/Display.h"
#include "platform/window/Window.h"
#include "platform/window/WindowState.h"
#include "platform/window/Wnd.h"
#include "tools/tessel-upload/JsonLine.h"
#include "tools/tessel-upload/PictureChecks.h"
#include "tools/tessel-upload/SecretCredentials.h"
#include "tools/tessel-upload/ServiceAddress.h"
#include "tools/tessel-upload/Texts.h"
#include "tools/tessel-upload/UploadRun.h"

namespace tessel_upload {
namespace {

// The client view of the uploader's windows: a hidden window, the session on
// the chosen service, the upload queue of the command line's pictures and the
// background threads of the uploads. There is no quota panel and no host
// window: the quota is read once before the album window opens.
class GuiClientView : public platform::CWnd, public IClientViewLink, public IUploadClientView {
 public:
  GuiClientView(const UploadOptions& options)
      : options_(options), service_(options.service), dispatcher_(&transfer_) {
    CreateEx(0, RegisterWndClass(0), "tessel-upload view", WS_POPUP, platform::RECT{0, 0, 1, 1}, nullptr, 0);
    session_.InitConfig();
    service_.ApplyTo(&session_);
  }
  ~GuiClientView() override {
    dispatcher_.Stop();
    DestroyWindow();
  }

  bool StartThreads() { return dispatcher_.Start(); }
  upload_batch::CBatchQueue& Queue() { return queue_; }
  const CServiceAddress& Service() const { return service_; }
  void SetFreeSpace(int64_t bytes) { free_space_ = bytes; }

  // The album chosen with Upload in the album window.
  struct Choice {
    std::string id, name, tags;
    int isPublic = 1;
  };
  const std::optional<Choice>& Chosen() const { return choice_; }

  // IClientView
  HWND ClientViewWindow() const override { return m_hWnd; }
  CSessionState& Session() override { return session_; }
  void UpdateToolBars() override {}

  // IClientViewLink
  // The login window empties the queue of a client view whose user changed;
  // here the queue is the command line's and belongs to whoever logs in.
  void ClearUploadQueue() override {}
  void RedrawPanels() override {}
  HWND QuotaPanel() override { return nullptr; }
  HWND HostTopLevel() override { return nullptr; }
  bool UploadQueueEmpty() override { return queue_.Pictures().empty(); }
  void SetUploadChoice(const std::string& album_id, const std::string& album_name, const std::string& tags,
                       int is_public) override {
    choice_ = Choice{album_id, album_name, tags, is_public};
  }

  // IUploadClientView
  IImageItemHost* ItemHost() override { return &queue_; }
  std::vector<upload_batch::QueuedPicture> QueuedPictures() override { return queue_.Pictures(); }
  int64_t FreeSpace() override { return free_space_; }
  bool KeepOriginal() override { return options_.keepOriginal; }
  HWND DispatcherWindow() override { return dispatcher_.DispatchWnd(); }
  bool InsideBrowser() override { return false; }

  // The built-in checks, asked of the chosen service.
  album_protocol::KeywordVerdict CheckTags(std::string_view trimmed) const {
    return album_protocol::RunKeywordCheck(service_.Rehost(album_protocol::TagCheckUrl(trimmed)),
                                           album_protocol::kTagCheckAgent);
  }
  album_protocol::KeywordVerdict CheckAlbumName(std::string_view name, std::string_view description) {
    return album_protocol::RunKeywordCheck(
        service_.Rehost(album_protocol::AlbumNameCheckUrl(session_, name, description)),
        album_protocol::kAlbumNameCheckAgent);
  }

 private:
  const UploadOptions& options_;
  CServiceAddress service_;
  CSessionState session_;
  CUploadTransfer transfer_;
  CTaskDispatchThread dispatcher_;
  upload_batch::CBatchQueue queue_;
  int64_t free_space_ = 0;
  std::optional<Choice> choice_;
};

// With --json: one line per event on standard output.
class GuiEvents {
 public:
  explicit GuiEvents(bool enabled) : enabled_(enabled) {}

  // A window is on the screen: its name, its title and the centres of its
  // controls from the window's top-left corner (where the window ends up on
  // the screen is the window manager's choice, made after it is shown).
  void WindowShown(const char* window, HWND top,
                   const std::vector<std::pair<const char*, HWND>>& controls) const {
    if (!enabled_) return;
    platform::POINT origin{0, 0};
    platform::ClientToScreen(top, &origin);
    std::string line = "{\"event\":\"window\",\"window\":" + CJsonLine::Quote(window) +
                       ",\"title\":" + CJsonLine::Quote(platform::GetWindowText(top)) + ",\"controls\":{";
    bool first = true;
    for (const auto& [name, hwnd] : controls) {
      platform::RECT rect{};
      platform::POINT corner{0, 0};
      if (hwnd == nullptr || !platform::GetClientRect(hwnd, &rect) ||
          !platform::ClientToScreen(hwnd, &corner))
        continue;
      line += (first ? "" : ",") + CJsonLine::Quote(name) + ":[" +
              std::to_string(corner.x - origin.x + rect.right / 2) + "," +
              std::to_string(corner.y - origin.y + rect.bottom / 2) + "]";
      first = false;
    }
    Print(line + "}}");
  }
  // A message box waits for its answer: its title and text.
  void BoxShown(HWND box, const std::string& text) const {
    if (enabled_)
      Print("{\"event\":\"message_box\",\"title\":" + CJsonLine::Quote(platform::GetWindowText(box)) +
            ",\"text\":" + CJsonLine::Quote(text) + "}");
  }
  void Event(const std::string& name, const std::string& fields = {}) const {
    if (enabled_) Print("{\"event\":" + CJsonLine::Quote(name) + fields + "}");
  }

 private:
  static void Print(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
  }
  bool enabled_;
};

constexpr UINT_PTR kAnnounceTimer = 0x7A11;

// A window of the run that says so once it is visible on the screen.
template <typename Window>
class Announced : public Window {
 public:
  using Controls = std::function<std::vector<std::pair<const char*, HWND>>(Window&)>;
  template <typename... Args>
  Announced(const GuiEvents& events, const char* name, Controls controls, Args&&... args)
      : Window(std::forward<Args>(args)...), events_(events), name_(name), controls_(std::move(controls)) {}

  // Runs once the window and its controls exist, before it is shown.
  void SetOnCreate(std::function<void(Window&)> onCreate) { on_create_ = std::move(onCreate); }
  // What must hold besides being visible before the window is announced.
  void SetReady(std::function<bool(Window&)> ready) { ready_ = std::move(ready); }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIMER && wParam == kAnnounceTimer) {
      if (platform::IsWindowVisible(this->m_hWnd) && (!ready_ || ready_(*this))) {
        this->KillTimer(kAnnounceTimer);
        events_.WindowShown(name_, this->m_hWnd, controls_(*this));
      }
      return 0;
    }
    return Window::WindowProc(message, wParam, lParam);
  }

 protected:
  int OnCreate(platform::CREATESTRUCT* create) override {
    int result = Window::OnCreate(create);
    if (on_create_) on_create_(*this);
    this->SetTimer(kAnnounceTimer, 100);
    return result;
  }

  const GuiEvents& events_;
  const char* name_;
  Controls controls_;
  std::function<void(Window&)> on_create_;
  std::function<bool(Window&)> ready_;
};

// The progress window, which also says when its batch is over.
class GuiProgressWnd : public Announced<CUploadProgressWnd> {
 public:
  using Announced::Announced;
  void OnBatchFinished(const upload_batch::BatchSummary& summary) override {
    // Told before the base asks its questions, which wait for the person.
    summary_ = summary;
    events_.Event("batch_finished", ",\"pictures\":" + std::to_string(summary.pictures) +
                                        ",\"succeeded\":" + std::to_string(summary.succeeded) +
                                        ",\"failed\":" + std::to_string(summary.failures.size()));
    Announced::OnBatchFinished(summary);
  }
  const std::optional<upload_batch::BatchSummary>& Summary() const { return summary_; }

 private:
  std::optional<upload_batch::BatchSummary> summary_;
};

// The pictures of the command line (folders give the pictures directly in
// them), in order, each once; the unusable ones are told on standard error.
std::vector<std::string> CollectPictures(const UploadOptions& options, int* rejected) {
  std::vector<std::string> files;
  for (const std::string& path : options.paths) {
    std::error_code error;
    if (!std::filesystem::is_directory(path, error)) {
      files.push_back(path);
      continue;
    }
    std::vector<std::string> pictures = folder_browse::ListFolderPictures(path, options.keepOriginal);
    files.insert(files.end(), pictures.begin(), pictures.end());
  }
  std::vector<std::string> pictures;
  std::set<std::string> given;
  for (const std::string& file : files) {
    FileProblem problem = CheckPictureFile(file, options.keepOriginal);
    if (problem != FileProblem::kUsable) {
      std::fprintf(stderr, "tessel-upload: %s: %s\n", file.c_str(),
                   FileProblemText(problem, options.keepOriginal).c_str());
      ++*rejected;
      continue;
    }
    std::string absolute = std::filesystem::absolute(file).lexically_normal().string();
    if (given.insert(absolute).second) pictures.push_back(absolute);
  }
  return pictures;
}

// The password that logs in without the window: given, read from standard
// input, or stored (keyring, then the settings).
std::optional<std::pair<std::string, std::string>> KnownLogin(const UploadOptions& options) {
  std::string storedName, storedPassword;
  int autoLogin = 0;
  bool stored = IUFunction::GetUserInfo(&storedName, &storedPassword, &autoLogin) == 1;
  std::string user = options.user.empty() ? storedName : options.user;
  if (user.empty()) return std::nullopt;
  if (options.password) return std::make_pair(user, *options.password);
  if (options.passwordFromStdin) {
    std::string line;
    for (int c; (c = std::fgetc(stdin)) != EOF && c != '\n';) line += static_cast<char>(c);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return std::make_pair(user, line);
  }
  if (std::optional<std::string> secret = LookUpSecretPassword(user)) return std::make_pair(user, *secret);
  if (stored && storedName == user && !storedPassword.empty()) return std::make_pair(user, storedPassword);
  return std::nullopt;
}

}  // namespace

int RunGuiUpload(const UploadOptions& options, const std::string& conversionFolder) {
  int rejected = 0;
  std::vector<std::string> pictures = CollectPictures(options, &rejected);
  if (pictures.empty()) {
    std::fprintf(stderr, "tessel-upload: %s\n", CUploadAlbumWnd::kNoPictureText);
    return kExitRefused;
  }
  platform::InstallDisplay();
  if (!platform::StartDisplay()) {
    std::fprintf(stderr, "tessel-upload: %s\n", Tr("cannot open the display (is DISPLAY set?)"));
    return kExitRefused;
  }
  const GuiEvents events(options.output == OutputMode::kJson);
  GuiClientView view(options);
  CSessionState& session = view.Session();
  album_protocol::CAlbumServiceClient client(&session);

  // A login that works without the window skips it; a refused one opens it
  // with the stored name, as the control does at start.
  bool loggedIn = false;
  if (auto known = KnownLogin(options)) {
    loggedIn = client.Login(known->first, known->second).outcome == album_protocol::LoginOutcome::kSuccess;
  }
  if (!loggedIn) {
    Announced<CUserLoginWnd> login(
        events, "login",
        [](CUserLoginWnd& w) -> std::vector<std::pair<const char*, HWND>> {
          return {{"name", w.NameField().m_hWnd},
                  {"password", w.PasswordField().m_hWnd},
                  {"login", w.LoginButton()},
                  {"cancel", w.CancelButton()}};
        },
        &view, nullptr, 0);
    // The name of -u replaces the stored one.
    if (!options.user.empty()) {
      login.SetOnCreate([&options](CUserLoginWnd& w) { w.NameField().SetWindowText(options.user); });
    }
    login.RunModal();
    if (!session.IsLoggedIn()) {
      events.Event("cancelled", ",\"window\":\"login\"");
      return kExitRefused;
    }
  }
  events.Event("logged_in", ",\"user\":" + CJsonLine::Quote(session.LoginName()));

  album_protocol::QuotaAnswer quota = client.Quota();
  view.SetFreeSpace(quota.remaining_bytes.value_or(0));
  for (const std::string& picture : pictures) view.Queue().Enqueue(picture, "");

  // An album named on the command line (or in the settings) is the one chosen when the window opens.
  if (options.albumName) session.SetLastAlbumName(*options.albumName);
  Announced<CUploadAlbumWnd> albums(
      events, "album",
      [](CUploadAlbumWnd& w) -> std::vector<std::pair<const char*, HWND>> {
        return {{"albums", w.AlbumList().m_hWnd},
                {"tags", w.TagField().m_hWnd},
                {"new_album", w.NewAlbumButton()},
                {"upload", w.UploadButton()}};
      },
      &view, nullptr);
  // Announced once the album list is in.
  albums.SetReady([](CUploadAlbumWnd& w) { return !w.IsLoading(); });
  albums.SetTagKeywordCheck([&view](std::string_view trimmed) { return view.CheckTags(trimmed); });
  albums.SetNewAlbumOpener([&view, &events](CUploadAlbumWnd& owner) {
    Announced<CNewAlbumWnd> create(
        events, "new_album",
        [](CNewAlbumWnd& w) -> std::vector<std::pair<const char*, HWND>> {
          return {{"name", w.NameField().m_hWnd},
                  {"description", w.DescriptionField().m_hWnd},
                  {"create", w.CreateButton()}};
        },
        &view, owner.m_hWnd);
    create.SetNameCheck(
        [&view](std::string_view n, std::string_view d) { return view.CheckAlbumName(n, d); });
    create.RunModal();
  });
  if (albums.RunModal() != CUploadAlbumWnd::kResultUpload || !view.Chosen()) {
    events.Event("cancelled", ",\"window\":\"album\"");
    return kExitRefused;
  }
  const GuiClientView::Choice choice = *view.Chosen();
  events.Event("album_chosen",
               ",\"id\":" + CJsonLine::Quote(choice.id) + ",\"name\":" + CJsonLine::Quote(choice.name));

  if (!view.StartThreads()) {
    std::fprintf(stderr, "tessel-upload: %s\n", Tr("the background threads did not start"));
    return kExitSomeFailed;
  }
  GuiProgressWnd progress(
      events, "progress",
      [](CUploadProgressWnd& w) -> std::vector<std::pair<const char*, HWND>> {
        return {{"cancel", w.CancelButton()}, {"open_album", w.OpenAlbumButton()}};
      },
      &view, nullptr);
  progress.SetAlbum(choice.id, choice.name, choice.tags, choice.isPublic);
  const CServiceAddress& service = view.Service();
  progress.SetPrepare([&service, &conversionFolder](CImageItem& item, const upload::UploadBatch& batch,
                                                    const CSessionState& state,
                                                    upload::PreparedUpload* prepared) {
    upload::UploadBatch own = batch;
    // The run's private folder, so that another run never sends one of our conversions.
    if (!conversionFolder.empty()) own.conversionFolder = conversionFolder;
    const int status = upload::PrepareUpload(item, own, state, prepared);
    // The registration slot cannot be moved like the others.
    prepared->uploadUrl = service.Rehost(prepared->uploadUrl);
    prepared->registrationUrl = service.Rehost(prepared->registrationUrl);
    return status;
  });
  progress.SetErrorListOpener([&view, &events](CUploadProgressWnd& owner) {
    Announced<CUploadErrorInfoWnd> list(
        events, "errors",
        [](CUploadErrorInfoWnd& w) -> std::vector<std::pair<const char*, HWND>> {
          return {{"ok", w.OkButton()}};
        },
        static_cast<IUploadClientView*>(&view), owner.m_hWnd, owner.Errors());
    list.RunModal();
  });
  // The capacity question and the question of the error list are told too.
  platform::SetMessageBoxObserver(
      [&events](HWND box, const std::string& text, UINT) { events.BoxShown(box, text); });
  progress.RunModal();
  platform::SetMessageBoxObserver(nullptr);

  const auto& summary = progress.Summary();
  // Cancel turns into Close once the batch is over: a finished batch with
  // every picture sent is a success however the window was closed.
  const bool allSent =
      summary && summary->failures.empty() && summary->succeeded == static_cast<int>(pictures.size());
  events.Event("finished", ",\"sent\":" + std::to_string(summary ? summary->succeeded : 0) +
                               ",\"rejected\":" + std::to_string(rejected));
  return allSent && rejected == 0 ? kExitUploaded : kExitSomeFailed;
}

}  // namespace tessel_upload
