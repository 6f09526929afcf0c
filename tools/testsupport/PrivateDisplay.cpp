// A private Xvfb per test program.
#include "tools/testsupport/PrivateDisplay.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace testsupport {
namespace {

// A child process that is ended when the test program ends.
struct Child {
  pid_t pid = -1;
  ~Child() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
};

// Starts a program with its output thrown away and `keepFd` left open. The
// child ends with the test program even when that one is killed (a watchdog
// abort skips the destructors), so no server is left behind.
pid_t Spawn(std::vector<std::string> args, int keepFd = -1) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t parent = getpid();
  pid_t pid = fork();
  if (pid != 0) return pid;
  // In the child only async-signal-safe calls until exec. NOTE: the signal
  // comes when the forking thread ends; tests start the server from main.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != parent) _exit(127);
  int null = open("/dev/null", O_WRONLY);
  dup2(null, 1);
  dup2(null, 2);
  for (int fd = 3; fd < 1024; ++fd)
    if (fd != keepFd) close(fd);
  execvp(argv[0], argv.data());
  _exit(127);
}

// Reads the display number Xvfb writes to its -displayfd pipe once it accepts clients.
std::string ReadDisplayNumber(int fd) {
  std::string number;
  char c;
  while (read(fd, &c, 1) == 1 && c != '\n') number += c;
  return number;
}

std::string StartXvfb(Child& server) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return "";
  server.pid = Spawn({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", "1280x800x24",
                      "-nolisten", "tcp", "-noreset"},
                     pipeFds[1]);
  close(pipeFds[1]);
  std::string number = server.pid > 0 ? ReadDisplayNumber(pipeFds[0]) : "";
  close(pipeFds[0]);
  return number.empty() ? "" : ":" + number;
}

}  // namespace

const std::string& UsePrivateDisplay() {
  static Child server;
  static const std::string display = [] {
    std::string name = StartXvfb(server);
    if (name.empty()) {
      std::fprintf(stderr, "UsePrivateDisplay: Xvfb did not start (is the xvfb package installed?)\n");
      return name;
    }
    setenv("DISPLAY", name.c_str(), 1);
    setenv("GDK_BACKEND", "x11", 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("G_DEBUG", "fatal-warnings", 1);
    unsetenv("WAYLAND_DISPLAY");
    return name;
  }();
  return display;
}

bool StartWindowManager() {
  static Child manager;
  if (manager.pid > 0) return true;
  if (UsePrivateDisplay().empty()) return false;
  manager.pid = Spawn({"openbox", "--sm-disable"});
  return manager.pid > 0;
}

}  // namespace testsupport
