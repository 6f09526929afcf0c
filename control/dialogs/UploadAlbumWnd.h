// CUploadAlbumWnd: the modal window between the start-upload command and the
// upload itself. The user picks one of his albums (or creates one), types
// tags for the whole batch and presses Upload; the choice goes to the quota
// panel through the client view. The album list comes from a simple request
// task (0x1401) or from the client view's cached answer.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "common/request/HttpRequestTask.h"
#include "control/album/TagRules.h"
#include "control/dialogs/SubWndBase.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Edit.h"

class CZQButton;
class CZQRadioButton;
struct SpecialInfo;

class CUploadAlbumWnd : public CSubWndBase {
 public:
  static constexpr UINT kAlbumListId = 32008;
  static constexpr UINT kTagsId = 0xE900;
  static constexpr UINT kPublicCommand = 32009;
  static constexpr UINT kPrivateCommand = 32010;
  static constexpr UINT kNewAlbumCommand = 32011;
  static constexpr UINT kCancelCommand = 32012;
  static constexpr UINT kUploadCommand = 32013;
  static constexpr UINT kTagHelpCommand = 32021;
  static constexpr UINT kRefreshCommand = 32022;
  static constexpr DWORD kAlbumListStyle = 0x56200443;
  static constexpr int kSkinResource = 161;
  // Results of the modal run.
  static constexpr int kResultUpload = 1;
  static constexpr int kResultCancel = 2;

  static constexpr const char* kLoadingText = "正在获取专辑列表，请稍候...";
  static constexpr const char* kReadyText = "就绪";
  static constexpr const char* kNotLoggedInText = "用户尚未登录。";
  static constexpr const char* kNoAlbumText = "没有选择相册！";
  static constexpr const char* kNoPictureText = "没有选择需要上传的图片！";

  CUploadAlbumWnd(IClientViewLink* view, HWND parent);
  ~CUploadAlbumWnd() override;

  static std::string SkinLocation();

  // How tags are checked with the service (the built-in check by default;
  // tools and tests point it at another service).
  void SetTagKeywordCheck(album_rules::TagKeywordCheck check) { tag_check_ = std::move(check); }
  // What the New album command opens; by default the new-album window.
  // It is run modally and the list is requested again afterwards.
  void SetNewAlbumOpener(std::function<void(CUploadAlbumWnd&)> opener) { new_album_opener_ = std::move(opener); }

  platform::CComboBox& AlbumList() { return albums_; }
  platform::CEdit& TagField() { return tags_; }
  HWND UploadButton() const;
  HWND RefreshButton() const;
  HWND NewAlbumButton() const;
  bool IsPublicChecked() const;
  // The album of a list entry, null for none.
  const SpecialInfo* AlbumAt(int index) const;
  // Whether the album-list request is on its way.
  bool IsLoading() const { return loading_; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  int OnCreate(platform::CREATESTRUCT* create) override;
  void OnDestroy() override;
  bool OnCommand(UINT id, UINT code, HWND control) override;
  void OnConfirm() override;
  void OnDismiss() override;
  void OnClose() override;
  void OnAccept() override;

 private:
  // Posted at creation to request the list once the window exists.
  static constexpr UINT kRequestListMessage = WM_USER + 0x161;

  void CreateControls();
  void RequestAlbumList();
  // Fills the list from an album-list answer; true when it holds an album.
  bool FillList(const std::string& body);
  void EmptyList();
  void OnAnswer(LPARAM task);
  void EnableControls(bool enable);
  void NewAlbum();
  void Upload();
  void Close();

  platform::CComboBox albums_;
  platform::CEdit tags_;
  std::unique_ptr<CZQRadioButton> public_;
  std::unique_ptr<CZQRadioButton> private_;
  std::unique_ptr<CZQButton> new_album_;
  std::unique_ptr<CZQButton> refresh_;
  std::unique_ptr<CZQButton> back_;
  std::unique_ptr<CZQButton> upload_;
  platform::HFONT font_ = nullptr;
  common::CHttpRequestTask task_;
  album_rules::TagKeywordCheck tag_check_;
  std::function<void(CUploadAlbumWnd&)> new_album_opener_;
  bool loading_ = false;
};
