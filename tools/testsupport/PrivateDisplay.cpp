// A private Xvfb per test program.
#include "tools/testsupport/PrivateDisplay.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

extern char** environ;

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

pid_t Spawn(std::vector<std::string> args, posix_spawn_file_actions_t* actions) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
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
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  server.pid = Spawn({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", "1280x800x24",
                      "-nolisten", "tcp", "-noreset"},
                     &actions);
  posix_spawn_file_actions_destroy(&actions);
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
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  manager.pid = Spawn({"openbox", "--sm-disable"}, &actions);
  posix_spawn_file_actions_destroy(&actions);
  return manager.pid > 0;
}

}  // namespace testsupport
