// A plain TCP client socket for programs that speak HTTP themselves (Quillon's
// downloader): connect, send and receive with time-outs, and a graceful close.
//
// Every wait is cut into slices of at most 100 ms, and a caller-owned cancel
// flag is looked at between slices, so that a cancelled transfer ends promptly
// even while the peer is silent.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::net {

// Socket error numbers as the product's programs know them.
inline constexpr int kSocketErrorNone = 0;
inline constexpr int kSocketErrorWouldBlock = 10035;
inline constexpr int kSocketErrorConnectionReset = 10054;
inline constexpr int kSocketErrorTimedOut = 10060;
inline constexpr int kSocketErrorConnectionRefused = 10061;
inline constexpr int kSocketErrorCancelled = 10004;
inline constexpr int kSocketErrorOther = 10022;

// The error of the last failed socket operation of the process.
int LastSocketError();

class TcpSocket {
 public:
  TcpSocket() = default;
  ~TcpSocket();
  TcpSocket(const TcpSocket&) = delete;
  TcpSocket& operator=(const TcpSocket&) = delete;

  // Makes the socket (address reuse allowed). False when the system refuses.
  bool Open();
  bool IsOpen() const { return fd_ >= 0; }
  // The flag looked at between waits; null: never cancelled.
  void SetCancelFlag(const std::atomic<bool>* cancel) { cancel_ = cancel; }

  // Connects to a dotted IPv4 address within timeout_ms.
  bool Connect(const std::string& dotted_ipv4, uint16_t port, int timeout_ms);
  // Sends up to `length` bytes, waiting at most timeout_ms for the socket to
  // take them; the count sent (possibly short), or -1 on an error.
  long Send(const void* data, size_t length, int timeout_ms);
  // Receives what has arrived, waiting at most timeout_ms for the first byte:
  // the count (> 0), 0 when the peer has closed, -1 on an error or time-out.
  long Receive(void* buffer, size_t capacity, int timeout_ms);
  // Stops sending, reads and drops what still arrives (waiting up to
  // drain_wait_ms each time) until the peer is silent or closes, then closes.
  void CloseGracefully(int drain_wait_ms);
  // Closes at once.
  void Close();

 private:
  // Waits until the socket is ready for reading (or writing); false on
  // time-out, cancel or error, with the error recorded.
  bool WaitReady(bool for_write, int timeout_ms);
  bool Cancelled() const;

  int fd_ = -1;
  const std::atomic<bool>* cancel_ = nullptr;
};

}  // namespace platform::net
