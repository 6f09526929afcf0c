/*
 * Starts the uploader with posix_spawn, giving it three close-on-exec pipes as its standard
 * streams, and collects its output through Pump, which polls both read ends and appends to out_
 * and err_ until each reaches end of file. WaitForOutput and Finish both drive Pump in 100 ms
 * slices against a deadline. Finish then reaps the child and sets pid_ to -1, so the destructor
 * kills and reaps only a run that was never finished. With onTerminal the command goes to
 * script(1) as one shell-quoted line. RunUpload is the plain case: spawn, finish, and return the
 * status and both streams.
 */
#include "tools/tessel-upload/tests/UploadProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

// Passed to posix_spawn, so the child gets this process's environment as it is at spawn time.
extern char** environ;

namespace uploadtest {
namespace {

void MakePipe(int fds[2]) {
  // O_CLOEXEC keeps every pipe end out of the child; dup2 in the spawn actions makes copies
  // without the flag, so only descriptors 0, 1 and 2 survive the exec.
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
}

// One argument quoted for the shell that script(1) runs the command with.
std::string ShellQuoted(const std::string& arg) {
  std::string quoted = "'";
  // Each single quote closes the quoting, adds an escaped quote and reopens it, so it's becomes
  // 'it'\''s'.
  for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The whole command line: the program and its arguments, or script(1) running them.
std::vector<std::string> CommandLine(const std::vector<std::string>& args, bool onTerminal, int columns) {
  std::vector<std::string> all{TESSEL_UPLOAD_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  if (!onTerminal) return all;
  // With columns 60 the line reads "stty cols 60 rows 24; exec 'prog' 'arg'…"; with 0 it starts
  // empty, so the first quoted argument gets no leading space.
  std::string command = columns > 0 ? "stty cols " + std::to_string(columns) + " rows 24; exec" : "";
  for (const std::string& arg : all) command += (command.empty() ? "" : " ") + ShellQuoted(arg);
  // script runs the line in a shell on its own pseudo-terminal: -q quiet, -e its exit status is
  // the command's, -f flushes output at once, -c the command; the typescript goes to /dev/null.
  return {kScriptProgram, "-qefc", command, "/dev/null"};
}

}  // namespace

UploadProcess::UploadProcess(const std::vector<std::string>& args, const std::string& input, bool onTerminal,
                             int columns, bool keepInputOpen) {
  int in[2], out[2], err[2];
  MakePipe(in);
  MakePipe(out);
  MakePipe(err);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  std::vector<std::string> all = CommandLine(args, onTerminal, columns);
  std::vector<char*> argv;
  for (std::string& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // posix_spawn does not search PATH, so argv[0] must be a path to the program itself.
  int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops the child's ends; while it still held a write end, the read ends would never
  // report end of file.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  if (rc != 0) throw std::runtime_error("cannot start tessel-upload");
  // The input is small; it fits into the pipe at once.
  ssize_t written = write(in[1], input.data(), input.size());
  (void)written;
  // Closing here gives the child end of input right after `input`.
  if (keepInputOpen) {
    inFd_ = in[1];
  } else {
    close(in[1]);
  }
  outFd_ = out[0];
  errFd_ = err[0];
}

UploadProcess::~UploadProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (inFd_ >= 0) close(inFd_);
  if (outFd_ >= 0) close(outFd_);
  if (errFd_ >= 0) close(errFd_);
}

bool UploadProcess::Pump(int waitMs) {
  pollfd fds[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
  if (outFd_ < 0 && errFd_ < 0) return false;
  // A timeout, or a failed poll, counts as still running; the callers' deadlines end the loop.
  if (poll(fds, 2, waitMs) <= 0) return true;
  int* ends[2] = {&outFd_, &errFd_};
  std::string* sinks[2] = {&out_, &err_};
  for (int i = 0; i < 2; ++i) {
    // POLLHUP and POLLERR lead to a read as well, so a closed stream returns 0 and is closed below
    // instead of being polled again.
    if (*ends[i] < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    char buffer[4096];
    ssize_t n = read(*ends[i], buffer, sizeof buffer);
    if (n > 0) {
      sinks[i]->append(buffer, static_cast<size_t>(n));
    } else {
      // A descriptor of -1 is skipped by poll, and both at -1 make Pump return false.
      close(*ends[i]);
      *ends[i] = -1;
    }
  }
  return outFd_ >= 0 || errFd_ >= 0;
}

bool UploadProcess::WaitForOutput(const std::string& text, std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  // After a stop the text is looked for once more, since the last Pump may have brought it in.
  while (out_.find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline || !Pump(100))
      return out_.find(text) != std::string::npos;
  }
  return true;
}

void UploadProcess::WriteInput(const std::string& text) {
  if (inFd_ < 0) return;
  ssize_t written = write(inFd_, text.data(), text.size());
  (void)written;
}

void UploadProcess::Signal(int signal) {
  if (pid_ > 0) kill(pid_, signal);
}

int UploadProcess::Finish(std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  // Pump returns false only once both streams are at end of file; a child that keeps them open
  // past the deadline is killed and reported as -2.
  while (Pump(100)) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
      return -2;
    }
  }
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  // A child ended by a signal gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Uses the default 90 s limit of Finish.
UploadResult RunUpload(const std::vector<std::string>& args, const std::string& input) {
  UploadProcess process(args, input);
  int status = process.Finish();
  return {status, process.Out(), process.Err()};
}

}  // namespace uploadtest
