/*
 * Gives tessel-lab a hidden 1×1 popup window with a session whose replaceable endpoints point at
 * the lab's service. The constructor loads the session configuration first, then passes each
 * configured endpoint through Rehost, which keeps its path and swaps the scheme and host. The
 * destructor destroys the window.
 */
#include "tools/tessel-lab/LabClientView.h"

namespace tessellab {

LabClientView::LabClientView(const std::string& service_url) {
  CreateEx(0, RegisterWndClass(0), "tessel-lab view", WS_POPUP, platform::RECT{0, 0, 1, 1}, nullptr, 0);
  // The configuration must be loaded before the endpoints are read, or Rehost would get unset
  // values.
  session_.InitConfig();
  using Slot = CSessionState::EndpointSlot;
  session_.SetLoginEndpoint(Rehost(session_.Endpoint(Slot::kLogin), service_url));
  session_.SetUploadEndpoint(Rehost(session_.Endpoint(Slot::kUpload), service_url));
  session_.SetQuotaEndpoint(Rehost(session_.Endpoint(Slot::kQuota), service_url));
  session_.SetAlbumListEndpoint(Rehost(session_.Endpoint(Slot::kAlbumList), service_url));
  session_.SetAlbumInfoEndpoint(Rehost(session_.Endpoint(Slot::kAlbumInfo), service_url));
  session_.SetAlbumCreateEndpoint(Rehost(session_.Endpoint(Slot::kAlbumCreate), service_url));
  // NOTE: the registration slot and the fixed addresses (keyword checks,
  // pages) cannot be replaced, as a web page cannot replace them either.
}

LabClientView::~LabClientView() { DestroyWindow(); }

std::string LabClientView::Rehost(const std::string& url, const std::string& service_url) {
  // Trailing slashes are dropped so the kept path, which starts with '/', is not doubled. An empty
  // base, or a url without "://", returns the url unchanged.
  std::string base = service_url;
  while (!base.empty() && base.back() == '/') base.pop_back();
  const size_t scheme = url.find("://");
  if (base.empty() || scheme == std::string::npos) return url;
  const size_t path = url.find('/', scheme + 3);
  return base + (path == std::string::npos ? std::string() : url.substr(path));
}

}  // namespace tessellab
