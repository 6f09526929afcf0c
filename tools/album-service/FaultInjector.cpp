/*
 * Parses fault settings into Fault records keyed by endpoint path and hands them out one request
 * at a time. Set, and SetFromSpec, which splits the path off at the first colon, build a complete
 * Fault from key=value items before taking the lock, so a bad item leaves the stored fault
 * unchanged. Take prefers an exact path over "*" and counts down `times`, erasing the fault when
 * it runs out. All access to the map goes through one mutex, so control requests and serving
 * threads may call in concurrently.
 */
#include "tools/album-service/FaultInjector.h"

#include <charconv>

namespace albumservice {
namespace {

// Accepts only a whole decimal text from 0 to max. An empty text, trailing characters such as
// "5ms", a negative number or a value above max all fail, and out keeps its old value then.
bool ParseNumber(std::string_view text, long long max, long long& out) {
  long long value = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || value < 0 || value > max)
    return false;
  out = value;
  return true;
}

bool ApplyItem(Fault& fault, std::string_view key, std::string_view value, std::string& error) {
  long long number = 0;
  // Every value is first read against the same outer bound of 2^40, and the per-key checks below
  // then narrow it.
  if (!ParseNumber(value, 1LL << 40, number)) {
    error = "bad number for " + std::string(key) + ": " + std::string(value);
    return false;
  }
  if (key == "latency_ms" && number <= 600000) {
    fault.latency_ms = static_cast<int>(number);
  } else if (key == "status" && (number == 0 || (number >= 100 && number <= 599))) {
    fault.status = static_cast<int>(number);
  } else if (key == "garbage") {
    fault.garbage = number != 0;
  } else if (key == "lose") {
    fault.lose = number != 0;
  } else if (key == "close_after") {
    fault.close_after = number;
  } else if (key == "drip_ms" && number <= 60000) {
    fault.drip_ms = static_cast<int>(number);
  } else if (key == "times" && number <= 1000000) {
    // The bounds on the int fields keep the casts from overflowing.
    fault.times = static_cast<int>(number);
  } else {
    error = "unknown fault setting " + std::string(key) + "=" + std::string(value);
    return false;
  }
  return true;
}

}  // namespace

bool FaultInjector::Set(const std::string& path, std::string_view items, std::string& error) {
  if (path.empty()) {
    error = "fault without a path";
    return false;
  }
  Fault fault;
  // Splits on either separator, so the command-line form with "," and a query string with "&" both
  // parse. In "latency_ms=500,,status=503" the empty middle item is skipped, and the last piece,
  // with no separator after it, ends the loop.
  while (!items.empty()) {
    size_t end = items.find_first_of(",&");
    std::string_view item = items.substr(0, end);
    items = end == std::string_view::npos ? std::string_view() : items.substr(end + 1);
    if (item.empty()) continue;
    size_t eq = item.find('=');
    if (eq == std::string_view::npos) {
      error = "fault setting without a value: " + std::string(item);
      return false;
    }
    // The key ends at the first "=", so "a=b=c" gives the value "b=c", which then fails as a
    // number.
    if (!ApplyItem(fault, item.substr(0, eq), item.substr(eq + 1), error)) return false;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  // Replaces the whole fault, so keys not given fall back to their defaults, not to the previous
  // fault's values. A key repeated within one items text keeps its last value.
  faults_[path] = fault;
  return true;
}

bool FaultInjector::SetFromSpec(std::string_view spec, std::string& error) {
  size_t colon = spec.find(':');
  if (colon == std::string_view::npos) {
    error = "fault must be PATH:key=value,...";
    return false;
  }
  return Set(std::string(spec.substr(0, colon)), spec.substr(colon + 1), error);
}

void FaultInjector::Clear(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (path.empty()) {
    faults_.clear();
  } else {
    faults_.erase(path);
  }
}

std::optional<Fault> FaultInjector::Take(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = faults_.find(path);
  // "*" applies only to a path with no fault of its own.
  if (it == faults_.end()) it = faults_.find("*");
  if (it == faults_.end()) return std::nullopt;
  Fault fault = it->second;
  // A fault with times 2 answers two requests: the first Take leaves 1, and the second erases it.
  // With times 0 there is no countdown. The returned copy carries the count from before the
  // decrement.
  if (it->second.times > 0 && --it->second.times == 0) faults_.erase(it);
  return fault;
}

// The explicit length is needed because the literal holds a zero byte, where the constructor would
// otherwise stop.
std::string GarbageBody() { return std::string("\x01\xFE<<garbage\x00]]>&;\xC3(", 19); }

}  // namespace albumservice
