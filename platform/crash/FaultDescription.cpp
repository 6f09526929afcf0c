/*
 * Names a fault by turning its signal and si_code into an exception code from kExceptionTexts and
 * that code's text. DescribeFault picks the code per signal: SIGSEGV by the stack-overflow flag,
 * SIGBUS by alignment, SIGILL by privileged opcode or register, SIGFPE through FloatingPointCode,
 * SIGTRAP as a breakpoint. Any other signal, SIGABRT included, keeps kFatalAppExit, which is
 * absent from the table, so its text is "an Unknown exception type". IsStackOverflow is a separate
 * heuristic that callers evaluate before DescribeFault.
 */
#include "platform/crash/FaultDescription.h"

#include <signal.h>

namespace platform::crash {
namespace {

struct CodeText {
  uint32_t code;
  const char* text;
};

constexpr CodeText kExceptionTexts[] = {
    {0x40010005, "a Control-C"},
    {0x40010008, "a Control-Break"},
    {0x80000002, "a Datatype Misalignment"},
    {0x80000003, "a Breakpoint"},
    {0xC0000005, "an Access Violation"},
    {0xC0000006, "an In Page Error"},
    {0xC0000017, "a No Memory"},
    {0xC000001D, "an Illegal Instruction"},
    {0xC0000025, "a Noncontinuable Exception"},
    {0xC0000026, "an Invalid Disposition"},
    {0xC000008C, "a Array Bounds Exceeded"},
    {0xC000008D, "a Float Denormal Operand"},
    {0xC000008E, "a Float Divide by Zero"},
    {0xC000008F, "a Float Inexact Result"},
    {0xC0000090, "a Float Invalid Operation"},
    {0xC0000091, "a Float Overflow"},
    {0xC0000092, "a Float Stack Check"},
    {0xC0000093, "a Float Underflow"},
    {0xC0000094, "an Integer Divide by Zero"},
    {0xC0000095, "an Integer Overflow"},
    {0xC0000096, "a Privileged Instruction"},
    {0xC00000FD, "a Stack Overflow"},
    {0xC0000142, "a DLL Initialization Failed"},
    {0xE06D7363, "a Microsoft C++ Exception"},
};

// abort() raises the fatal-application-exit status there; it has no text of its own.
constexpr uint32_t kFatalAppExit = 0x40000015;

// Any si_code outside the listed cases falls back to the invalid-operation code, the same as
// FPE_FLTINV.
uint32_t FloatingPointCode(int si_code) {
  switch (si_code) {
    case FPE_INTDIV:
      return 0xC0000094;
    case FPE_INTOVF:
      return 0xC0000095;
    case FPE_FLTDIV:
      return 0xC000008E;
    case FPE_FLTOVF:
      return 0xC0000091;
    case FPE_FLTUND:
      return 0xC0000093;
    case FPE_FLTRES:
      return 0xC000008F;
    case FPE_FLTINV:
      return 0xC0000090;
    case FPE_FLTSUB:
      return 0xC000008C;
    default:
      return 0xC0000090;
  }
}

}  // namespace

bool IsStackOverflow(uint64_t address, uint64_t stack_pointer, bool address_readable) {
  // A push or a call faults just below the stack pointer, a store into a new
  // frame just above it; a large frame may probe a page or so further.
  constexpr uint64_t kReach = 64 * 1024;
  // The distance is taken in whichever direction avoids unsigned wraparound: stack pointer
  // 0x7ffd0000 with a fault at 0x7ffcfff8 gives 8, which counts as an overflow if that address is
  // unreadable.
  uint64_t distance = address > stack_pointer ? address - stack_pointer : stack_pointer - address;
  return !address_readable && distance < kReach;
}

FaultDescription DescribeFault(int signal, int si_code, bool stack_overflow) {
  // Stays the result for every signal without a case below.
  uint32_t code = kFatalAppExit;
  switch (signal) {
    case SIGSEGV:
      code = stack_overflow ? 0xC00000FD : 0xC0000005;
      break;
    case SIGBUS:
      code = si_code == BUS_ADRALN ? 0x80000002 : 0xC0000006;
      break;
    case SIGILL:
      code = si_code == ILL_PRVOPC || si_code == ILL_PRVREG ? 0xC0000096 : 0xC000001D;
      break;
    case SIGFPE:
      code = FloatingPointCode(si_code);
      break;
    case SIGTRAP:
      code = 0x80000003;
      break;
    default:
      break;
  }
  return {code, ExceptionText(code)};
}

const char* ExceptionText(uint32_t code) {
  // Linear search; the first matching entry wins.
  for (const CodeText& entry : kExceptionTexts)
    if (entry.code == code) return entry.text;
  return "an Unknown exception type";
}

}  // namespace platform::crash
