// Spindle's window on a private X server against the reference album service,
// which serves the installers from its data folder under /download/ and can
// break an answer off, drip it slowly or send the client elsewhere: a verified
// installer runs with its command line and Quillon is started again at most
// once; the log holds every step in order; a failure asks whether to try
// again; closing the window stops the download or ends the installer.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "common/crypto/Md5.h"
#include "platform/controls/Button.h"
#include "platform/controls/MessageBox.h"
#include "platform/system/Process.h"
#include "platform/system/SettingsStore.h"
#include "platform/window/Messaging.h"
#include "platform/window/Window.h"
#include "tools/album-service/testing/AlbumServiceProcess.h"
#include "tools/http-testserver/ScopedEnvironment.h"
#include "tools/testsupport/DisplayTest.h"
#include "tools/testsupport/TempDir.h"
#include "updater/DownloadJob.h"
#include "updater/UpdaterDialog.h"
#include "updater/UpdaterLog.h"

namespace updater {
namespace {

using namespace platform;
using albumservice::testing::AlbumServiceProcess;
namespace fs = std::filesystem;

// Spindle's window with a script of what the user does once it is shown.
class CDrivenDialog : public CUpdaterDialog {
 public:
  CDrivenDialog(UpdaterArguments arguments, CUpdaterLog* log, std::function<void(CDrivenDialog&)> user)
      : CUpdaterDialog(std::move(arguments), "/opt/jqmarlin/Quillon", log), user_(std::move(user)) {
    SetProgramStarter([this](const std::string& program) {
      started.push_back(program);
      return true;
    });
  }
  bool Wait(const std::function<bool()>& done, int ms = 10000) { return testsupport::PumpUntil(done, ms); }
  void Tick() { platform::SendMessage(GetDlgItem(kAutoRestartId), BM_SETCHECK, BST_CHECKED); }
  void Press(UINT id) { platform::PostMessage(GetDlgItem(id), BM_CLICK); }
  // Waits for the job's end and closes the window with Cancel when it
  // succeeded; a failure has asked the retry question, whose answer closes it.
  // (The window stays until this returns to its modal loop.)
  void CancelWhenDone() {
    EXPECT_TRUE(Wait([&] { return LastResult() != -1; }));
    if (LastResult() == kResultDone) Press(IDCANCEL);
  }
  std::vector<std::string> started;
  std::string statusWhileInstalling;
  // Called with the first progress record; the download waits meanwhile.
  std::function<void(CDrivenDialog&, const DownloadProgressRecord&)> onProgress;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    LRESULT result = CUpdaterDialog::WindowProc(message, wParam, lParam);
    if (message == WM_UPDATER_NOTIFY && wParam == kNotifyProgress && onProgress) {
      auto once = std::move(onProgress);
      onProgress = nullptr;
      once(*this, *reinterpret_cast<const DownloadProgressRecord*>(lParam));
    }
    if (message == WM_UPDATER_NOTIFY && wParam == kNotifyInstalling) statusWhileInstalling = ProgressBar().StatusText();
    // The notifications are sent; a posted message lets the waiting loops look again.
    if (message == WM_UPDATER_NOTIFY) PostMessage(WM_NULL);
    return result;
  }
  void OnShownModal() override {
    testsupport::ShowAndWait(m_hWnd);
    user_(*this);
  }

 private:
  std::function<void(CDrivenDialog&)> user_;
};

// The log's bytes (UTF-16LE, after the mark if there is one) as UTF-8.
std::string Utf16LeToUtf8(const std::string& bytes) {
  std::string text;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    unsigned unit = static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
    if (i == 0 && unit == 0xFEFF) continue;
    // The product's texts and the test's addresses stay in the basic plane.
    if (unit < 0x80) {
      text.push_back(static_cast<char>(unit));
    } else if (unit < 0x800) {
      text.push_back(static_cast<char>(0xC0 | (unit >> 6)));
      text.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    } else {
      text.push_back(static_cast<char>(0xE0 | (unit >> 12)));
      text.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
      text.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    }
  }
  return text;
}

// Every file below these folders.
std::set<fs::path> FilesBelow(const std::vector<fs::path>& folders) {
  std::set<fs::path> files;
  for (const fs::path& folder : folders) {
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
      if (!it->is_directory(error)) files.insert(it->path());
    }
  }
  return files;
}

class UpdaterServiceTest : public ::testing::Test {
 protected:
  static constexpr const char* kInstaller = "Marlin-2.2.sh";

  void SetUp() override {
    if (!testsupport::StartTestDisplay()) GTEST_SKIP() << "no X server for screen tests";
    env_.Set("TMPDIR", temp_.path().string());
    env_.Set("TESSEL_MACHINE_SETTINGS_DIR", machine_.path().string());
    fs::create_directories(service_.data_dir() / "installers");
    recorded_ = (work_ / "arguments.txt").string();
    started_ = (work_ / "started.pid").string();
    Serve(RecordingInstaller());
    // Every retry question is answered No unless a test says otherwise, so
    // that a failure closes the window instead of waiting for a person.
    SetMessageBoxObserver([this](HWND box, const std::string& text, UINT) {
      questions_.push_back(text);
      PostMessage(box, WM_COMMAND, MAKEWPARAM(IDNO, 0), 0);
    });
  }
  void TearDown() override { SetMessageBoxObserver(nullptr); }

  // An installer that writes its arguments, one a line, into a file.
  std::string RecordingInstaller() const {
    return "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > '" + recorded_ + "'\n";
  }
  // An installer that writes its process id and then outlives every limit;
  // `padding` bytes make its download last.
  std::string SleepingInstaller(size_t padding = 0) const {
    return "#!/bin/sh\necho $$ > '" + started_ + "'\nexec sleep 30\n#" + std::string(padding, 'x') + "\n";
  }
  void Serve(const std::string& bytes) {
    installer_ = bytes;
    std::ofstream(service_.data_dir() / "installers" / kInstaller, std::ios::binary | std::ios::trunc) << bytes;
  }
  std::string InstallerUrl() const { return service_.base_url() + "/download/" + kInstaller; }

  UpdaterArguments Arguments(const std::string& md5, const std::string& url = std::string()) const {
    UpdaterArguments arguments;
    arguments.url = url.empty() ? InstallerUrl() : url;
    arguments.md5 = md5;
    arguments.arg = "/S /D=\"/opt/jq marlin\"";
    return arguments;
  }

  // Sets a fault through the service's own test endpoint.
  void SetFault(const std::string& query) {
    platform::ProcessHandle curl;
    ASSERT_TRUE(platform::StartProcess("curl", {"-sf", "-o", "/dev/null", service_.base_url() + "/_test/fault?" + query},
                                       &curl));
    ASSERT_TRUE(curl.Wait(10000));
    ASSERT_EQ(curl.ExitCode(), 0) << query;
  }
  // How often the service was asked for the installer.
  int Downloads() const {
    std::ifstream log(service_.data_dir() / "requests.log");
    int count = 0;
    for (std::string line; std::getline(log, line);) {
      if (line.find(std::string(" GET /download/") + kInstaller + " ") != std::string::npos) ++count;
    }
    return count;
  }

  std::string LogPath() const { return (work_ / "spindle.log").string(); }
  std::string LogText() const { return Utf16LeToUtf8(testsupport::ReadFileBytes(LogPath())); }
  // The messages of the log's lines, each line checked for its prefix with our process id.
  std::vector<std::string> LogMessages() const {
    static const std::regex kLine(R"(\[\d\d:\d\d:\d\d\.\d{3} \((\d+),\d+\)\] (.*))");
    std::vector<std::string> messages;
    std::string text = LogText();
    for (size_t at = 0; at < text.size();) {
      size_t end = text.find("\r\n", at);
      if (end == std::string::npos) {
        ADD_FAILURE() << "a line without its end: " << text.substr(at);
        break;
      }
      std::string line = text.substr(at, end - at);
      at = end + 2;
      std::smatch match;
      if (!std::regex_match(line, match, kLine)) {
        ADD_FAILURE() << "no prefix: " << line;
        continue;
      }
      EXPECT_EQ(match[1].str(), std::to_string(platform::CurrentProcessId())) << line;
      messages.push_back(match[2].str());
    }
    return messages;
  }
  bool Gone(const std::string& pid_file) const {
    std::string pid = testsupport::ReadFileBytes(pid_file);
    return !pid.empty() && kill(std::stoi(pid), 0) != 0 && errno == ESRCH;
  }

  testsupport::TempDir temp_{"spindle-temp"};
  testsupport::TempDir work_{"spindle-work"};
  testsupport::TempDir machine_{"spindle-machine"};
  testserver::ScopedEnvironment env_;
  AlbumServiceProcess service_;
  CUpdaterLog log_{LogPath()};
  std::string installer_;
  std::string recorded_;
  std::string started_;
  std::vector<std::string> questions_;
};

TEST_F(UpdaterServiceTest, TheInstallerRunsWithItsCommandLineAndTheLogHoldsEveryStepInOrder) {
  struct Case {
    const char* what;
    std::string url;
  };
  const Case cases[] = {
      {"straight from the download folder", InstallerUrl()},
      {"after the address has moved", service_.base_url() + "/_test/redirect?to=/download/" + kInstaller},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(recorded_);
    fs::remove(LogPath());
    CDrivenDialog dialog(Arguments(common::Md5Hex(installer_), c.url), &log_, [&](CDrivenDialog& d) {
      // The worker writes the job's last line after its last notification;
      // the window is closed once the job is over, as a person would.
      EXPECT_TRUE(d.Wait([&] { return LogText().find("处理下载安装事件-.") != std::string::npos; }));
      d.CancelWhenDone();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(testsupport::ReadFileBytes(recorded_), "[/ProcIdSkip:" + std::to_string(platform::CurrentProcessId()) +
                                                         "]\n[/S]\n[/D=/opt/jq marlin]\n");
    EXPECT_EQ(dialog.statusWhileInstalling, "正在执行更新，请稍候...");
    EXPECT_EQ(dialog.ProgressBar().StatusText(), "更新完成.");
    EXPECT_TRUE(dialog.started.empty());  // the box was not ticked
    EXPECT_TRUE(questions_.empty());
    // The installer was saved under the name after the address's last "/".
    EXPECT_EQ(testsupport::ReadFileBytes(temp_ / kInstaller), installer_);

    EXPECT_EQ(testsupport::ReadFileBytes(LogPath()).substr(0, 2), "\xFF\xFE");
    std::vector<std::string> messages = LogMessages();
    // The window waits for the thread in 50 ms slices and says so each time; a
    // busy machine may add such lines.
    std::erase(messages, "internal msg bump timeout.");
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(std::regex_match(messages[0], std::regex(R"(创建工作线程\(\d+\)完毕\(run it\)!)"))) << messages[0];
    const std::vector<std::string> steps = {"需要下载 Trovix",
                                            "url=" + c.url,
                                            "处理下载安装事件*.",
                                            "下载 " + c.url,
                                            "执行下载安装流程!",
                                            "下载安装文件成功,准备校验md5.",
                                            "校验md5成功,准备安装.",
                                            "启动安装文件成功,等待安装完成.",
                                            "更新完成.",
                                            "处理下载安装事件-.",
                                            "Destorying WorkThread."};
    EXPECT_EQ(std::vector<std::string>(messages.begin() + 1, messages.end()), steps);
  }
}

TEST_F(UpdaterServiceTest, AVerifiedInstallerRunsAndQuillonStartsAgainOnce) {
  CDrivenDialog dialog(Arguments(common::Md5Hex(installer_)), &log_, [&](CDrivenDialog& d) {
    d.Tick();
    EXPECT_TRUE(d.Wait([&] { return d.LastResult() != -1; }));
    d.Press(IDOK);  // the box is ticked, but Quillon was already started
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.statusWhileInstalling, "正在执行更新，请稍候...");
  EXPECT_EQ(dialog.ProgressBar().StatusText(), "更新完成.");
  EXPECT_EQ(dialog.ProgressBar().GetPos(), 100);
  EXPECT_EQ(dialog.started, std::vector<std::string>{"/opt/jqmarlin/Quillon"});
  EXPECT_NE(LogText().size(), 0u);
}

TEST_F(UpdaterServiceTest, TheBarShowsHowMuchHasArrived) {
  Serve("#!/bin/sh\nexit 0\n#" + std::string(200 * 1024, 'x') + "\n");
  std::string text;
  int percent = -1, position = -1;
  CDrivenDialog dialog(Arguments("nocheck"), &log_, [&](CDrivenDialog& d) {
    d.CancelWhenDone();
  });
  dialog.onProgress = [&](CDrivenDialog& d, const DownloadProgressRecord& record) {
    percent = record.percent;
    text = d.ProgressBar().StatusText();
    position = d.ProgressBar().GetPos();
    if (const char* folder = getenv("TESSEL_SCREENSHOT_DIR")) {
      // The download waits for this notification: the picture is taken half-way.
      testsupport::PumpUntil([] { return false; }, 300);
      RECT window;
      GetWindowRect(d.m_hWnd, &window);
      testsupport::SaveScreen((std::string(folder) + "/spindle.png").c_str(), window.left, window.top,
                              window.right - window.left, window.bottom - window.top);
    }
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_GE(percent, 0);
  EXPECT_LT(percent, 100);
  EXPECT_EQ(position, percent);
  EXPECT_EQ(text.rfind("已下载", 0), 0u) << text;
  EXPECT_NE(text.find("(" + std::to_string(percent) + "%)."), std::string::npos) << text;
}

TEST_F(UpdaterServiceTest, DigestsAreComparedOnTheirFirst32LowerCaseDigits) {
  const std::string digest = common::Md5Hex(installer_);
  std::string capitals = digest;
  for (char& c : capitals) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  struct Case {
    const char* what;
    std::string md5;
    int code;
  };
  const Case cases[] = {
      {"capital hex digits", capitals, kResultDigestMismatch},
      {"a digest one digit short", digest.substr(0, 31), kResultDigestMismatch},
      {"\"NOCHECK\" in capitals", "NOCHECK", kResultDone},
      {"32 digits and more text", digest + "0123", kResultDone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(recorded_);
    fs::remove(LogPath());
    questions_.clear();
    CDrivenDialog dialog(Arguments(c.md5), &log_, [&](CDrivenDialog& d) { d.CancelWhenDone(); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.LastResult(), c.code);
    const std::string log = LogText();
    if (c.code == kResultDigestMismatch) {
      EXPECT_EQ(questions_, std::vector<std::string>{"是否重新尝试更新?"});
      EXPECT_EQ(dialog.ProgressBar().StatusText(), "校验安装文件md5失败.");
      EXPECT_NE(log.find("校验安装文件md5失败."), std::string::npos) << log;
      EXPECT_EQ(log.find("启动安装文件成功"), std::string::npos) << log;
      EXPECT_FALSE(fs::exists(recorded_));
    } else {
      EXPECT_TRUE(questions_.empty());
      EXPECT_EQ(dialog.ProgressBar().StatusText(), "更新完成.");
      EXPECT_EQ(log.find("校验安装文件md5失败."), std::string::npos) << log;
      EXPECT_TRUE(fs::exists(recorded_));
    }
  }
}

TEST_F(UpdaterServiceTest, ADigestMismatchAsksAgainAndNoClosesAsCancel) {
  int questions = 0;
  SetMessageBoxObserver([&](HWND box, const std::string& text, UINT) {
    EXPECT_EQ(text, "是否重新尝试更新?");
    // Yes the first time, No the second.
    PostMessage(box, WM_COMMAND, MAKEWPARAM(++questions == 1 ? IDYES : IDNO, 0), 0);
  });
  CDrivenDialog dialog(Arguments("0123456789ABCDEF0123456789ABCDEF"), &log_,
                       [&](CDrivenDialog& d) { d.Wait([&] { return !d.IsWindow() || questions >= 2; }); });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(questions, 2);
  EXPECT_EQ(dialog.LastResult(), kResultDigestMismatch);
  EXPECT_EQ(dialog.ProgressBar().StatusText(), "校验安装文件md5失败.");
  EXPECT_EQ(Downloads(), 2);  // the retry fetched it again
  EXPECT_NE(LogText().find("尝试重新下载 Trovix"), std::string::npos);
  EXPECT_TRUE(dialog.started.empty());
}

TEST_F(UpdaterServiceTest, AnAnswerBrokenOffHalfWayFailsTheDownloadAndAsksAgain) {
  // Only part of the installer comes, then the connection ends.
  SetFault("path=/download/&close_after=10&times=1");
  CDrivenDialog dialog(Arguments("nocheck"), &log_, [&](CDrivenDialog& d) {
    d.Wait([&] { return !questions_.empty(); });
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(questions_, std::vector<std::string>{"是否重新尝试更新?"});
  EXPECT_EQ(dialog.LastResult(), kResultDownloadFailed);
  EXPECT_EQ(dialog.ProgressBar().StatusText(), "下载安装文件失败.");
  EXPECT_FALSE(fs::exists(recorded_));
}

TEST_F(UpdaterServiceTest, AnInstallerThatOutlivesTheLimitIsEnded) {
  Serve(SleepingInstaller());
  CDrivenDialog dialog(Arguments("nocheck"), &log_, [&](CDrivenDialog& d) {
    d.Wait([&] { return !d.IsWindow() || !questions_.empty(); }, 20000);
  });
  dialog.SetInstallerWaitLimitForTesting(300);
  auto before = std::chrono::steady_clock::now();
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(10));
  EXPECT_EQ(questions_, std::vector<std::string>{"是否重新尝试更新?"});
  EXPECT_EQ(dialog.LastResult(), kResultTimedOut);
  EXPECT_EQ(dialog.ProgressBar().StatusText(), "执行更新超时.");
  EXPECT_NE(LogText().find("安装超时."), std::string::npos);
  EXPECT_TRUE(Gone(started_)) << "the installer was ended before the result came";
}

TEST_F(UpdaterServiceTest, ClosingTheWindowStopsTheDownloadOrEndsTheInstaller) {
  struct Case {
    const char* what;
    std::string fault;    // for the download
    size_t padding;       // bytes that make the download last
    bool duringDownload;  // else while the installer runs
    const char* logged;   // the worker's line after the window said it was going
  };
  const Case cases[] = {
      // 200 pieces of 1 KB, 100 ms apart: twenty seconds unless broken off.
      {"during the download", "path=/download/&drip_ms=100&times=1", 200 * 1024, true, "下载安装文件失败."},
      {"while the installer runs", "", 0, false, "强制结束更新过程."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(started_);
    fs::remove(LogPath());
    Serve(SleepingInstaller(c.padding));
    if (!c.fault.empty()) SetFault(c.fault);
    bool progressed = false;
    auto closedAt = std::chrono::steady_clock::now();
    CDrivenDialog dialog(Arguments("nocheck"), &log_, [&](CDrivenDialog& d) {
      EXPECT_TRUE(d.Wait([&] { return c.duringDownload ? progressed : fs::exists(started_); }));
      closedAt = std::chrono::steady_clock::now();
      d.Press(IDCANCEL);
    });
    dialog.onProgress = [&](CDrivenDialog&, const DownloadProgressRecord& record) {
      progressed = true;
      if (c.duringDownload) {
        EXPECT_LT(record.percent, 100);
      }
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_LT(std::chrono::steady_clock::now() - closedAt, std::chrono::seconds(5));
    const std::string log = LogText();
    size_t going = log.find("Destorying WorkThread.");
    ASSERT_NE(going, std::string::npos) << log;
    EXPECT_NE(log.find(c.logged, going), std::string::npos) << log;
    if (c.duringDownload) {
      EXPECT_FALSE(fs::exists(started_)) << "the broken-off installer must not run";
      EXPECT_LT(fs::file_size(temp_ / kInstaller), installer_.size());
    } else {
      EXPECT_TRUE(Gone(started_));
    }
    EXPECT_EQ(dialog.LastResult(), -1);  // what the worker reports while the window closes is not shown
  }
}

TEST_F(UpdaterServiceTest, TheLogFileFollowsTheMachineSetting) {
  const std::string earlier = std::string("e\0a\0r\0l\0i\0e\0r\0\r\0\n\0", 18);
  struct Case {
    const char* what;
    bool setting;
    bool existing;  // the file holds an earlier line without the mark
  };
  const Case cases[] = {
      {"a new file", true, false},
      {"a file without the mark", true, true},
      {"no \"logfile\" value", false, false},
  };
  const fs::path path = work_ / "machine-set.log";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(path);
    fs::remove(recorded_);
    SettingsStore machine = SettingsStore::ForHive(SettingsHive::kLocalMachine);
    machine.CreateKey("SoftWare\\Voro\\NimboClient");
    if (c.setting) {
      ASSERT_EQ(machine.WriteString("SoftWare\\Voro\\NimboClient", "logfile", path.string()), SettingsStatus::kOk);
    } else {
      machine.DeleteValue("SoftWare\\Voro\\NimboClient", "logfile");
    }
    if (c.existing) std::ofstream(path, std::ios::binary) << earlier;
    const std::vector<fs::path> folders = {testsupport::IsolatedHome(), temp_.path(), work_.path(), machine_.path()};
    const std::set<fs::path> before = FilesBelow(folders);

    CUpdaterLog log(ReadLogSetting());
    CDrivenDialog dialog(Arguments(common::Md5Hex(installer_)), &log, [&](CDrivenDialog& d) {
      d.CancelWhenDone();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);

    std::set<fs::path> added;
    for (const fs::path& file : FilesBelow(folders)) {
      if (!before.count(file)) added.insert(file);
    }
    std::set<fs::path> expected = {fs::path(recorded_)};
    if (before.count(temp_ / kInstaller) == 0) expected.insert(temp_ / kInstaller);
    if (c.setting && !c.existing) expected.insert(path);
    EXPECT_EQ(added, expected);
    if (!c.setting) continue;

    const std::string bytes = testsupport::ReadFileBytes(path);
    const std::string lines = c.existing ? bytes.substr(0, earlier.size()) : bytes.substr(0, 2);
    EXPECT_EQ(lines, c.existing ? earlier : std::string("\xFF\xFE"));
    // No mark anywhere else: lines are only appended.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
      ASSERT_FALSE(bytes[i] == '\xFF' && bytes[i + 1] == '\xFE') << "a mark at byte " << i;
    }
    const std::string text = Utf16LeToUtf8(bytes.substr(c.existing ? earlier.size() : 2));
    EXPECT_EQ(text.rfind("[", 0), 0u) << text;
    EXPECT_NE(text.find("] 更新完成.\r\n"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace updater
