/*
 * Formats numbers and text through the single virtual Append, so FixedText and other sinks share
 * the same number formatting, and it parses hex and decimal numbers by advancing a caller's
 * cursor. None of it allocates or uses the locale. CivilFromSeconds turns a second count into a
 * calendar date and time by integer arithmetic only.
 */
#include "platform/crash/SafeText.h"

namespace platform::crash {

void TextSink::Str(const char* text) {
  if (text) Append(text, TextLength(text));
}

void TextSink::Dec(uint64_t value, int width, bool zero) {
  char digits[24];
  int count = 0;
  // do/while, so the value 0 still prints "0"; 24 places hold the 20 digits of the largest value.
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  // A width at or below the digit count makes the count negative, and Repeat then appends nothing.
  Repeat(zero ? '0' : ' ', width - count);
  while (count > 0) Append(&digits[--count], 1);
}

void TextSink::SignedDec(int64_t value) {
  if (value < 0) {
    Append("-", 1);
    // Negating as unsigned gives the magnitude even for the lowest value, -9223372036854775808.
    Dec(0 - static_cast<uint64_t>(value));
  } else {
    Dec(static_cast<uint64_t>(value));
  }
}

void TextSink::Hex(uint64_t value, int width) {
  static const char kDigits[] = "0123456789abcdef";
  char digits[16];
  int count = 0;
  do {
    digits[count++] = kDigits[value & 0xF];
    value >>= 4;
  } while (value != 0);
  // Hex(0xAB, 4) gives "00ab".
  Repeat('0', width - count);
  while (count > 0) Append(&digits[--count], 1);
}

void TextSink::Repeat(char byte, int count) {
  for (int i = 0; i < count; ++i) Append(&byte, 1);
}

void TextSink::PaddedStr(const char* text, int width) {
  size_t length = TextLength(text);
  Append(text, length);
  // A text longer than the width is not cut; no padding follows it.
  Repeat(' ', width - static_cast<int>(length));
}

size_t TextLength(const char* text) {
  size_t length = 0;
  while (text && text[length]) ++length;
  return length;
}

bool StartsWith(const char* text, const char* prefix) {
  for (; *prefix; ++text, ++prefix)
    if (*text != *prefix) return false;
  return true;
}

uint64_t ReadHex(const char** cursor) {
  uint64_t value = 0;
  for (const char* p = *cursor;; ++p) {
    char c = *p;
    int digit = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
    // Stops at the first non-digit, with no overflow check; "0x1f" reads 0 and leaves the cursor
    // on 'x'.
    if (digit < 0) {
      *cursor = p;
      return value;
    }
    value = value * 16 + static_cast<uint64_t>(digit);
  }
}

uint64_t ReadDec(const char** cursor) {
  uint64_t value = 0;
  const char* p = *cursor;
  for (; *p >= '0' && *p <= '9'; ++p) value = value * 10 + static_cast<uint64_t>(*p - '0');
  *cursor = p;
  return value;
}

CivilTime CivilFromSeconds(int64_t seconds) {
  // Days to year, month and day in the proleptic Gregorian calendar, in eras
  // of 400 years so that no table or library call is needed.
  int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  int64_t rest = seconds - days * 86400;
  // Counts days from 0000-03-01, so each year runs March to February and the leap day falls at its
  // end.
  days += 719468;
  int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  int64_t day_of_era = days - era * 146097;
  int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  // Month 0 is March. For seconds = 0, day_of_year is 306 and the month index is 10, giving
  // January 1; the month being 2 or less adds 1 to the year, giving 1970.
  int64_t month_index = (5 * day_of_year + 2) / 153;
  CivilTime time{};
  time.day = static_cast<int>(day_of_year - (153 * month_index + 2) / 5 + 1);
  time.month = static_cast<int>(month_index < 10 ? month_index + 3 : month_index - 9);
  time.year = static_cast<int>(year_of_era + era * 400 + (time.month <= 2 ? 1 : 0));
  time.hour = static_cast<int>(rest / 3600);
  time.minute = static_cast<int>(rest / 60 % 60);
  time.second = static_cast<int>(rest % 60);
  return time;
}

}  // namespace platform::crash
