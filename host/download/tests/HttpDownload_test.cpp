// The downloader against the loopback test server: the request it sends, the
// stored file, redirects, answers that break off, fresh names, failures, and
// the task's notifications to a window in a real message loop.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "host/download/HttpDownload.h"
#include "host/download/VHttpTask.h"
#include "platform/window/Messaging.h"
#include "platform/window/Wnd.h"
#include "tools/http-testserver/HttpTestServer.h"
#include "tools/testsupport/TempDir.h"

namespace host {
namespace {

using testserver::HttpTestServer;
using testserver::RecordedRequest;
using testserver::Reply;

// The window treats only this message number as a task notification; others go to the base window.
constexpr UINT kNotifyMessage = 0x1D34;
constexpr UINT_PTR kWatchdogTimer = 7;

// Byte i is (i·131 + i/7) & 0xFF, e.g. i = 7 gives 918 & 255 = 150; zero bytes occur and the value
// shifts with position, so a lost, doubled or shifted block makes the stored file differ.
std::string Payload(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 7) & 0xFF);
  return bytes;
}

Reply StatusReply(int status, const char* reason) {
  Reply reply;
  reply.status = status;
  reply.reason = reason;
  return reply;
}

// Every file answer carries the same Last-Modified, which the first test expects as the stored
// file's time, 784111777 Unix seconds.
Reply FileReply(const std::string& body) {
  Reply reply;
  reply.headers = {{"Last-Modified", "Sun, 06 Nov 1994 08:49:37 GMT"}};
  reply.body = body;
  return reply;
}

// Each test gets its own temporary folder, server and downloader; the Update subfolder is not made
// beforehand, so the download has to create it.
class HttpDownloadTest : public ::testing::Test {
 protected:
  std::string Folder() const { return (dir_ / "Update").string(); }
  // Downloads with fresh_file true and repeated false; three-second time-outs keep failing cases
  // short.
  int Fetch(const std::string& url) {
    download_.SetSaveFolder(Folder());
    download_.SetTimeouts(3000, 3000, 3000);
    return download_.Download(url, true, false);
  }

  testsupport::TempDir dir_{"host-download"};
  HttpTestServer server_;
  CHttpDownload download_;
};

TEST_F(HttpDownloadTest, StoresTheFileUnderItsNameWithTheServersDate) {
  const std::string body = Payload(100000);
  server_.SetReply(FileReply(body));
  ASSERT_EQ(Fetch(server_.Url("/files/setup.exe")), CHttpDownload::kResultOk);

  // The name comes from the path's last segment, and no .down file is left after the rename.
  const std::string stored = Folder() + "/setup.exe";
  EXPECT_EQ(download_.FinalPath(), stored);
  EXPECT_EQ(testsupport::ReadFileBytes(stored), body);
  EXPECT_FALSE(std::filesystem::exists(stored + ".down"));
  auto modified = std::filesystem::last_write_time(stored);
  // file_clock is converted to the system clock so it can be compared with Unix seconds.
  EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(
                std::chrono::file_clock::to_sys(modified).time_since_epoch())
                .count(),
            784111777);

  std::vector<RecordedRequest> requests = server_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  // Compared byte for byte, header order included, so the request carries no Referer or Range
  // header here.
  EXPECT_EQ(requests[0].raw,
            "GET /files/setup.exe HTTP/1.1\r\n"
            "Host: 127.0.0.1\r\n"
            "Accept: */*\r\n"
            "Pragma: no-cache\r\n"
            "Cache-Control: no-cache\r\n"
            "User-Agent: HttpDownload/2.0\r\n"
            "Connection: close\r\n"
            "\r\n");
}

TEST_F(HttpDownloadTest, AnAddressWithoutSchemeIsFetchedAsHttp) {
  server_.SetReply(FileReply("patch"));
  std::string url = server_.Url("/p.bin").substr(std::string("http://").size());
  ASSERT_EQ(Fetch(url), CHttpDownload::kResultOk);
  EXPECT_EQ(testsupport::ReadFileBytes(Folder() + "/p.bin"), "patch");
}

TEST_F(HttpDownloadTest, ARedirectToAPathKeepsTheHostAndSendsTheReferer) {
  server_.SetHandler([](const RecordedRequest& request) {
    if (request.target == "/old/Setup.EXE") {
      Reply moved;
      moved.status = 302;
      moved.reason = "Found";
      moved.headers = {{"Location", "/New/Setup.EXE"}};
      return moved;
    }
    // Location is a bare path and only the new path serves the file, so success proves the second
    // request went to the same host and port; the stored name keeps the path's letter case.
    return request.target == "/New/Setup.EXE" ? FileReply("moved") : StatusReply(404, "Not Found");
  });
  const std::string first = server_.Url("/old/Setup.EXE");
  ASSERT_EQ(Fetch(first), CHttpDownload::kResultOk);
  EXPECT_EQ(testsupport::ReadFileBytes(Folder() + "/Setup.EXE"), "moved");
  std::vector<RecordedRequest> requests = server_.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_FALSE(requests[0].HasHeader("Referer"));
  EXPECT_EQ(requests[1].Header("Referer"), first);
}

TEST_F(HttpDownloadTest, ARelativeRedirectClimbsOneFolderPerDotDot) {
  server_.SetHandler([](const RecordedRequest& request) {
    if (request.target == "/a/b/c/file.bin") {
      Reply moved;
      moved.status = 301;
      moved.headers = {{"Location", "../../x/file.bin"}};
      return moved;
    }
    return request.target == "/a/x/file.bin" ? FileReply("up") : StatusReply(404, "Not Found");
  });
  // From /a/b/c/file.bin the base folder is /a/b/c/; each .. removes one folder, giving
  // /a/x/file.bin, the only path that serves the file.
  ASSERT_EQ(Fetch(server_.Url("/a/b/c/file.bin")), CHttpDownload::kResultOk);
  EXPECT_EQ(testsupport::ReadFileBytes(Folder() + "/file.bin"), "up");
}

TEST_F(HttpDownloadTest, ARedirectLoopFailsInsteadOfRunningForEver) {
  server_.SetHandler([](const RecordedRequest&) {
    Reply moved;
    moved.status = 302;
    moved.headers = {{"Location", "/loop.bin"}};
    return moved;
  });
  // Every answer redirects to itself, so the download must give up on its own.
  EXPECT_EQ(Fetch(server_.Url("/loop.bin")), CHttpDownload::kResultFailed);
}

TEST_F(HttpDownloadTest, ABodyThatBreaksOffIsFetchedAgainOnANewConnection) {
  const std::string body = Payload(60000);
  std::atomic<int> answers{0};
  server_.SetHandler([&](const RecordedRequest&) {
    Reply reply = FileReply(body);
    // Only the first answer breaks off, after half of the 60000 bytes, so exactly one more
    // connection is needed.
    if (answers++ == 0) reply.dropAfter = 30000;
    return reply;
  });
  ASSERT_EQ(Fetch(server_.Url("/setup.exe")), CHttpDownload::kResultOk);
  EXPECT_EQ(testsupport::ReadFileBytes(Folder() + "/setup.exe"), body);
  EXPECT_EQ(download_.FailureCount(), 1);
  EXPECT_EQ(server_.ConnectionCount(), 2);
  // The broken-off attempt's partial file stays; the second went into a fresh one.
  EXPECT_TRUE(std::filesystem::exists(Folder() + "/setup.exe.down"));
  EXPECT_FALSE(std::filesystem::exists(Folder() + "/setup.exe(1).down"));
}

TEST_F(HttpDownloadTest, ExistingFilesAreNeverOverwritten) {
  std::filesystem::create_directories(Folder());
  dir_.WriteFile("Update/setup.exe", "old");
  dir_.WriteFile("Update/setup(1).exe", "older");
  server_.SetReply(FileReply("new"));
  // setup.exe and setup(1).exe are taken, so the new file gets number 2 and both old files keep
  // their content.
  ASSERT_EQ(Fetch(server_.Url("/setup.exe")), CHttpDownload::kResultOk);
  EXPECT_EQ(download_.FinalPath(), Folder() + "/setup(2).exe");
  EXPECT_EQ(testsupport::ReadFileBytes(Folder() + "/setup.exe"), "old");
  EXPECT_EQ(testsupport::ReadFileBytes(Folder() + "/setup(2).exe"), "new");
}

struct FailureCase {
  const char* name;
  Reply reply;
};

TEST_F(HttpDownloadTest, FailingAnswersEndWithResultThreeAtOnce) {
  Reply empty = FileReply("");
  Reply unavailable = StatusReply(503, "Service Unavailable");
  Reply missing = StatusReply(404, "Not Found");
  const FailureCase cases[] = {{"length 0", empty}, {"503", unavailable}, {"404", missing}};
  // Each case has its own server and downloader, so the request count is per case and a size kept
  // by one downloader cannot affect the next.
  for (const FailureCase& c : cases) {
    HttpTestServer server;
    server.SetReply(c.reply);
    CHttpDownload download;
    download.SetSaveFolder(Folder());
    EXPECT_EQ(download.Download(server.Url("/f.bin"), true, false), CHttpDownload::kResultFailed) << c.name;
    // One request each: these answers end the download without another attempt.
    EXPECT_EQ(server.Requests().size(), 1u) << c.name;
  }
  // An address without a path does not split, as the address table shows, and an empty one fails
  // as well.
  EXPECT_EQ(Fetch("http://127.0.0.1"), CHttpDownload::kResultFailed);  // no path
  EXPECT_EQ(Fetch(""), CHttpDownload::kResultFailed);
}

TEST_F(HttpDownloadTest, TheFirstSizeSeenStaysForTheObjectsLife) {
  server_.SetHandler([](const RecordedRequest& request) {
    return FileReply(request.target == "/a.bin" ? "aaaa" : "bbbbbbbb");
  });
  ASSERT_EQ(Fetch(server_.Url("/a.bin")), CHttpDownload::kResultOk);
  // The first answer fixed the remote size at 4 bytes; the 8-byte b.bin does not match it, so the
  // download fails and stores nothing under that name.
  EXPECT_EQ(Fetch(server_.Url("/b.bin")), CHttpDownload::kResultFailed);
  EXPECT_FALSE(std::filesystem::exists(Folder() + "/b.bin"));
}

// A window that records the task's notifications and ends its loop on the
// end notification (or the watchdog).
class CNotifyWindow : public platform::CWnd {
 public:
  // The window is made on the test thread, whose messages must be handled for the task's
  // notifications to arrive.
  CNotifyWindow() {
    platform::RECT rect;
    CreateEx(0, RegisterWndClass(0), "download window", 0, rect, nullptr, 0);
  }
  ~CNotifyWindow() override { DestroyWindow(); }

  // The watchdog timer bounds the modal loop; the result tells whether the end notification came
  // before it fired.
  bool WaitForEnd(UINT timeout_ms) {
    SetTimer(kWatchdogTimer, timeout_ms);
    platform::RunModalLoop([this] { return !ended_ && !timedOut_; });
    KillTimer(kWatchdogTimer);
    return ended_;
  }

  std::vector<DownloadProgress> progress;
  int result = -1;
  CVHttpTask* stopOnFirstBlock = nullptr;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kNotifyMessage) return CWnd::WindowProc(message, wParam, lParam);
    if (wParam == CHttpDownload::kNotifyProgress) {
      // Copied at once: lParam points at the download's own record, which the next block changes.
      progress.push_back(*reinterpret_cast<const DownloadProgress*>(lParam));
    } else if (wParam == CHttpDownload::kNotifyEnded) {
      ended_ = true;
      result = static_cast<int>(lParam);
    }
    return 0;
  }
  void OnTimer(UINT_PTR id) override {
    if (id == kWatchdogTimer) timedOut_ = true;
  }

 private:
  bool ended_ = false;
  bool timedOut_ = false;
};

TEST_F(HttpDownloadTest, TheTaskSendsProgressAndPostsItsResult) {
  const std::string body = Payload(50000);
  server_.SetReply(FileReply(body));
  CNotifyWindow window;
  CVHttpTask task;
  ASSERT_TRUE(task.Setup(server_.Url("/patch.bin"), Folder(), 0, true, false));
  task.SetNotification(window.m_hWnd, kNotifyMessage, true);
  ASSERT_EQ(task.Start(), 0);
  // Refused because the first thread is still held, even if it has already ended.
  EXPECT_EQ(task.Start(), -1);
  // Running the window's loop here answers the progress notifications the download thread sends.
  ASSERT_TRUE(window.WaitForEnd(20000));
  task.Stop();

  EXPECT_EQ(window.result, CHttpDownload::kResultOk);
  EXPECT_EQ(task.Result(), CHttpDownload::kResultOk);
  EXPECT_TRUE(task.Complete());
  EXPECT_DOUBLE_EQ(task.ProgressFraction(), 1.0);
  ASSERT_GE(window.progress.size(), 4u);
  // Records 0 to 2 come from the first answer, and the 50000-byte total and the name are known
  // from the first record on.
  EXPECT_EQ(window.progress[0].kind, 2);
  EXPECT_EQ(window.progress[1].kind, 1);
  EXPECT_EQ(window.progress[2].kind, 3);
  EXPECT_EQ(window.progress[0].total, 50000u);
  EXPECT_EQ(window.progress[0].name, "patch.bin");
  EXPECT_EQ(window.progress.back().downloaded, 50000u);
  EXPECT_EQ(task.State(), CVHttpTask::kStateIdle);
  // This run is made with repeated true, since ThreadMain set retry_ after the first.
  EXPECT_EQ(task.Start(), 0);  // released by Stop: the task serves again
  ASSERT_TRUE(window.WaitForEnd(20000));
  task.Stop();
}

TEST_F(HttpDownloadTest, StopCancelsADownloadThatWaitsForTheServer) {
  Reply slow = FileReply("late");
  // The server holds its answer for 30 seconds, far beyond the two seconds Stop may take.
  slow.delay = std::chrono::milliseconds(30000);
  server_.SetReply(slow);
  CVHttpTask task;
  task.Setup(server_.Url("/slow.bin"), Folder(), 0, true, false);
  ASSERT_EQ(task.Start(), 0);
  // Waiting for the request makes Stop cancel while the download waits for the answer, not before
  // it connects.
  ASSERT_TRUE(server_.WaitForRequests(1, std::chrono::seconds(10)));
  auto before = std::chrono::steady_clock::now();
  task.Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
  EXPECT_EQ(task.Result(), CHttpDownload::kResultCancelled);
  EXPECT_FALSE(std::filesystem::exists(Folder() + "/slow.bin"));
}

}  // namespace
}  // namespace host
