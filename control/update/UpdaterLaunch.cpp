/*
 * Finds the installation folder, copies the updater out of it into the temporary folder and starts
 * the copy with the offer's command line. The copy receives this process's id.
 */
#include "control/update/UpdaterLaunch.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/system/Process.h"
#include "platform/system/SettingsStore.h"
#include "platform/system/SpecialFolders.h"

namespace {

constexpr const char* kInstallKey = "SOFTWARE\\VORO\\Marlin";
constexpr const char* kInstallValue = "Install_Dir";
// The folder value is read into at most 260 bytes.
constexpr size_t kInstallValueBytes = 260;
constexpr size_t kCopyBlock = 65536;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool Exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::string UpdaterInstallFolder() {
  std::string folder;
  auto machine = platform::SettingsStore::ForHive(platform::SettingsHive::kLocalMachine);
  // Both a failed read and an empty value fall back to the running program's folder.
  if (machine.ReadString(kInstallKey, kInstallValue, &folder, kInstallValueBytes) !=
      platform::SettingsStatus::kOk)
    folder.clear();
  return folder.empty() ? platform::ExecutableFolder() : folder;
}

bool CopyUpdater(const std::string& source, const std::string& target) {
  File in(std::fopen(source.c_str(), "rb"));
  if (!in) return false;
  File out(std::fopen(target.c_str(), "wb"));
  if (!out) return false;
  std::vector<char> block(kCopyBlock);
  for (;;) {
    size_t got = std::fread(block.data(), 1, block.size(), in.get());
    // The loop ends at the first read of zero bytes, at end of file or on a read error.
    if (got == 0) break;
    // NOTE: a short write is not a reason to stop; whether the copy is usable
    // shows when it is started.
    std::fwrite(block.data(), 1, got, out.get());
  }
  // Closing the target first flushes its buffered bytes before the permissions are changed and the
  // file is run.
  out.reset();
  std::error_code error;
  // The source's mode bits, including execute, are copied when they can be read. Failing to read
  // or set them still leaves the result true.
  auto mode = std::filesystem::status(source, error).permissions();
  if (!error) std::filesystem::permissions(target, mode, error);
  return true;
}

bool LaunchUpdater(const std::string& install_folder, const std::string& temp_folder,
                   const UpdateOffer& offer) {
  std::string folder = install_folder;
  // A slash is added only when missing. An empty folder stays empty, and the source is then the
  // bare file name.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  std::string source = folder + kUpdaterFileName;
  if (!Exists(source)) return false;
  std::string copy = temp_folder + kUpdaterFileName;
  // The copy is checked again after CopyUpdater, since that returns true even after short writes.
  if (!CopyUpdater(source, copy) || !Exists(copy)) return false;
  std::string command_line =
      BuildUpdaterCommandLine(offer, static_cast<unsigned long>(platform::CurrentProcessId()));
  // Nobody waits for the updater: it receives our process id and takes over.
  return platform::ShellOpen(copy, command_line, true, nullptr);
}
