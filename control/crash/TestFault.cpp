#include "control/crash/TestFault.h"

#include <cstdlib>

namespace tessel {
namespace {

// Each fault has a function of its own, so that a backtrace names it. The
// pointers, the divisor and the results are volatile so that the compiler
// keeps the faulting instruction.
[[gnu::noinline]] void WriteThroughNullPointer() {
  volatile int* volatile target = nullptr;
  *target = 0x5EED;
}

[[gnu::noinline]] void ReadThroughNullPointer() {
  volatile int* volatile source = reinterpret_cast<volatile int*>(0x10);
  volatile int value = *source;
  (void)value;
}

[[gnu::noinline]] void DivideByZero() {
  volatile int divisor = 0;
  volatile int quotient = 1000 / divisor;
  (void)quotient;
}

[[gnu::noinline]] void AbortOnPurpose() { std::abort(); }

struct TestFault {
  const char* name;
  void (*cause)();
};

constexpr TestFault kFaults[] = {
    {"null-write", WriteThroughNullPointer},
    {"null-read", ReadThroughNullPointer},
    {"divide", DivideByZero},
    {"abort", AbortOnPurpose},
};

}  // namespace

bool CauseTestFault(const std::string& kind) {
  for (const TestFault& fault : kFaults) {
    if (kind == fault.name) {
      fault.cause();
      return true;
    }
  }
  return false;
}

}  // namespace tessel
