/*
 * Downloads one HTTP object into a save folder. Download splits the address, then SendRequest
 * connects, sends a GET, reads and interprets the headers and follows redirects, after which
 * TransferBody streams the body into a temporary ".down" file that Finish renames to a fresh final
 * name and stamps with the answer's modification time. Each stage reports a Step: kStartOver
 * repeats the connection, kRedirect repeats the request for a new address, and the other values
 * end SendRequest. Progress goes to an optional window through SendMessage with a pointer to
 * progress_, and the end is posted with the result alone. cancel_ is an atomic flag that is also
 * handed to each socket, and the stages check it between their calls.
 */
#include "host/download/HttpDownload.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "common/text/Trim.h"
#include "host/download/DownloadNaming.h"
#include "host/download/HttpDate.h"
#include "host/download/SocketReader.h"
#include "platform/net/TcpSocket.h"
#include "platform/system/Network.h"
#include "platform/window/Messaging.h"
#include "platform/window/Window.h"

namespace host {
namespace {

// The size of each body read and of the buffer it fills.
constexpr size_t kBlockSize = 10240;
// The most one ReadLine call returns; a longer header line arrives in several pieces and is joined
// in ReadHeaders.
constexpr size_t kHeaderPiece = 1023;
// NOTE: a server could send header text without end; past this much the
// answer is refused instead of read into memory without bound.
constexpr size_t kMaxHeaderBlock = 64 * 1024;
// NOTE: a server that redirects to itself would otherwise keep the download
// busy for ever.
constexpr int kMaxRedirects = 20;

// A steady clock, so a change of the wall clock cannot distort the measured rate.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Wall-clock Unix time, used for the file's modification time and the completion time.
int64_t NowUnixSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// The value of a header found in the lower-cased block, taken from the block
// as received (same offsets), up to the end of its line and trimmed.
bool HeaderValue(const std::string& lower, const std::string& raw, std::string_view name, std::string* value) {
  // Only the first match is used, and it may lie anywhere in the block. The raw text shares the
  // offsets because Lower changes single ASCII bytes only, so "Location: /A/B" yields "/A/B" with
  // its capitals kept.
  size_t at = lower.find(name);
  if (at == std::string::npos) return false;
  size_t start = at + name.size();
  size_t end = lower.find("\r\n", start);
  if (end == std::string::npos) end = lower.size();
  *value = std::string(common::Trim(std::string_view(raw).substr(start, end - start)));
  return true;
}

// strtoll reads the leading digits only, so text that is not a number gives 0, which Download then
// refuses as an empty answer. A negative value becomes 0, and one above 4294967295 (e.g.
// 5000000000) is clamped to 0xFFFFFFFF.
uint32_t DecimalValue(const std::string& text) {
  long long value = std::strtoll(text.c_str(), nullptr, 10);
  if (value < 0) return 0;
  return value > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<uint32_t>(value);
}

void SetModificationTime(const std::string& path, int64_t unix_seconds) {
  using namespace std::chrono;
  std::error_code error;
  // Unix seconds are turned into file_clock through sys_seconds; a failure is absorbed by the
  // error_code and leaves the time as it was.
  auto when = file_clock::from_sys(sys_seconds(seconds(unix_seconds)));
  std::filesystem::last_write_time(std::filesystem::path(path), when, error);
}

}  // namespace

CHttpDownload::CHttpDownload() = default;
CHttpDownload::~CHttpDownload() = default;

void CHttpDownload::SetNotification(HWND window, UINT message, bool enable) {
  // Notifications are on only for a window that exists at this moment; otherwise the stored window
  // is null.
  notifyEnabled_ = enable && window != nullptr && platform::IsWindow(window);
  notifyWindow_ = notifyEnabled_ ? window : nullptr;
  notifyMessage_ = message;
}

void CHttpDownload::SetTimeouts(int connect_ms, int receive_ms, int send_ms) {
  connectTimeoutMs_ = connect_ms;
  receiveTimeoutMs_ = receive_ms;
  sendTimeoutMs_ = send_ms;
}

bool CHttpDownload::SplitUrl() { return SplitDownloadUrl(url_, &parts_); }

// The window is checked again on every use, because it can be destroyed while the download runs.
bool CHttpDownload::WindowAlive() const { return notifyEnabled_ && platform::IsWindow(notifyWindow_); }

// The window receives a pointer to the member progress_, not a copy, so the data it reads are this
// object's own.
void CHttpDownload::Notify(int kind) {
  progress_.kind = kind;
  progress_.total = totalSize_;
  progress_.downloaded = Downloaded();
  progress_.name = remoteName_;
  platform::SendMessage(notifyWindow_, notifyMessage_, kNotifyProgress, reinterpret_cast<LPARAM>(&progress_));
}

// Unlike the progress notifications, the end is posted and carries only the result value.
void CHttpDownload::NotifyEnded(int result) {
  if (notifyEnabled_) platform::PostMessage(notifyWindow_, notifyMessage_, kNotifyEnded, result);
}

int CHttpDownload::Download(const std::string& url, bool fresh_file, bool repeated) {
  (void)fresh_file;  // Fresh names are the only naming this program uses.
  // Cleared first, so that a cancel left over from an earlier download cannot stop this one.
  cancel_.store(false, std::memory_order_release);
  progress_ = DownloadProgress{};
  url_ = std::string(common::Trim(url));
  if (url_.empty()) return kResultFailed;
  if (!SplitUrl()) {
    url_ = "http://" + url_;
    if (!SplitUrl()) return kResultFailed;
  }
  saveFolder_ = std::string(common::Trim(saveFolder_));
  if (saveFolder_.empty()) return kResultFailed;
  std::error_code error;
  // Errors are ignored here; a folder that cannot be made shows up later as a file that cannot be
  // opened.
  std::filesystem::create_directories(std::filesystem::path(saveFolder_), error);

  // Sizes, rate and redirect count start from zero for each download, and runStartMs_ marks the
  // start of the rate measurement.
  totalSize_ = responseLength_ = responseReceived_ = 0;
  rate_ = 0;
  runBytes_ = 0;
  runStartMs_ = NowMs();
  redirects_ = 0;
  bool first_response = true;
  while (!Cancelled()) {
    platform::net::TcpSocket socket;
    socket.SetCancelFlag(&cancel_);
    SocketReader reader(&socket);
    // Every step other than kOk ends the download, including kRetryable; only a failed body
    // transfer leads to another pass of the loop.
    Step step = SendRequest(&socket, &reader);
    if (step == Step::kCancelled) return kResultCancelled;
    if (step != Step::kOk) return kResultFailed;
    // Refuses an answer whose length differs from RemoteSize() and an answer whose Content-Length
    // is 0 or unreadable.
    if (RemoteSize() != totalSize_ || responseLength_ == 0) return kResultFailed;
    ChooseNames(repeated);
    std::FILE* file = nullptr;
    if (!OpenTemporaryFile(repeated, reinterpret_cast<void**>(&file))) return kResultFailed;
    // The three start notifications go out after the first answer only; later passes send only the
    // per-block ones from TransferBody.
    if (first_response && WindowAlive()) {
      Notify(2);
      Notify(1);
      Notify(3);
    }
    first_response = false;
    int body = TransferBody(&reader, file);
    std::fclose(file);
    if (body == kResultCancelled) return kResultCancelled;
    if (body == kResultOk) {
      socket.CloseGracefully(4000);
      Finish();
      return kResultOk;
    }
    // The next pass makes a new connection and request, and with repeated set ChooseNames keeps
    // the earlier final path.
    ++failureCount_;
    repeated = true;
  }
  return kResultCancelled;
}

// MakeFreshPath puts the counter before the last dot, so when "a.zip.down" exists the temporary
// file becomes "a.zip(1).down". The final path is made fresh the same way.
void CHttpDownload::ChooseNames(bool repeated) {
  remoteName_ = RemoteNameFromObjectPath(parts_.objectPath);
  if (finalPath_.empty() || !repeated) finalPath_ = JoinSavePath(saveFolder_, remoteName_);
  finalPath_ = MakeFreshPath(finalPath_);
  temporaryPath_ = MakeFreshPath(finalPath_ + ".down");
}

bool CHttpDownload::OpenTemporaryFile(bool repeated, void** file) {
  // Appending keeps what a file of that name already holds (there is none:
  // the name is fresh) and lets others read while it grows.
  *file = std::fopen(temporaryPath_.c_str(), "ab");
  // On a repeated pass, one further fresh name is tried before the open counts as failed.
  if (*file == nullptr && repeated) {
    temporaryPath_ = MakeFreshPath(temporaryPath_);
    *file = std::fopen(temporaryPath_.c_str(), "ab");
  }
  return *file != nullptr;
}

int CHttpDownload::TransferBody(SocketReader* reader, void* file_handle) {
  std::FILE* file = static_cast<std::FILE*>(file_handle);
  std::vector<char> block(kBlockSize);
  // Reads until the Content-Length is reached. A read that returns 0 bytes, or a write that falls
  // short, fails the pass.
  while (responseReceived_ < responseLength_) {
    if (Cancelled()) return kResultCancelled;
    size_t got = reader->Read(block.data(), block.size(), receiveTimeoutMs_);
    if (got == 0) return kResultFailed;
    if (std::fwrite(block.data(), 1, got, file) != got) return kResultFailed;
    responseReceived_ += static_cast<uint32_t>(got);
    downloaded_.fetch_add(static_cast<uint32_t>(got), std::memory_order_acq_rel);
    runBytes_ += got;
    int64_t elapsed = NowMs() - runStartMs_;
    // Bytes per second over the whole run: 20480 bytes after 500 ms gives 20480 / 500 * 1000 =
    // 40960.
    rate_ = elapsed > 0 ? static_cast<float>(runBytes_) / static_cast<float>(elapsed) * 1000.0f : 0.0f;
    if (WindowAlive()) {
      // Checked again just before the send, so a cancelled download stops here without reporting
      // one more block.
      if (Cancelled()) return kResultCancelled;
      Notify(3);
    }
  }
  return kResultOk;
}

// The final name is made fresh again in case a file of that name appeared during the transfer.
// Rename errors are absorbed, and the time set is the answer's Last-Modified or, without one, the
// time the headers were read.
void CHttpDownload::Finish() {
  rate_ = 0;
  finalPath_ = MakeFreshPath(finalPath_);
  std::error_code error;
  std::filesystem::rename(std::filesystem::path(temporaryPath_), std::filesystem::path(finalPath_), error);
  SetModificationTime(finalPath_, lastModified_);
  completionTime_ = NowUnixSeconds();
}

// The same socket object serves each redirect: it is closed after a redirect and opened again in
// ConnectAndSend. The reader is reset on every pass so that no bytes of the earlier answer remain
// in it.
CHttpDownload::Step CHttpDownload::SendRequest(platform::net::TcpSocket* socket, SocketReader* reader) {
  for (;;) {
    reader->Reset();
    Step step = ConnectAndSend(socket);
    if (step == Step::kStartOver) continue;
    if (step != Step::kOk) return step;
    if (Cancelled()) return Step::kCancelled;
    step = ReadHeaders(reader);
    if (step != Step::kOk) return step;
    step = InterpretHeaders();
    if (step != Step::kRedirect) return step;
    // The 21st redirect ends the request as fatal.
    if (++redirects_ > kMaxRedirects) return Step::kFatal;
    socket->Close();
  }
}

CHttpDownload::Step CHttpDownload::ConnectAndSend(platform::net::TcpSocket* socket) {
  if (!socket->Open()) return Step::kFatal;
  if (Cancelled()) return Step::kCancelled;
  std::string address;
  // A failed resolution or connection is kRetryable unless the download was cancelled in the
  // meantime.
  if (!platform::ResolveIPv4(parts_.host, &address) || !socket->Connect(address, parts_.port, connectTimeoutMs_)) {
    return Cancelled() ? Step::kCancelled : Step::kRetryable;
  }
  if (Cancelled()) return Step::kCancelled;
  std::string request = "GET " + parts_.objectPath + " HTTP/1.1\r\n";
  request += "Host: " + parts_.host + "\r\n";
  request += "Accept: */*\r\n";
  request += "Pragma: no-cache\r\n";
  request += "Cache-Control: no-cache\r\n";
  request += std::string("User-Agent: ") + kUserAgent + "\r\n";
  if (!referer_.empty()) request += "Referer: " + referer_ + "\r\n";
  // Asks the server to close the connection after the answer; the body is still read up to the
  // Content-Length only.
  request += "Connection: close\r\n";
  request += "\r\n";
  size_t sent = 0;
  while (sent < request.size()) {
    long n = socket->Send(request.data() + sent, request.size() - sent, sendTimeoutMs_);
    // A send of zero or fewer bytes stops the loop; the code below then judges the partial send.
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  if (sent == request.size()) return Step::kOk;
  if (Cancelled()) return Step::kCancelled;
  socket->Close();
  // A send that timed out is tried again from the start; other errors fail.
  return platform::net::LastSocketError() == platform::net::kSocketErrorTimedOut ? Step::kStartOver
                                                                                  : Step::kRetryable;
}

// Each line is stored without its terminator and then given "\r\n" again, and the empty line ends
// the block. The 64 KiB limit also counts the line still being joined, so one endless line is
// refused as well.
CHttpDownload::Step CHttpDownload::ReadHeaders(SocketReader* reader) {
  responseHeaders_.clear();
  for (;;) {
    std::string line;
    bool complete = false;
    do {
      std::string piece;
      if (!reader->ReadLine(&piece, kHeaderPiece, &complete, receiveTimeoutMs_)) {
        return Cancelled() ? Step::kCancelled : Step::kRetryable;
      }
      line += piece;
      if (responseHeaders_.size() + line.size() > kMaxHeaderBlock) return Step::kFatal;
    } while (!complete);
    if (line.empty()) return Step::kOk;
    responseHeaders_ += line;
    responseHeaders_ += "\r\n";
  }
}

CHttpDownload::Step CHttpDownload::InterpretHeaders() {
  // The status is the text between the first two spaces of the first line: "HTTP/1.1 302 Found"
  // gives 302. A status line without a second space is fatal.
  const std::string lower = Lower(responseHeaders_);
  // The current time is the default, and it is kept when Last-Modified is missing or has no comma.
  lastModified_ = NowUnixSeconds();
  size_t line_end = lower.find("\r\n");
  if (line_end == std::string::npos) return Step::kFatal;
  std::string_view status_line = common::Trim(std::string_view(lower).substr(0, line_end));
  size_t first = status_line.find(' ');
  if (first == std::string_view::npos) return Step::kFatal;
  size_t second = status_line.find(' ', first + 1);
  if (second == std::string_view::npos) return Step::kFatal;
  const int status = std::atoi(std::string(status_line.substr(first + 1, second - first - 1)).c_str());

  // A 3xx answer without a Location header is fatal.
  if (status >= 300 && status <= 399) {
    std::string location;
    if (!HeaderValue(lower, responseHeaders_, "location:", &location)) return Step::kFatal;
    return FollowRedirect(location);
  }
  // 5xx counts as retryable and 4xx as fatal; anything below 300, including 0 from a status that
  // is not a number, goes on to the body.
  if (status >= 500) return Step::kRetryable;
  if (status >= 400) return Step::kFatal;

  std::string length;
  if (!HeaderValue(lower, responseHeaders_, "content-length:", &length)) return Step::kFatal;
  std::string modified;
  if (HeaderValue(lower, responseHeaders_, "last-modified:", &modified)) {
    int64_t when = 0;
    if (ParseHttpDate(modified, &when)) lastModified_ = when;
  }
  responseLength_ = DecimalValue(length);
  totalSize_ = responseLength_;
  responseReceived_ = 0;
  // The progress counters restart with each answer that will deliver a body.
  downloaded_.store(0, std::memory_order_release);
  // The remote path, size and time are recorded only from the first answer this object accepts.
  if (!remoteInfoSet_) {
    remoteInfoSet_ = true;
    remotePath_ = parts_.objectPath;
    remoteSize_.store(totalSize_, std::memory_order_release);
    remoteModified_ = lastModified_;
  }
  return Step::kOk;
}

CHttpDownload::Step CHttpDownload::FollowRedirect(const std::string& location) {
  // The address that redirected becomes the Referer of the next request.
  referer_ = url_;
  // NOTE: the address is taken as the server wrote it; paths on most servers
  // tell capitals from small letters.
  if (Lower(location).find("http://") != std::string::npos) {
    url_ = location;
    return SplitUrl() ? Step::kRedirect : Step::kFatal;
  }
  std::string value = location;
  for (char& c : value) {
    if (c == '\\') c = '/';
  }
  if (!value.empty() && value[0] == '/') {
    parts_.objectPath = value;
    url_ = "http://" + parts_.host + (parts_.port != 80 ? ":" + std::to_string(parts_.port) : "") + value;
    return Step::kRedirect;
  }
  int ups = 0;
  for (size_t at = value.find("../"); at != std::string::npos; at = value.find("../")) {
    value = value.substr(at + 3);
    ++ups;
  }
  std::string base = url_;
  for (int i = 0; i <= ups; ++i) {
    size_t slash = base.rfind('/');
    // When no slash is left to cut, the redirect is fatal.
    if (slash == std::string::npos) return Step::kFatal;
    base.resize(slash);
  }
  url_ = base + "/" + value;
  return SplitUrl() ? Step::kRedirect : Step::kFatal;
}

}  // namespace host
