/*
 * Runs the update check. The update-config file is downloaded into the temporary folder, the first
 * section's offer is read, and its version is compared with the version record of the local
 * module. When the offer is newer, LaunchUpdater starts the updater, and a failed start is shown
 * through the notice if there is one. Every early exit returns true, meaning no updater was
 * started. Once an update is due, the result is false whether or not the start worked. m_offer is
 * reset on each run and holds what that run read.
 */
#include "control/update/UpdateCheck.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "BuildConfig.h"
#include "common/request/HttpRequestTask.h"
#include "common/text/Version.h"
#include "control/update/IUpdateNotice.h"
#include "control/update/UpdaterLaunch.h"
#include "platform/system/Library.h"
#include "platform/system/SpecialFolders.h"

namespace {

constexpr int kHttpOk = 200;

// Any address inside the control library finds its file.
std::string ControlLibraryPath() {
  // The static's address lies in this library's image, so PathOfAddress finds the file holding
  // this code.
  static const int kAnchor = 0;
  return platform::Library::PathOfAddress(&kAnchor);
}

bool WriteWholeFile(const std::string& path, const char* bytes, size_t length) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return false;
  bool written = std::fwrite(bytes, 1, length, file.get()) == length;
  // fclose's result counts too: a full write whose close fails still returns false.
  return std::fclose(file.release()) == 0 && written;
}

}  // namespace

CUpdateCheck::CUpdateCheck(IUpdateNotice* notice)
    : m_pNotice(notice), m_webHost(buildconfig::kWebHost), m_localModule(ControlLibraryPath()) {}

bool CUpdateCheck::RunUpdateCheck(CWorkWndInvisible&) { return Run(); }

bool CUpdateCheck::Run() {
  m_offer = UpdateOffer{};
  std::string temp = platform::TempFolder();
  if (temp.empty()) return true;
  std::string target = temp + kConfigFileName;
  if (!FetchConfig(target)) return true;
  m_offer = ReadUpdateOffer(target);
  if (m_offer.version.empty()) return true;
  std::string local = common::FileVersionText(m_localModule);
  if (local.empty()) return true;
  // CompareVersions at or below zero means the offer is the same or older. For example,
  // "2.1.0.7120" against a local "2.1.0.7120" gives no update.
  if (common::CompareVersions(m_offer.version, local) <= 0) return true;
  if (!LaunchUpdater(UpdaterInstallFolder(), temp, m_offer) && m_pNotice)
    m_pNotice->ShowError(kBrokenText, kBrokenCaption);
  // Either way the worker stays silent: once an update is due, queued
  // background work of this instance no longer runs.
  return false;
}

bool CUpdateCheck::FetchConfig(const std::string& target) {
  common::CHttpRequestTask request;
  std::string url = m_webHost + kConfigPath;
  if (request.Run(url.c_str()) != 0 || request.GetHeaders().StatusCode() != kHttpOk) return false;
  if (!WriteWholeFile(target, request.GetBody(), request.GetBodyLength())) return false;
  std::error_code error;
  // Success also requires the saved target to be a regular file.
  return std::filesystem::is_regular_file(target, error);
}
