/*
 * A non-blocking IPv4 TCP client. Connect, Send and Receive each wait first in WaitReady, which
 * polls in slices of at most kSliceMs against a deadline fixed on entry and checks the caller's
 * cancel flag between slices. Failures are mapped from errno to the kSocketError* numbers and
 * stored in one process-wide atomic that LastSocketError reads, so it holds the latest failure
 * from any socket or thread. Open must run before Connect, and Close or the destructor releases
 * the descriptor.
 */
#include "platform/net/TcpSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace platform::net {
namespace {

// Caps how long a wait can go without looking at the cancel flag: a 250 ms timeout polls for 100,
// 100 and then 50 ms.
constexpr int kSliceMs = 100;

std::atomic<int> g_lastSocketError{kSocketErrorNone};

void SetLastSocketError(int error) { g_lastSocketError.store(error, std::memory_order_relaxed); }

// Any errno not listed here becomes kSocketErrorOther.
int MapErrno(int err) {
  switch (err) {
    case EAGAIN:
      return kSocketErrorWouldBlock;
    case ETIMEDOUT:
      return kSocketErrorTimedOut;
    case ECONNREFUSED:
      return kSocketErrorConnectionRefused;
    case ECONNRESET:
    case EPIPE:
      return kSocketErrorConnectionReset;
    default:
      return kSocketErrorOther;
  }
}

// Uses the steady clock, so a change to the wall clock never moves a deadline.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

int LastSocketError() { return g_lastSocketError.load(std::memory_order_relaxed); }

TcpSocket::~TcpSocket() { Close(); }

bool TcpSocket::Open() {
  // Closing first keeps a second Open from leaking the earlier descriptor.
  Close();
  // Non-blocking, so every wait goes through WaitReady's polling. Close-on-exec keeps the
  // descriptor out of programs the process starts.
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd_ < 0) {
    SetLastSocketError(MapErrno(errno));
    return false;
  }
  int on = 1;
  ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return true;
}

bool TcpSocket::Cancelled() const { return cancel_ != nullptr && cancel_->load(std::memory_order_acquire); }

bool TcpSocket::WaitReady(bool for_write, int timeout_ms) {
  // The deadline is set once, so EINTR retries and repeated slices never stretch the total. A zero
  // or negative timeout fails at once as a time-out.
  const int64_t deadline = NowMs() + std::max(timeout_ms, 0);
  for (;;) {
    if (Cancelled()) {
      SetLastSocketError(kSocketErrorCancelled);
      return false;
    }
    int64_t left = deadline - NowMs();
    if (left <= 0) {
      SetLastSocketError(kSocketErrorTimedOut);
      return false;
    }
    pollfd p{fd_, static_cast<short>(for_write ? POLLOUT : POLLIN), 0};
    int n = ::poll(&p, 1, static_cast<int>(std::min<int64_t>(left, kSliceMs)));
    // Any reported event counts, including error or hang-up; such a condition then shows up in the
    // following send, recv or SO_ERROR check.
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) {
      SetLastSocketError(MapErrno(errno));
      return false;
    }
  }
}

bool TcpSocket::Connect(const std::string& dotted_ipv4, uint16_t port, int timeout_ms) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  // inet_pton returns 1 only for a dotted IPv4 address, so a host name and an unopened socket both
  // fail as kSocketErrorOther.
  if (fd_ < 0 || ::inet_pton(AF_INET, dotted_ipv4.c_str(), &address.sin_addr) != 1) {
    SetLastSocketError(kSocketErrorOther);
    return false;
  }
  // A non-blocking connect normally reports EINPROGRESS. Writability then marks completion, and
  // SO_ERROR holds the outcome: for example, ECONNREFUSED maps to kSocketErrorConnectionRefused.
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return true;
  if (errno != EINPROGRESS) {
    SetLastSocketError(MapErrno(errno));
    return false;
  }
  if (!WaitReady(true, timeout_ms)) return false;
  int error = 0;
  socklen_t size = sizeof error;
  ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size);
  if (error != 0) {
    SetLastSocketError(MapErrno(error));
    return false;
  }
  return true;
}

long TcpSocket::Send(const void* data, size_t length, int timeout_ms) {
  if (fd_ < 0) return -1;
  for (;;) {
    if (!WaitReady(true, timeout_ms)) return -1;
    // MSG_NOSIGNAL turns a write to a closed peer into EPIPE, reported as a connection reset,
    // instead of a SIGPIPE to the process.
    ssize_t n = ::send(fd_, data, length, MSG_NOSIGNAL);
    if (n >= 0) return static_cast<long>(n);
    if (errno == EINTR) continue;
    // After EAGAIN the loop waits again with a fresh timeout_ms.
    if (errno != EAGAIN) {
      SetLastSocketError(MapErrno(errno));
      return -1;
    }
  }
}

long TcpSocket::Receive(void* buffer, size_t capacity, int timeout_ms) {
  if (fd_ < 0) return -1;
  for (;;) {
    if (!WaitReady(false, timeout_ms)) return -1;
    ssize_t n = ::recv(fd_, buffer, capacity, 0);
    if (n >= 0) return static_cast<long>(n);
    if (errno == EINTR) continue;
    if (errno != EAGAIN) {
      SetLastSocketError(MapErrno(errno));
      return -1;
    }
  }
}

void TcpSocket::CloseGracefully(int drain_wait_ms) {
  if (fd_ < 0) return;
  ::shutdown(fd_, SHUT_WR);
  char scratch[4096];
  // Ends when Receive returns 0 (the peer closed) or -1 (silence for drain_wait_ms, a cancel, or
  // an error).
  while (Receive(scratch, sizeof scratch, drain_wait_ms) > 0) {
  }
  Close();
}

void TcpSocket::Close() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

}  // namespace platform::net
