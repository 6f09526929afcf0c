// The crash dump "CRASH.DMP" in the minidump format, Linux flavour: system
// information, the faulting thread with its registers and stack memory, the
// loaded images with their build ids, the exception, and /proc/self/maps and
// status, so that a debugger shows the faulting thread's backtrace.
#pragma once

#include "platform/crash/FaultContext.h"

namespace platform::crash {

// Writes the dump to the open file `fd`. Safe inside a fault handler.
void WriteMiniDump(int fd, const FaultContext& fault);

}  // namespace platform::crash
