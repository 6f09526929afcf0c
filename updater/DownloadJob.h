// The job Spindle's window hands to its work thread, and the result codes and
// texts that come back with it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/window/WindowTypes.h"

namespace updater {

inline constexpr const char* kProductName = "Trovix";

// Result codes of a job.
inline constexpr int kResultDone = 0;
inline constexpr int kResultCannotCreateFile = 2;
inline constexpr int kResultDownloadFailed = 3;
inline constexpr int kResultForcedEnd = 4;
inline constexpr int kResultTimedOut = 5;
inline constexpr int kResultCannotStart = 6;
inline constexpr int kResultDigestMismatch = 7;
inline constexpr int kResultWaitFailed = 9;

// The text the window shows for a result code; empty for an unknown code.
const char* ResultText(int code);

struct CDownloadJob {
  std::string productName = kProductName;
  std::string url;
  std::string md5;
  std::string arg;
  int resultCode = kResultDone;
  std::string resultText;

  void SetResult(int code) {
    resultCode = code;
    resultText = ResultText(code);
  }
};

// Messages between the window and the work thread.
inline constexpr UINT WM_UPDATER_JOB = 0x83EC;
inline constexpr UINT WM_UPDATER_QUIT = 0x83E9;
inline constexpr UINT WM_UPDATER_NOTIFY = 0x8300;

// wParam kinds of WM_UPDATER_NOTIFY.
inline constexpr WPARAM kNotifyStatusChanged = 0;
inline constexpr WPARAM kNotifyJobStarted = 2;
inline constexpr WPARAM kNotifyJobResult = 3;
inline constexpr WPARAM kNotifyProgress = 4;
inline constexpr WPARAM kNotifyInstalling = 5;
inline constexpr WPARAM kNotifyInstalled = 6;

// lParam of kNotifyProgress.
struct DownloadProgressRecord {
  int32_t percent = 0;
  int32_t received = 0;
  int32_t contentLength = 0;
};

// "已下载…KB(p%)." / "已下载…MB(p%).": the progress bar's text.
std::string DownloadProgressText(uint32_t received, int percent);

}  // namespace updater
