// How a fault signal is named in the crash report: the nearest exception code
// of the original platform and its description.
#pragma once

#include <cstdint>

namespace platform::crash {

struct FaultDescription {
  uint32_t code;
  const char* text;
};

// The description of `signal` with its si_code; `stack_overflow` turns a
// segmentation fault into "a Stack Overflow".
FaultDescription DescribeFault(int signal, int si_code, bool stack_overflow = false);

// Whether a segmentation fault at `address` is the stack running over its
// end: the address lies in no readable mapping, close to the stack pointer.
bool IsStackOverflow(uint64_t address, uint64_t stack_pointer, bool address_readable);

// The description of an exception code ("an Unknown exception type" for codes
// outside the table).
const char* ExceptionText(uint32_t code);

}  // namespace platform::crash
