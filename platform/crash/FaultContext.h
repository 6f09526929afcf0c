// What the report writers know about one fault: the signal, the thread's
// registers and the process's mappings, and the facts gathered when the
// handler was installed.
#pragma once

#include <signal.h>
#include <sys/types.h>
#include <ucontext.h>

#include <cstdint>

#include "platform/crash/ProcessMaps.h"

namespace platform::crash {

// Facts that cannot be gathered safely inside the handler, fixed at install.
struct InstallFacts {
  char executable[4096];
  char user[256];
  char os_name[160];
  unsigned os_version[3];
  char os_full[512];
  int processor_count;
  // Seconds east of UTC when the handler was installed.
  long utc_offset;
};

struct FaultContext {
  int signal;
  const siginfo_t* info;
  const ucontext_t* context;
  pid_t thread_id;
  const ProcessMaps* maps;
  const InstallFacts* facts;

  uint64_t Register(int index) const { return static_cast<uint64_t>(context->uc_mcontext.gregs[index]); }
  uint64_t InstructionPointer() const { return Register(REG_RIP); }
  uint64_t StackPointer() const { return Register(REG_RSP); }
};

}  // namespace platform::crash
