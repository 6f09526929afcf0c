/*
 * Checks that a trace reaches standard error only when the trace variable is set to something
 * other than empty or "0", and that it then appears with its prefix.
 */
#include "platform/system/DebugTrace.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/system/Environment.h"

namespace platform {
namespace {

// What one trace writes to standard error with the variable set to `value`
// (nullopt: unset).
std::string TraceWith(const std::optional<std::string>& value) {
  // The variable's earlier state, unset included, is put back after the capture, so one case does
  // not leak into the next or into other tests.
  std::optional<std::string> saved = FindEnv(kDebugTraceVariable);
  value ? SetEnv(kDebugTraceVariable, *value) : UnsetEnv(kDebugTraceVariable);
  testing::internal::CaptureStderr();
  // Non-ASCII arguments check that the bytes pass through the formatting unchanged.
  DebugTrace("%s(%s) upload canceled.\n", "海边", "/p/海边.jpg");
  std::string written = testing::internal::GetCapturedStderr();
  saved ? SetEnv(kDebugTraceVariable, *saved) : UnsetEnv(kDebugTraceVariable);
  return written;
}

TEST(DebugTraceTest, SilentUnlessTheVariableTurnsItOn) {
  const std::string line = "tessel: 海边(/p/海边.jpg) upload canceled.\n";
  struct Case {
    std::optional<std::string> value;
    std::string written;
  };
  const Case cases[] = {
      {std::nullopt, ""}, {std::string(""), ""}, {std::string("0"), ""}, {std::string("1"), line},
      {std::string("yes"), line},
  };
  for (const Case& c : cases) EXPECT_EQ(TraceWith(c.value), c.written) << c.value.value_or("(unset)");
}

}  // namespace
}  // namespace platform
