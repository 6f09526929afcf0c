#include "control/crash/TestFault.h"

#include <cstdlib>

#include "platform/window/WinThread.h"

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

// Never false; the compiler cannot know, so the recursion stays.
volatile bool g_recurse = true;

// Each call keeps a frame of about 1 KB alive until the stack runs out.
[[gnu::noinline]] int RecurseWithoutEnd(int depth) {
  if (!g_recurse) return depth;
  volatile char frame[1024];
  frame[depth % sizeof frame] = static_cast<char>(depth);
  return RecurseWithoutEnd(depth + 1) + frame[0];
}

[[gnu::noinline]] void OverflowTheStack() { RecurseWithoutEnd(0); }

// A framework thread that runs its stack over as it starts.
class COverflowingThread : public platform::CWinThread {
 protected:
  bool InitInstance() override {
    OverflowTheStack();
    return false;
  }
};

void OverflowAWorkerStack() {
  // NOTE: kept alive on purpose: the fault ends the process before the wait does.
  static COverflowingThread thread;
  if (thread.CreateThread()) thread.WaitForExit();
}

struct TestFault {
  const char* name;
  void (*cause)();
};

constexpr TestFault kFaults[] = {
    {"null-write", WriteThroughNullPointer},
    {"null-read", ReadThroughNullPointer},
    {"divide", DivideByZero},
    {"abort", AbortOnPurpose},
    {"stack-overflow", OverflowTheStack},
    {"worker-stack-overflow", OverflowAWorkerStack},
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
