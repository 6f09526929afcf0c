/*
 * Writes printf-style debug traces to standard error, prefixed and ending in a newline, only while
 * the trace variable is neither empty nor "0"; the variable is read again on every call.
 */
#include "platform/system/DebugTrace.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/system/Environment.h"

namespace platform {

bool DebugTraceEnabled() {
  std::string value = GetEnv(kDebugTraceVariable);
  return !value.empty() && value != "0";
}

void DebugTrace(const char* format, ...) {
  if (format == nullptr || !DebugTraceEnabled()) return;
  va_list args;
  va_start(args, format);
  va_list measure;
  va_copy(measure, args);
  // Sizes the text on a copy, because a va_list can be used only once; the buffer then holds
  // length plus one for the terminator.
  int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (length < 0) {
    va_end(args);
    return;
  }
  std::vector<char> text(static_cast<size_t>(length) + 1);
  std::vsnprintf(text.data(), text.size(), format, args);
  va_end(args);
  std::string line = "tessel: " + std::string(text.data(), static_cast<size_t>(length));
  if (line.back() != '\n') line += '\n';
  // One write per line, so that traces of several threads do not interleave.
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace platform
