// Faults caused on purpose, to check the crash path end to end. Reached only
// through TESSEL_TEST_FAULT or TesselCauseTestFault, never in a normal run.
#pragma once

#include <string>

namespace tessel {

// Causes the fault named `kind`: "null-write", "null-read", "abort",
// "divide", "stack-overflow" (on the calling thread's stack) or
// "worker-stack-overflow" (on a new thread of the window framework). Returns false (without faulting) for any
// other name.
bool CauseTestFault(const std::string& kind);

}  // namespace tessel
