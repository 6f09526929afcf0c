#include "host/download/HttpDate.h"

#include <string>

#include "common/text/Trim.h"

namespace host {
namespace {

// Like atoi: optional sign, then leading digits; anything else ends the number.
int64_t LeadingNumber(std::string_view text) {
  text = common::TrimLeft(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9' || value > 100000000) break;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

std::string_view Piece(std::string_view text, size_t from, size_t count) {
  return from >= text.size() ? std::string_view() : text.substr(from, count);
}

int MonthNumber(std::string_view abbreviation) {
  static constexpr std::string_view kMonths = "jan,feb,mar,apr,may,jun,jul,aug,sep,oct,nov,dec";
  std::string lower(abbreviation);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (lower.empty()) return 1;
  size_t at = kMonths.find(lower);
  return at == std::string_view::npos ? 1 : static_cast<int>(at / 4) + 1;
}

// Days from 1970-01-01 to the given date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
  year -= month <= 2 ? 1 : 0;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t year_of_era = year - era * 400;
  const int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

}  // namespace

bool ParseHttpDate(std::string_view value, int64_t* unix_seconds) {
  size_t comma = value.find(',');
  if (comma == std::string_view::npos) return false;
  std::string_view text = common::TrimLeft(value.substr(comma + 1));
  const int64_t day = LeadingNumber(Piece(text, 0, 2));
  const int month = MonthNumber(Piece(text, 3, 3));
  std::string_view rest = common::TrimLeft(Piece(text, 6, std::string_view::npos));
  int64_t year = 2000;
  int64_t hour = 0, minute = 0, second = 0;
  size_t blank = rest.find_first_of(" \t");
  if (blank != std::string_view::npos) {
    year = LeadingNumber(rest.substr(0, blank));
    std::string_view time = rest.substr(blank + 1);
    hour = LeadingNumber(Piece(time, 0, 2));
    minute = LeadingNumber(Piece(time, 3, 2));
    second = LeadingNumber(Piece(time, 6, 2));
  }
  // NOTE: the date of an answer is always Greenwich time whatever zone name
  // follows it, so it is read as UTC rather than as local time (which would
  // shift the downloaded file's time by the machine's offset).
  *unix_seconds = DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
  return true;
}

}  // namespace host
