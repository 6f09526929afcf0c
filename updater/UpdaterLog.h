// Spindle's optional log: UTF-16LE lines with a time, process and thread
// prefix, written by both of its threads. The file is opened and closed for
// every line, so that other programs can read it at any time.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

namespace updater {

class CUpdaterLog {
 public:
  // An empty path turns logging off.
  explicit CUpdaterLog(std::string path = std::string()) : path_(std::move(path)) {}

  bool Enabled() const { return !path_.empty(); }
  const std::string& Path() const { return path_; }
  // Appends "[hh:mm:ss.mmm (pid,tid)] " + message + CR LF; a new file starts
  // with the byte-order mark. A file that cannot be opened drops the line.
  void Log(std::string_view message);

 private:
  std::string path_;
  std::mutex lock_;
};

// The log path from the machine settings ("logfile"), empty when absent.
std::string ReadLogSetting();

// printf-style formatting for log lines and status texts.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace updater
