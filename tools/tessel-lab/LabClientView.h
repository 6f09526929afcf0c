// The client view of tessel-lab's windows: a hidden window with a session
// record whose replaceable endpoints point at the lab's album service, for
// the dialogs that need a client view to belong to.
#pragma once

#include <string>

#include "control/session/SessionState.h"
#include "control/windows/IClientView.h"
#include "platform/window/Wnd.h"

namespace tessellab {

class LabClientView : public platform::CWnd, public IClientView {
 public:
  // `service_url`: "http://host:port" of the album service.
  explicit LabClientView(const std::string& service_url);
  ~LabClientView() override;

  HWND ClientViewWindow() const override { return m_hWnd; }
  CSessionState& Session() override { return session_; }
  void UpdateToolBars() override {}

  // `url` with its scheme and host replaced by the service's.
  static std::string Rehost(const std::string& url, const std::string& service_url);

 private:
  CSessionState session_;
};

}  // namespace tessellab
