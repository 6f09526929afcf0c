// Text building that is safe inside a fault handler: fixed buffers, no
// allocation, no locale, no stdio. Output that does not fit is cut off.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::crash {

// A text of at most N - 1 bytes in a fixed array, always NUL-terminated.
template <size_t N>
class FixedText;

// Appends to a caller-owned buffer; the common part of FixedText and the file writer.
class TextSink {
 public:
  virtual ~TextSink() = default;
  virtual void Append(const char* bytes, size_t length) = 0;

  // A NUL-terminated text (null appends nothing).
  void Str(const char* text);
  // An unsigned number in decimal, at least `width` digits (zero-padded when
  // `zero` is true, else blank-padded on the left).
  void Dec(uint64_t value, int width = 0, bool zero = false);
  // A signed number in decimal.
  void SignedDec(int64_t value);
  // An unsigned number in lower-case hexadecimal, at least `width` digits, zero-padded.
  void Hex(uint64_t value, int width);
  // `count` copies of a byte.
  void Repeat(char byte, int count);
  // A text left-aligned in a field of `width` bytes.
  void PaddedStr(const char* text, int width);
};

// A text in a fixed array.
template <size_t N>
class FixedText : public TextSink {
 public:
  FixedText() { text_[0] = '\0'; }
  void Append(const char* bytes, size_t length) override {
    for (size_t i = 0; i < length && length_ + 1 < N; ++i) text_[length_++] = bytes[i];
    text_[length_] = '\0';
  }
  void Clear() {
    length_ = 0;
    text_[0] = '\0';
  }
  const char* c_str() const { return text_; }
  size_t size() const { return length_; }

 private:
  char text_[N];
  size_t length_ = 0;
};

// Length of a NUL-terminated text.
size_t TextLength(const char* text);
// Whether `text` starts with `prefix`.
bool StartsWith(const char* text, const char* prefix);
// Reads an unsigned hexadecimal or decimal number from *cursor, advancing it.
uint64_t ReadHex(const char** cursor);
uint64_t ReadDec(const char** cursor);

// Civil date and time from seconds since 1970 (already shifted to local time).
struct CivilTime {
  int year, month, day, hour, minute, second;
};
CivilTime CivilFromSeconds(int64_t seconds);

}  // namespace platform::crash
