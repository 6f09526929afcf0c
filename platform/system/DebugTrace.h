// Debug traces: the lines the original wrote to the debugger's output. They are
// silent unless TESSEL_DEBUG is set to something other than "" or "0"; then
// each trace goes to standard error as one line with the prefix "tessel: ".
#pragma once

namespace platform {

// The variable that turns traces on.
inline constexpr const char* kDebugTraceVariable = "TESSEL_DEBUG";

// True when traces are on.
bool DebugTraceEnabled();

// Writes one trace formatted as printf does (a missing final newline is
// added), when traces are on.
void DebugTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace platform
