// crash-child LIBRARY KIND [SIGNAL_URL FLAGS]: a program that loads the control
// library from LIBRARY (so that the reporter is looked for beside that copy),
// optionally installs the crash reports again with SIGNAL_URL and FLAGS, and
// then faults on purpose. KIND "exe-null-write" faults in this program itself.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

[[gnu::noinline]] void WriteThroughNullPointerInProgram() {
  volatile int* volatile target = nullptr;
  *target = 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5) {
    std::fprintf(stderr, "usage: crash-child LIBRARY KIND [SIGNAL_URL FLAGS]\n");
    return 2;
  }
  void* library = dlopen(argv[1], RTLD_NOW);
  if (!library) {
    std::fprintf(stderr, "crash-child: %s\n", dlerror());
    return 2;
  }
  using Reinstall = int (*)(const char*, int);
  using Cause = void (*)(const char*);
  auto reinstall = reinterpret_cast<Reinstall>(dlsym(library, "TesselReinstallCrashReports"));
  auto cause = reinterpret_cast<Cause>(dlsym(library, "TesselCauseTestFault"));
  if (!reinstall || !cause) return 2;
  // 3: the crash reports are not available in this build.
  if (argc == 5 && !reinstall(argv[3], std::atoi(argv[4]))) return 3;
  if (std::strcmp(argv[2], "exe-null-write") == 0) WriteThroughNullPointerInProgram();
  cause(argv[2]);
  return 4;
}
