// Buffered reading from a TCP socket through a ring buffer of 10,240 bytes:
// header lines and body blocks of one answer.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "platform/net/TcpSocket.h"

namespace host {

class SocketReader {
 public:
  static constexpr size_t kCapacity = 10240;

  explicit SocketReader(platform::net::TcpSocket* socket) : socket_(socket) {}

  // Reads one line of at most max_piece characters: true with the text
  // without its "\n" (and a "\r" before it) and `*complete` true when the line
  // ended; `*complete` false when max_piece characters came without an end.
  // False when nothing could be read (closed, error or time-out).
  bool ReadLine(std::string* line, size_t max_piece, bool* complete, int timeout_ms);
  // Copies up to `capacity` bytes: buffered ones first, else what one receive
  // brings. 0 when nothing could be read (closed, error or time-out).
  size_t Read(void* buffer, size_t capacity, int timeout_ms);
  // Forgets what is buffered (the socket is connected anew).
  void Reset() { head_ = count_ = 0; }

 private:
  // Receives into the free part of the ring; false when nothing came.
  bool Fill(int timeout_ms);
  char At(size_t offset) const { return ring_[(head_ + offset) % kCapacity]; }
  void Drop(size_t count);

  platform::net::TcpSocket* socket_;
  std::array<char, kCapacity> ring_{};
  size_t head_ = 0;
  size_t count_ = 0;
};

}  // namespace host
