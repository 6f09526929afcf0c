#include "platform/crash/FaultHandler.h"

#include <errno.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/crash/ErrorLog.h"
#include "platform/crash/FaultContext.h"
#include "platform/crash/MiniDump.h"
#include "platform/crash/SafeText.h"

extern char** environ;

namespace platform::crash {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];
constexpr size_t kPathBytes = 4096;
constexpr size_t kAltStackBytes = 256 * 1024;
constexpr int kExitStatus = 255;

// Everything the handler needs, prepared at install time.
struct HandlerState {
  char errorlog_path[kPathBytes];
  char dump_path[kPathBytes];
  char dump_folder[kPathBytes];
  char reporter[kPathBytes];
  char signal_program[kPathBytes];
  char signal_url[kPathBytes];
  char* reporter_argv[4];
  char* signal_argv[3];
  bool fault_inside_handler;
  InstallFacts facts;
  struct sigaction previous[kSignalCount];
  bool installed;
};

HandlerState g_state;
ProcessMaps g_maps;
alignas(16) char g_alt_stack[kAltStackBytes];
std::atomic<bool> g_armed{false};

bool CopyText(char* out, const std::string& text) {
  if (text.size() >= kPathBytes || text.find('\0') != std::string::npos) return false;
  std::memcpy(out, text.c_str(), text.size() + 1);
  return true;
}

void GatherFacts(InstallFacts& facts) {
  ssize_t length = readlink("/proc/self/exe", facts.executable, sizeof facts.executable - 1);
  if (length > 0)
    facts.executable[length] = '\0';
  else
    std::strcpy(facts.executable, "Unknown");
  passwd entry{};
  passwd* found = nullptr;
  char buffer[4096];
  std::strcpy(facts.user, "Unknown");
  if (getpwuid_r(geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name)
    std::snprintf(facts.user, sizeof facts.user, "%s", found->pw_name);
  utsname names{};
  uname(&names);
  std::snprintf(facts.os_name, sizeof facts.os_name, "%s %s", names.sysname, names.machine);
  std::snprintf(facts.os_full, sizeof facts.os_full, "%s %s %s %s %s", names.sysname, names.nodename,
                names.release, names.version, names.machine);
  const char* cursor = names.release;
  for (unsigned& part : facts.os_version) {
    part = static_cast<unsigned>(ReadDec(&cursor));
    if (*cursor == '.') ++cursor;
  }
  long count = sysconf(_SC_NPROCESSORS_ONLN);
  facts.processor_count = count > 0 ? static_cast<int>(count) : 1;
  time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  facts.utc_offset = local.tm_gmtoff;
}

pid_t ThreadId() { return static_cast<pid_t>(syscall(SYS_gettid)); }

// Starts a program from inside the handler. The child gets an empty signal
// mask (the handler's mask would be inherited through exec) and reports a
// failed exec through a pipe that closes on a successful one.
pid_t Spawn(char* const argv[]) {
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return -1;
  // NOTE: _Fork runs no fork handlers, which could take locks that the
  // faulting thread holds.
  pid_t pid = _Fork();
  if (pid == 0) {
    close(pipe_fds[0]);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve(argv[0], argv, environ);
    int error = errno;
    ssize_t ignored = write(pipe_fds[1], &error, sizeof error);
    (void)ignored;
    _exit(127);
  }
  close(pipe_fds[1]);
  int error = 0;
  ssize_t got = pid > 0 ? read(pipe_fds[0], &error, sizeof error) : -1;
  close(pipe_fds[0]);
  if (pid > 0 && got > 0) {
    waitpid(pid, nullptr, 0);
    return -1;
  }
  return pid;
}

void WaitFor(pid_t pid) {
  if (pid <= 0) return;
  while (waitpid(pid, nullptr, 0) < 0) {
    if (errno == EINTR) continue;
    // Children are not waitable when SIGCHLD is ignored: watch the process instead.
    timespec pause{0, 50 * 1000 * 1000};
    while (kill(pid, 0) == 0) nanosleep(&pause, nullptr);
    return;
  }
}

bool DebuggerAttached() {
  static char status[16384];
  return ReadProcFile("/proc/self/status", status, sizeof status) > 0 &&
         FindProcNumber(status, "TracerPid:") != 0;
}

int SignalIndex(int signal) {
  for (int i = 0; i < kSignalCount; ++i)
    if (kSignals[i] == signal) return i;
  return -1;
}

// Hands the fault to the handling that was there before ours: a fault of the
// processor happens again when the handler returns; a signal that was sent
// (abort, kill) is sent again.
void PassOn(int signal, const siginfo_t* info) {
  int index = SignalIndex(signal);
  if (index >= 0) sigaction(signal, &g_state.previous[index], nullptr);
  if (info->si_code <= 0 || signal == SIGABRT) syscall(SYS_tgkill, getpid(), ThreadId(), signal);
}

// Creates the dump folder with its parents; done at the fault rather than at
// install, so that loading the library leaves no trace on disk.
void CreateDumpFolder() {
  static char partial[kPathBytes];
  for (size_t i = 0; g_state.dump_folder[i]; ++i) {
    partial[i] = g_state.dump_folder[i];
    partial[i + 1] = '\0';
    if (i > 0 && (g_state.dump_folder[i + 1] == '/' || g_state.dump_folder[i + 1] == '\0'))
      mkdir(partial, 0700);
  }
}

int CreateReportFile(const char* path) {
  CreateDumpFolder();
  return open(path, O_WRONLY | O_CREAT | O_TRUNC | O_SYNC | O_CLOEXEC, 0600);
}

void OnFault(int signal, siginfo_t* info, void* context) {
  int saved_errno = errno;
  if (!g_armed.exchange(false)) {
    PassOn(signal, info);
    errno = saved_errno;
    return;
  }
  if (g_state.fault_inside_handler) *static_cast<volatile int*>(nullptr) = 1;
  pid_t signal_child = g_state.signal_program[0] ? Spawn(g_state.signal_argv) : -1;
  g_maps.Read();
  FaultContext fault{signal,     info,    static_cast<const ucontext_t*>(context),
                     ThreadId(), &g_maps, &g_state.facts};
  int log = CreateReportFile(g_state.errorlog_path);
  if (log < 0) {
    WaitFor(signal_child);
    PassOn(signal, info);
    return;
  }
  WriteErrorLog(log, fault);
  close(log);
  int dump = CreateReportFile(g_state.dump_path);
  if (dump >= 0) {
    WriteMiniDump(dump, fault);
    close(dump);
  }
  pid_t reporter = -1;
  if (!DebuggerAttached() && g_state.reporter[0]) reporter = Spawn(g_state.reporter_argv);
  if (reporter <= 0) {
    WaitFor(signal_child);
    PassOn(signal, info);
    return;
  }
  WaitFor(reporter);
  WaitFor(signal_child);
  _exit(kExitStatus);
}

bool PrepareState(const FaultHandlerSettings& settings) {
  HandlerState& s = g_state;
  std::string folder = settings.dump_folder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder.empty() || !CopyText(s.dump_folder, folder) ||
      !CopyText(s.errorlog_path, folder + "/ERRORLOG.TXT") || !CopyText(s.dump_path, folder + "/CRASH.DMP") ||
      !CopyText(s.reporter, settings.reporter) || !CopyText(s.signal_program, settings.signal_program) ||
      !CopyText(s.signal_url, settings.signal_url))
    return false;
  GatherFacts(s.facts);
  s.reporter_argv[0] = s.reporter;
  s.reporter_argv[1] = s.facts.executable;
  s.reporter_argv[2] = s.dump_folder;
  s.reporter_argv[3] = nullptr;
  s.signal_argv[0] = s.signal_program;
  s.signal_argv[1] = s.signal_url;
  s.signal_argv[2] = nullptr;
  s.fault_inside_handler = settings.fault_inside_handler;
  return true;
}

}  // namespace

bool InstallFaultHandler(const FaultHandlerSettings& settings) {
  if (!kFaultHandlerAvailable) return false;
  g_armed = false;
  if (!PrepareState(settings)) return false;
  // NOTE: the alternate stack belongs to the installing thread; threads of
  // the window framework get their own (ThreadFaultStack), any other
  // thread's fault runs the handler on that thread's stack.
  stack_t alt{};
  alt.ss_sp = g_alt_stack;
  alt.ss_size = sizeof g_alt_stack;
  sigaltstack(&alt, nullptr);
  struct sigaction action {};
  action.sa_sigaction = OnFault;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  // A fault signal inside the handler is blocked, so the kernel ends the
  // process with it at once instead of entering the handler again.
  sigemptyset(&action.sa_mask);
  for (int signal : kSignals) sigaddset(&action.sa_mask, signal);
  for (int i = 0; i < kSignalCount; ++i) {
    struct sigaction* previous = g_state.installed ? nullptr : &g_state.previous[i];
    if (sigaction(kSignals[i], &action, previous) != 0) return false;
  }
  g_state.installed = true;
  g_armed = true;
  return true;
}

void RestoreFaultHandler() {
  if (!g_state.installed) return;
  g_armed = false;
  for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &g_state.previous[i], nullptr);
  g_state.installed = false;
}

bool FaultHandlerInstalled() { return g_state.installed; }

ThreadFaultStack::ThreadFaultStack() {
  if (!kFaultHandlerAvailable) return;
  // NOTE: sized like the installing thread's, which the report writers need
  // at most a fraction of.
  memory_ = std::malloc(kAltStackBytes);
  if (!memory_) return;
  stack_t alt{};
  alt.ss_sp = memory_;
  alt.ss_size = kAltStackBytes;
  if (sigaltstack(&alt, nullptr) != 0) {
    std::free(memory_);
    memory_ = nullptr;
  }
}

ThreadFaultStack::~ThreadFaultStack() {
  if (!memory_) return;
  stack_t off{};
  off.ss_flags = SS_DISABLE;
  sigaltstack(&off, nullptr);
  std::free(memory_);
}

std::string ReporterCommandLine() {
  return std::string(g_state.reporter) + " \"" + g_state.facts.executable + "\" \"" + g_state.dump_folder +
         "\"";
}

}  // namespace platform::crash
