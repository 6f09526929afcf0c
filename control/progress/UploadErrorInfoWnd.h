// CUploadErrorInfoWnd: the modal list of the pictures of a batch that could
// not be uploaded, one row per failure in the order they happened, each with
// the picture's thumbnail on an 83 × 83 white square (a bare white square
// when the picture gives none) and the reason.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "control/windows/BaseSubWnd.h"
#include "platform/controls/ListCtrl.h"
#include "platform/draw/ImageList.h"

class CZQButton;
class CImageItem;
struct UploadError;

class CUploadErrorInfoWnd : public CBaseSubWnd {
 public:
  static constexpr int kSkinResource = 219;
  static constexpr UINT kListId = 10;
  static constexpr DWORD kListStyle = 0x56B10001;
  static constexpr UINT kOkCommand = 1;
  // The side of the thumbnails' squares.
  static constexpr int kSquare = 83;
  static constexpr const char* kPictureColumn = "图片";
  static constexpr const char* kReasonColumn = "错误信息";

  // `errors` belongs to the progress window and must outlive this one.
  CUploadErrorInfoWnd(IClientView* view, HWND parent, const std::vector<UploadError>& errors);
  ~CUploadErrorInfoWnd() override;

  static std::string SkinLocation();

  platform::CListCtrl& List() { return list_; }
  const platform::ImageList& Images() const { return images_; }
  HWND OkButton() const;

 protected:
  int OnCreate(platform::CREATESTRUCT* create) override;
  bool OnCommand(UINT id, UINT code, HWND control) override;

 private:
  // The image index of a picture's row: a new square with its thumbnail, or 0.
  int AddThumbnail(CImageItem& item);
  // Adds an 83 × 83 white square with `item`'s thumbnail centred (none: bare); its index.
  int AddSquare(const CImageItem* item);

  const std::vector<UploadError>& errors_;
  std::unique_ptr<CZQButton> ok_;
  platform::CListCtrl list_;
  platform::ImageList images_{kSquare, kSquare};
};
