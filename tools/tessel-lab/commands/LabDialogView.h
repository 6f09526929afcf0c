// The client view that tessel-lab's login, album and new-album commands give
// their windows: the lab's client view (session endpoints on the lab's
// service) with the queue, quota panel and host window of the real client
// view played by prints on standard output, and the keyword checks sent to
// the lab's service instead of the built-in address.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "common/request/HttpRequestTask.h"
#include "control/dialogs/SubWndBase.h"
#include "control/protocol/AlbumAnswers.h"
#include "control/protocol/AlbumRequests.h"
#include "control/protocol/KeywordCheck.h"
#include "control/session/SessionState.h"
#include "tools/tessel-lab/LabClientView.h"

namespace tessellab {

class LabDialogView : public IClientViewLink {
 public:
  explicit LabDialogView(const std::string& service_url) : lab_(service_url), service_url_(service_url) {}

  HWND ClientViewWindow() const override { return lab_.ClientViewWindow(); }
  CSessionState& Session() override { return lab_.Session(); }
  void UpdateToolBars() override { std::puts("tool bars updated"); }
  void ClearUploadQueue() override { std::puts("upload queue emptied"); }
  void RedrawPanels() override {}
  HWND QuotaPanel() override { return nullptr; }
  HWND HostTopLevel() override { return nullptr; }
  // The lab has pictures waiting, so that Upload can go ahead.
  bool UploadQueueEmpty() override { return false; }
  void SetUploadChoice(const std::string& album_id, const std::string& album_name, const std::string& tags,
                       int is_public) override {
    std::printf("upload to album %s \"%s\" tags \"%s\" public %d\n", album_id.c_str(), album_name.c_str(),
                tags.c_str(), is_public);
  }

  // The checks of the built-in addresses, asked of the lab's service.
  album_protocol::KeywordVerdict CheckTags(std::string_view trimmed) const {
    return album_protocol::RunKeywordCheck(LabClientView::Rehost(album_protocol::TagCheckUrl(trimmed), service_url_),
                                           album_protocol::kTagCheckAgent);
  }
  album_protocol::KeywordVerdict CheckAlbumName(std::string_view name, std::string_view description) {
    return album_protocol::RunKeywordCheck(
        LabClientView::Rehost(album_protocol::AlbumNameCheckUrl(Session(), name, description), service_url_),
        album_protocol::kAlbumNameCheckAgent);
  }

  // Logs in without a window (for the windows that need a session).
  bool LogIn(const std::string& name, const std::string& password) {
    common::CHttpRequestTask task;
    const std::string url = album_protocol::LoginUrl(Session(), name, password);
    if (task.Run(url.c_str()) != 0) return false;
    album_protocol::ApplyLoginAnswer(album_protocol::ReadLoginAnswer(task.GetBody()), name, &Session());
    return Session().IsLoggedIn();
  }

 private:
  LabClientView lab_;
  std::string service_url_;
};

// Reads "--user NAME" and "--password PASS" from `args` (demo/demo by default);
// false for anything else it does not know, unless `allowed` names it.
inline bool ReadAccount(const std::vector<std::string>& args, std::string* name, std::string* password,
                        std::string_view allowed = {}) {
  *name = "demo";
  *password = "demo";
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--user" && i + 1 < args.size()) {
      *name = args[++i];
    } else if (args[i] == "--password" && i + 1 < args.size()) {
      *password = args[++i];
    } else if (allowed.empty() || args[i] != allowed) {
      return false;
    }
  }
  return true;
}

}  // namespace tessellab
