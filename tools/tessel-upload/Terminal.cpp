/*
 * Terminal helpers: detection, width, line reading and a prompt that hides the typed password.
 * ReadPassword saves the settings and turns echo off, and RestoreTerminal puts them back, from the
 * prompt itself or from any other exit path.
 */
#include "tools/tessel-upload/Terminal.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace tessel_upload {
namespace {

// The settings a password prompt replaced, while it waits.
termios g_savedTerminal{};
// Set before echo is turned off; the exchange in RestoreTerminal resets it, so a second restore
// does nothing.
std::atomic<bool> g_echoTaken{false};

}  // namespace

bool IsTerminal(std::FILE* stream) { return isatty(fileno(stream)) == 1; }

bool CanRewriteLine(std::FILE* stream) {
  const char* term = std::getenv("TERM");
  return IsTerminal(stream) && !(term && std::strcmp(term, "dumb") == 0);
}

int TerminalColumns(std::FILE* stream) {
  winsize size{};
  if (ioctl(fileno(stream), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  const char* columns = std::getenv("COLUMNS");
  int fromEnvironment = columns ? std::atoi(columns) : 0;
  // A COLUMNS value that is not a positive number falls back to 80.
  return fromEnvironment > 0 ? fromEnvironment : 80;
}

std::optional<std::string> ReadLine() {
  std::string line;
  if (!std::getline(std::cin, line)) return std::nullopt;
  // Drops the carriage return left by CRLF input.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

bool AskYesNo(const std::string& question) {
  std::fprintf(stderr, "%s\n[y/N] ", question.c_str());
  std::fflush(stderr);
  std::optional<std::string> answer = ReadLine();
  if (!answer) return false;
  // Only these exact answers mean yes; "Yes" or " y" means no.
  return *answer == "y" || *answer == "Y" || *answer == "yes" || *answer == "是";
}

std::optional<std::string> ReadPassword(const std::string& prompt) {
  std::fprintf(stderr, "%s", prompt.c_str());
  std::fflush(stderr);
  // When standard input is not a terminal, the line is read with echo and the flag stays false.
  if (tcgetattr(STDIN_FILENO, &g_savedTerminal) == 0) {
    termios silent = g_savedTerminal;
    silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    g_echoTaken = true;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
  }
  std::optional<std::string> line = ReadLine();
  RestoreTerminal();
  // The Enter key was not echoed, so the line break is written here.
  std::fprintf(stderr, "\n");
  return line;
}

void RestoreTerminal() {
  if (g_echoTaken.exchange(false)) tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_savedTerminal);
}

}  // namespace tessel_upload
