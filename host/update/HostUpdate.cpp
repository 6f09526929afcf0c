/*
 * Checks a configured address for a newer build, downloads its patch into the update folder and
 * records it in the pending-update file. Init must run before OnTimer, because it loads the
 * address and sets the first due time. OnTimer starts the document request. The window forwards
 * the request's completion to OnUpdateInfoDone, which parses the document, compares versions and
 * starts the patch download. The download's end reaches OnPatchNotify, which uses the
 * serverVersion_ stored earlier to write or remove the pending file.
 */
#include "host/update/HostUpdate.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "common/request/HttpRequestTask.h"
#include "common/xml/CXmlReader.h"
#include "host/download/VHttpTask.h"
#include "platform/system/ProfileFile.h"

namespace host {
namespace {

constexpr const char* kSettingsSection = "AppSettings";
constexpr const char* kUpdateSection = "Update";
constexpr size_t kUrlBuffer = 1024;

// The string_view is copied so that strtoll gets a terminated string. Only leading digits count,
// so "12x" gives 12 and "abc" gives 0.
int64_t VersionNumber(std::string_view text) {
  return std::strtoll(std::string(text).c_str(), nullptr, 10);
}

}  // namespace

UpdateInfoRead ReadUpdateInfo(std::string_view document, UpdateOffer* offer) {
  CXmlReader xml;
  if (!xml.Parse(document) || !xml.FindNext("UpdateInfo") || !xml.Enter() || !xml.FindNext("Marlin")) {
    return UpdateInfoRead::kUnreadable;
  }
  offer->version = xml.Attribute("Version");
  // Enter descends into Marlin. When there is no Patch child, patchUrl is left unchanged.
  if (!xml.Enter() || !xml.FindNext("Patch")) return UpdateInfoRead::kVersionOnly;
  offer->patchUrl = xml.Text();
  return UpdateInfoRead::kComplete;
}

bool IsNewerVersion(std::string_view offered, std::string_view local) {
  return VersionNumber(offered) > VersionNumber(local);
}

std::string PendingUpdateFile(const std::string& app_folder) { return app_folder + "/Update/update.ini"; }

CHostUpdate::CHostUpdate(HWND window, std::string app_folder, std::string local_version)
    : window_(window), appFolder_(std::move(app_folder)), localVersion_(std::move(local_version)) {}

// Both tasks are stopped before the unique_ptrs destroy them.
CHostUpdate::~CHostUpdate() {
  if (request_) request_->Stop();
  if (download_) download_->Stop();
}

std::string CHostUpdate::UpdateFolder() const { return appFolder_ + "/Update"; }

void CHostUpdate::Init(const std::string& settings_file, int64_t now, int spread_seconds, bool force_update) {
  platform::ReadProfileString(settings_file, kSettingsSection, "UpdateInfoUrl", "", &updateInfoUrl_, kUrlBuffer);
  // A forced check sets 0, which is due at the first OnTimer with a positive time. Otherwise, for
  // example, now 1700000000 and spread 600 give 1700000600.
  nextCheck_ = force_update ? 0 : now + spread_seconds;
}

bool CHostUpdate::OnTimer(int64_t now) {
  // The comparison is strict, so the check fires only once now passes nextCheck_. An empty address
  // disables checks permanently.
  if (updateInfoUrl_.empty() || now <= nextCheck_) return false;
  // The next check is rescheduled before starting, so a failed Start still waits a full day.
  nextCheck_ = now + kCheckIntervalSeconds;
  if (!request_) request_ = std::make_unique<common::CHttpRequestTask>();
  // One task object is reused, so any earlier request is stopped before it starts again.
  request_->Stop();
  return request_->Start(updateInfoUrl_.c_str(), window_) == 0;
}

void CHostUpdate::OnUpdateInfoDone(common::CHttpRequestTask* task) {
  // Completions from another task, or arriving after no request exists, are ignored.
  if (!request_ || task != request_.get()) return;
  request_->Stop();
  // kResultOk: a 200 answer whose body was read whole.
  if (request_->GetResult() != common::CHttpRequestTask::kResultOk) return;
  UpdateOffer offer;
  UpdateInfoRead read = ReadUpdateInfo(std::string_view(request_->GetBody(), request_->GetBodyLength()), &offer);
  if (read == UpdateInfoRead::kUnreadable) return;
  // The version is kept even when no download follows, as in the version-only case.
  serverVersion_ = offer.version;
  // An equal or older version stops here. For example, "10" against local "10" downloads nothing.
  if (read != UpdateInfoRead::kComplete || !IsNewerVersion(serverVersion_, localVersion_)) return;
  std::error_code error;
  // The error_code overload means a failure to create the folder does not throw.
  std::filesystem::create_directories(std::filesystem::path(UpdateFolder()), error);
  if (!download_) download_ = std::make_unique<CVHttpTask>();
  download_->Setup(offer.patchUrl, UpdateFolder(), 0, true, false);
  download_->SetNotification(window_, kPatchNotifyMessage, true);
  download_->Start();
}

void CHostUpdate::OnPatchNotify(WPARAM w_param, LPARAM /*l_param*/) {
  // Progress notifications are ignored; only the end is handled.
  if (!download_ || w_param != CHttpDownload::kNotifyEnded) return;
  download_->Stop();
  const std::string pending = PendingUpdateFile(appFolder_);
  std::error_code error;
  if (download_->Result() != CHttpDownload::kResultOk) {
    // After a failed download the version is cleared, and any pending file from an earlier success
    // is removed.
    serverVersion_.clear();
    std::filesystem::remove(std::filesystem::path(pending), error);
    return;
  }
  // The old file is removed first, so the new one holds only these three keys.
  std::filesystem::remove(std::filesystem::path(pending), error);
  platform::WriteProfileString(pending, kUpdateSection, "Version", serverVersion_);
  platform::WriteProfileString(pending, kUpdateSection, "Patch", download_->FinalPath());
  platform::WriteProfileString(pending, kUpdateSection, "AutoUpdate", "1");
}

}  // namespace host
