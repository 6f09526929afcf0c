// Quillon's own quiet self-update: once a day it asks the address in its
// settings file whether a newer patch exists, downloads the patch into its
// update folder in the background and records it in the pending-update file,
// which the next start-up runs.
//
// The main window owns one CHostUpdate and forwards its timer, the request
// task's completion (0x1401) and the download's notifications (0x1D34).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/window/WindowTypes.h"

namespace common {
class CHttpRequestTask;
}

namespace host {

class CVHttpTask;

// What an update-information document offers.
struct UpdateOffer {
  // The "Version" attribute of UpdateInfo/Marlin; empty when absent.
  std::string version;
  // The text of UpdateInfo/Marlin/Patch.
  std::string patchUrl;
};

enum class UpdateInfoRead { kUnreadable, kVersionOnly, kComplete };

// Reads the document: kUnreadable without UpdateInfo/Marlin, kVersionOnly
// when Marlin has no Patch child (the version is still filled in).
UpdateInfoRead ReadUpdateInfo(std::string_view document, UpdateOffer* offer);

// Both versions read as signed 64-bit decimal integers (leading digits; an
// empty or non-numeric text is 0): true when offered > local.
bool IsNewerVersion(std::string_view offered, std::string_view local);

// "<folder>/Update/update.ini": the pending-update file of an application folder.
std::string PendingUpdateFile(const std::string& app_folder);

class CHostUpdate {
 public:
  static constexpr UINT kPatchNotifyMessage = 0x1D34;
  static constexpr int64_t kCheckIntervalSeconds = 86400;
  static constexpr int kFirstCheckSpreadSeconds = 3600;

  // window: the main window that receives 0x1401 and 0x1D34.
  CHostUpdate(HWND window, std::string app_folder, std::string local_version);
  ~CHostUpdate();
  CHostUpdate(const CHostUpdate&) = delete;
  CHostUpdate& operator=(const CHostUpdate&) = delete;

  // Reads "UpdateInfoUrl" of the settings file (data folder + "/AppSettings.ini")
  // and schedules the first check: `now` + spread_seconds (0–3599, chosen at
  // random by the caller), or at once when force_update is set.
  void Init(const std::string& settings_file, int64_t now, int spread_seconds, bool force_update);
  // The 5-second timer: starts the request when one is due; true when started.
  bool OnTimer(int64_t now);
  // 0x1401: the update-information request ended.
  void OnUpdateInfoDone(common::CHttpRequestTask* task);
  // 0x1D34: progress (wParam 2) or the end of the patch download (wParam 3).
  void OnPatchNotify(WPARAM w_param, LPARAM l_param);

  const std::string& ServerVersion() const { return serverVersion_; }
  const std::string& UpdateInfoUrl() const { return updateInfoUrl_; }
  int64_t NextCheckTime() const { return nextCheck_; }
  std::string UpdateFolder() const;
  CVHttpTask* PatchDownload() const { return download_.get(); }

 private:
  HWND window_;
  std::string appFolder_;
  std::string localVersion_;
  std::string updateInfoUrl_;
  std::string serverVersion_;
  int64_t nextCheck_ = 0;
  std::unique_ptr<common::CHttpRequestTask> request_;
  std::unique_ptr<CVHttpTask> download_;
};

}  // namespace host
