// The plain-text crash report "ERRORLOG.TXT": what faulted where, the system,
// the registers, the code and stack around the fault and the loaded images.
#pragma once

#include "platform/crash/FaultContext.h"

namespace platform::crash {

// Writes the report to the open file `fd`. Safe inside a fault handler.
void WriteErrorLog(int fd, const FaultContext& fault);

}  // namespace platform::crash
