/*
 * Formats text with printf rules, builds each log line's time, process and thread prefix, and
 * appends whole lines to the log file under a lock; the file's path comes from the machine
 * settings, and an empty one leaves logging off.
 */
#include "updater/UpdaterLog.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "common/text/Utf16.h"
#include "platform/system/Process.h"
#include "platform/system/SettingsStore.h"
#include "platform/window/Messaging.h"

namespace updater {
namespace {

constexpr const char* kLogKey = "SoftWare\\Voro\\NimboClient";
constexpr size_t kSettingBuffer = 512;

std::string LinePrefix() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t seconds = system_clock::to_time_t(now);
  // Only the millisecond part comes from the epoch count, so 1234567 ms gives 567; the hours,
  // minutes and seconds come from the local time, or read 0 when it cannot be converted.
  int millis = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  // std::localtime shares one buffer; the caller holds the log's lock.
  const std::tm* local = std::localtime(&seconds);
  return FormatText("[%02d:%02d:%02d.%03d (%ld,%ld)] ", local ? local->tm_hour : 0, local ? local->tm_min : 0,
                    local ? local->tm_sec : 0, millis, static_cast<long>(platform::CurrentProcessId()),
                    static_cast<long>(platform::GetCurrentThreadId()));
}

}  // namespace

std::string FormatText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  // The measuring vsnprintf consumes its list, so it works on a copy and the writing pass uses the
  // original; a negative length yields an empty string.
  va_copy(copy, args);
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
  va_end(args);
  return text;
}

void CUpdaterLog::Log(std::string_view message) {
  if (!Enabled()) return;
  std::lock_guard<std::mutex> hold(lock_);
  std::error_code error;
  // Tested before fopen, since "ab" creates the file; only a file that did not exist gets the
  // byte-order mark, and an existing file without one stays without it.
  const bool is_new = !std::filesystem::exists(std::filesystem::path(path_), error);
  std::FILE* file = std::fopen(path_.c_str(), "ab");
  if (file == nullptr) return;
  std::string line = LinePrefix();
  line.append(message);
  line += "\r\n";
  std::string bytes = is_new ? std::string("\xFF\xFE", 2) : std::string();
  bytes += common::Utf8ToUtf16Le(line);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

std::string ReadLogSetting() {
  std::string path;
  platform::SettingsStore machine = platform::SettingsStore::ForHive(platform::SettingsHive::kLocalMachine);
  if (machine.ReadString(kLogKey, "logfile", &path, kSettingBuffer) != platform::SettingsStatus::kOk) return {};
  return path;
}

}  // namespace updater
