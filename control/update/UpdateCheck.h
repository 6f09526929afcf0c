// The update check that runs once on the worker thread when the background
// machinery starts: it fetches the service's update-config file, compares the
// offered version with the control library's own and starts the updater when
// the offer is newer.
#pragma once

#include <string>

#include "control/dispatch/IUpdateCheck.h"
#include "control/update/UpdateOffer.h"

class IUpdateNotice;

class CUpdateCheck : public IUpdateCheck {
 public:
  // The message shown when the updater cannot be started.
  static constexpr const char* kBrokenText = "自动更新系统损坏，请到沃罗相册重新下载图片批量上传工具";
  static constexpr const char* kBrokenCaption = "提示";
  // The file the update-config file is saved as, in the temporary folder.
  static constexpr const char* kConfigFileName = "vorotrovix.cfg";
  // Its path on the web host.
  static constexpr const char* kConfigPath = "/client/client_updateinfo.cfg";

  // `notice` may be null (nothing is shown) and must outlive the check.
  explicit CUpdateCheck(IUpdateNotice* notice);

  // The web host the update-config file comes from (default: the build setting).
  void SetWebHost(std::string base_url) { m_webHost = std::move(base_url); }
  // The file whose version record is the local version (default: the control library).
  void SetLocalModule(std::string path) { m_localModule = std::move(path); }

  bool RunUpdateCheck(CWorkWndInvisible& worker) override;
  // The check itself, apart from the worker window: true when the worker
  // should report that it is free (no updater was started).
  bool Run();

  // What the last check read.
  const UpdateOffer& Offer() const { return m_offer; }

 private:
  bool FetchConfig(const std::string& target);

  IUpdateNotice* m_pNotice;
  std::string m_webHost;
  std::string m_localModule;
  UpdateOffer m_offer;
};
