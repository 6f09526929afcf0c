// How a fault signal is named in the crash report: the nearest exception code
// of the original platform and its description.
#pragma once

#include <cstdint>

namespace platform::crash {

struct FaultDescription {
  uint32_t code;
  const char* text;
};

// The description of `signal` with its si_code.
FaultDescription DescribeFault(int signal, int si_code);

// The description of an exception code ("an Unknown exception type" for codes
// outside the table).
const char* ExceptionText(uint32_t code);

}  // namespace platform::crash
