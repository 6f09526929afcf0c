/*
 * Keeps one socket's bytes in a fixed ring from which header lines and body blocks are taken; Fill
 * receives into the free run after the buffered bytes, and Drop consumes from the head.
 */
#include "host/download/SocketReader.h"

#include <algorithm>
#include <cstring>

namespace host {

bool SocketReader::Fill(int timeout_ms) {
  if (count_ == kCapacity) return true;
  // The free run that starts right after the buffered bytes (up to the end of
  // the array or the head, whichever comes first).
  size_t tail = (head_ + count_) % kCapacity;
  // Example: head_ 10000 with 500 buffered puts tail at 260, before the head, so the run is 10000
  // − 260 = 9740 bytes.
  size_t run = tail >= head_ && count_ != kCapacity ? kCapacity - tail : head_ - tail;
  long got = socket_->Receive(ring_.data() + tail, run, timeout_ms);
  if (got <= 0) return false;
  count_ += static_cast<size_t>(got);
  return true;
}

void SocketReader::Drop(size_t count) {
  head_ = (head_ + count) % kCapacity;
  count_ -= count;
  // Rewinding an empty ring lets the next Fill use the whole array.
  if (count_ == 0) head_ = 0;
}

bool SocketReader::ReadLine(std::string* line, size_t max_piece, bool* complete, int timeout_ms) {
  line->clear();
  *complete = false;
  size_t scanned = 0;
  for (;;) {
    for (; scanned < count_; ++scanned) {
      if (At(scanned) == '\n') {
        for (size_t i = 0; i < scanned; ++i) line->push_back(At(i));
        if (!line->empty() && line->back() == '\r') line->pop_back();
        Drop(scanned + 1);
        *complete = true;
        return true;
      }
      // Index max_piece is tested for '\n' before this break, so a line of exactly max_piece
      // characters still ends complete.
      if (scanned == max_piece) break;
    }
    if (scanned >= max_piece) {
      for (size_t i = 0; i < max_piece; ++i) line->push_back(At(i));
      Drop(max_piece);
      return true;
    }
    if (!Fill(timeout_ms)) return false;
  }
}

size_t SocketReader::Read(void* buffer, size_t capacity, int timeout_ms) {
  if (count_ == 0 && !Fill(timeout_ms)) return 0;
  // Bytes that wrap past the array's end come out on the next call.
  size_t first_run = std::min({count_, capacity, kCapacity - head_});
  std::memcpy(buffer, ring_.data() + head_, first_run);
  Drop(first_run);
  return first_run;
}

}  // namespace host
