/*
 * Turns a job's result code into the text the window shows, and formats the progress bar's
 * "downloaded so far" text from a byte count and a percent.
 */
#include "updater/DownloadJob.h"

#include <cmath>

#include "updater/UpdaterLog.h"

namespace updater {

// Codes without a case fall to the empty text, which CDownloadJob::SetResult stores as is.
const char* ResultText(int code) {
  switch (code) {
    case kResultDone:
      return "更新完成.";
    case kResultCannotCreateFile:
      return "创建临时文件失败.";
    case kResultDownloadFailed:
      return "下载安装文件失败.";
    case kResultForcedEnd:
      return "强制结束更新过程.";
    case kResultTimedOut:
      return "执行更新超时.";
    case kResultCannotStart:
      return "执行更新失败.";
    case kResultDigestMismatch:
      return "校验安装文件md5失败.";
    case kResultWaitFailed:
      return "等待更新过程发生异常.";
    default:
      return "";
  }
}

std::string DownloadProgressText(uint32_t received, int percent) {
  const double kilobytes = static_cast<double>(received) / 1024.0;
  // Three forms: more than 1024 KB is shown in MB with two decimals (2097152 bytes gives 2.00MB);
  // a fractional part of at least 0.01 KB gives two decimals (1536 bytes gives 1.50KB); a whole
  // number gives none (2048 bytes gives 2KB). Exactly 1048576 bytes is not over 1024 KB, so it
  // shows as 1024KB.
  if (kilobytes > 1024.0) return FormatText("已下载%.2lfMB(%d%%).", kilobytes / 1024.0, percent);
  if (kilobytes - std::floor(kilobytes) >= 0.01) return FormatText("已下载%.2lfKB(%d%%).", kilobytes, percent);
  return FormatText("已下载%.0lfKB(%d%%).", kilobytes, percent);
}

}  // namespace updater
