/*
 * Shows a modal list of the pictures that failed to upload, with a thumbnail and a reason on each
 * row. OnCreate creates the OK button and the list, binds them to the skin's elements and adds the
 * two columns. It then adds one row per entry of `errors_`, in order. Each row's image comes from
 * AddThumbnail, which draws the picture's thumbnail into a white square through AddSquare and adds
 * it to `images_`. The OK command ends the modal loop with kOkCommand.
 */
#include "control/progress/UploadErrorInfoWnd.h"

#include <cstdio>

#include "control/items/ImageItem.h"
#include "control/progress/UploadProgressWnd.h"
#include "control/widgets/ZQButton.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/DrawObjects.h"

namespace {

constexpr unsigned kButtonFace = 149;
constexpr const char* kOkCaption = "确定";

}  // namespace

CUploadErrorInfoWnd::CUploadErrorInfoWnd(IClientView* view, HWND parent,
                                         const std::vector<UploadError>& errors)
    : CBaseSubWnd(view, parent, SkinLocation()), errors_(errors), ok_(std::make_unique<CZQButton>()) {}

CUploadErrorInfoWnd::~CUploadErrorInfoWnd() { DestroyWindow(); }

std::string CUploadErrorInfoWnd::SkinLocation() {
  char location[64];
  std::snprintf(location, sizeof location, "%s%d|%s", "res://", kSkinResource, "XML");
  return location;
}

HWND CUploadErrorInfoWnd::OkButton() const { return ok_->m_hWnd; }

int CUploadErrorInfoWnd::OnCreate(platform::CREATESTRUCT* create) {
  const int result = CBaseSubWnd::OnCreate(create);
  if (result != 0) return result;
  using namespace platform;
  // A non-zero result from OnCreate stops the window from being created, so a control that cannot
  // be made aborts the whole window.
  if (!ok_->Create(kOkCaption, WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{}, m_hWnd, kOkCommand)) return -1;
  ok_->SetBackgroundImage(kButtonFace, "PNG");
  if (!list_.Create(kListStyle, RECT{}, m_hWnd, kListId)) return -1;
  list_.SetImageList(&images_, LVSIL_SMALL);
  BindObject(list_.m_hWnd, "UploadErrorInfo");
  BindObject(ok_->m_hWnd, "BtnOk");
  list_.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  list_.InsertColumn(0, kPictureColumn, LVCFMT_LEFT, 90);
  list_.InsertColumn(1, kReasonColumn, LVCFMT_LEFT, 350);
  // This bare square is added before any row, so it takes index 0, which AddThumbnail falls back
  // to for pictures without a thumbnail.
  AddSquare(nullptr);
  for (size_t i = 0; i < errors_.size(); ++i) {
    // Column 0 carries no text: the picture appears only as its image-list entry, and column 1
    // holds the reason.
    const int row = list_.InsertItem(static_cast<int>(i), "", AddThumbnail(*errors_[i].item));
    list_.SetItemText(row, 1, errors_[i].text);
  }
  // Tab order runs from the list to OK.
  focus_ring_ = {list_.m_hWnd, ok_->m_hWnd};
  return 0;
}

int CUploadErrorInfoWnd::AddThumbnail(CImageItem& item) {
  // The thumbnail is made only when missing; a failed attempt leaves no pixels and is caught on
  // the next line.
  if (!item.HasThumbnail()) item.MakeThumbnail();
  std::shared_ptr<const Picture> thumbnail = item.Thumbnail();
  if (!thumbnail || !thumbnail->HasPixels()) return 0;
  const int index = AddSquare(&item);
  // A failed Add returns a negative index, so the row falls back to the bare square 0.
  return index < 0 ? 0 : index;
}

int CUploadErrorInfoWnd::AddSquare(const CImageItem* item) {
  using namespace platform;
  std::uint8_t* bits = nullptr;
  int stride = 0;
  HBITMAP square = CreateBitmap32(kSquare, kSquare, &bits, &stride);
  if (square == nullptr) return -1;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP old = SelectObject(dc, square);
  // WHITENESS ignores the null source and fills every pixel with white.
  BitBlt(dc, 0, 0, kSquare, kSquare, nullptr, 0, 0, WHITENESS);
  std::shared_ptr<const Picture> thumbnail = item ? item->Thumbnail() : nullptr;
  if (thumbnail && thumbnail->HasPixels()) {
    // Thumbnails are never larger than the square; centred on it.
    const int width = thumbnail->Width() < kSquare ? thumbnail->Width() : kSquare;
    const int height = thumbnail->Height() < kSquare ? thumbnail->Height() : kSquare;
    // For example, an 83 × 41 thumbnail is drawn at (0, (83 − 41) / 2) = (0, 21).
    thumbnail->Paint(dc, (kSquare - width) / 2, (kSquare - height) / 2, width, height, nullptr, false);
  }
  // The old bitmap is put back before the DC is deleted, so the square is no longer selected when
  // it goes into the image list.
  SelectObject(dc, old);
  DeleteDC(dc);
  FlushBitmap(square);
  const int index = images_.Add(square, nullptr);
  DeleteObject(square);
  return index;
}

bool CUploadErrorInfoWnd::OnCommand(UINT id, UINT code, HWND control) {
  if (id == kOkCommand) {
    // Any other command goes to the base window.
    EndModal(kOkCommand);
    return true;
  }
  return CBaseSubWnd::OnCommand(id, code, control);
}
