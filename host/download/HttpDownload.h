// One file fetched over plain HTTP/1.1 with our own socket code and stored
// under a folder: written into a ".down" file first and renamed when complete.
// A body that breaks off is requested again on a new connection into a new
// ".down" file, until it completes or the download is cancelled.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "host/download/DownloadUrl.h"
#include "platform/window/WindowTypes.h"

namespace platform::net {
class TcpSocket;
}

namespace host {

class SocketReader;

// Passed by address with every progress notification (wParam 2).
struct DownloadProgress {
  // What happened: 2, 1 and 3 once when the first answer of a run arrives,
  // then 3 after every stored block.
  int kind = 0;
  uint32_t total = 0;
  uint32_t downloaded = 0;
  std::string name;
};

class CHttpDownload {
 public:
  static constexpr int kResultOk = 0;
  static constexpr int kResultAlreadyThere = 1;
  static constexpr int kResultCancelled = 2;
  static constexpr int kResultFailed = 3;
  static constexpr int kResultRunning = 4;
  // wParam of the notifications.
  static constexpr WPARAM kNotifyProgress = 2;
  static constexpr WPARAM kNotifyEnded = 3;
  static constexpr const char* kUserAgent = "HttpDownload/2.0";
  static constexpr int kDefaultTimeoutMs = 10000;

  CHttpDownload();
  virtual ~CHttpDownload();
  CHttpDownload(const CHttpDownload&) = delete;
  CHttpDownload& operator=(const CHttpDownload&) = delete;

  // Fetches url into the save folder on the calling thread; a result code.
  int Download(const std::string& url, bool fresh_file, bool repeated);
  // Makes a running Download end soon with kResultCancelled; any thread.
  void Cancel() { cancel_.store(true, std::memory_order_release); }

  void SetSaveFolder(const std::string& folder) { saveFolder_ = folder; }
  // Progress goes to (window, message) when enabled and the window exists.
  void SetNotification(HWND window, UINT message, bool enable);
  void SetTimeouts(int connect_ms, int receive_ms, int send_ms);

  const std::string& FinalPath() const { return finalPath_; }
  const std::string& Url() const { return url_; }
  const std::string& Referer() const { return referer_; }
  const std::string& ResponseHeaders() const { return responseHeaders_; }
  uint32_t Downloaded() const { return downloaded_.load(std::memory_order_acquire); }
  uint32_t RemoteSize() const { return remoteSize_.load(std::memory_order_acquire); }
  int FailureCount() const { return failureCount_; }
  int64_t CompletionTime() const { return completionTime_; }
  int64_t LastModified() const { return lastModified_; }

 protected:
  bool Cancelled() const { return cancel_.load(std::memory_order_acquire); }
  // Splits url_ into host_, objectPath_ and port_.
  bool SplitUrl();
  // Posts the end notification (wParam 3, lParam the result) when enabled.
  void NotifyEnded(int result);

  std::string url_;
  std::string saveFolder_;
  std::atomic<uint32_t> downloaded_{0};

 private:
  enum class Step { kOk, kRedirect, kStartOver, kCancelled, kRetryable, kFatal };

  Step SendRequest(platform::net::TcpSocket* socket, SocketReader* reader);
  Step ConnectAndSend(platform::net::TcpSocket* socket);
  Step ReadHeaders(SocketReader* reader);
  Step InterpretHeaders();
  Step FollowRedirect(const std::string& location);
  int TransferBody(SocketReader* reader, void* file);
  bool OpenTemporaryFile(bool repeated, void** file);
  void ChooseNames(bool repeated);
  void Finish();
  void Notify(int kind);
  bool WindowAlive() const;

  std::atomic<bool> cancel_{false};
  DownloadProgress progress_;
  DownloadUrlParts parts_;
  std::string referer_;
  std::string responseHeaders_;
  std::string remoteName_;
  std::string temporaryPath_;
  std::string finalPath_;
  // Fixed by the first answer of the object's life.
  bool remoteInfoSet_ = false;
  std::string remotePath_;
  std::atomic<uint32_t> remoteSize_{0};
  int64_t remoteModified_ = 0;

  uint32_t totalSize_ = 0;
  uint32_t responseLength_ = 0;
  uint32_t responseReceived_ = 0;
  uint64_t runBytes_ = 0;
  int64_t runStartMs_ = 0;
  float rate_ = 0;
  int64_t lastModified_ = 0;
  int64_t completionTime_ = 0;
  int failureCount_ = 0;
  int redirects_ = 0;

  int connectTimeoutMs_ = kDefaultTimeoutMs;
  int receiveTimeoutMs_ = kDefaultTimeoutMs;
  int sendTimeoutMs_ = kDefaultTimeoutMs;
  bool notifyEnabled_ = false;
  HWND notifyWindow_ = nullptr;
  UINT notifyMessage_ = 0;
};

}  // namespace host
