// Report list views: columns with a heading, width and alignment, rows with a
// small image, one text per column and item data; full-row selection and
// grid lines. On the screen a GtkTreeView over a list store stands on the
// placeholder (images as pixbufs); without a display the rows are kept here.
// Selection changes reach the parent as WM_NOTIFY LVN_ITEMCHANGED.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/controls/ControlMessages.h"
#include "platform/controls/NativeControl.h"
#include "platform/window/WindowMessages.h"

namespace platform {

class ImageList;
// The framework's name for the drawing layer's image list.
using CImageList = ImageList;

constexpr DWORD LVS_REPORT = 0x0001;
constexpr DWORD LVS_SINGLESEL = 0x0004;
constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
constexpr DWORD LVS_EX_GRIDLINES = 0x0001;
constexpr DWORD LVS_EX_FULLROWSELECT = 0x0020;
constexpr int LVSIL_NORMAL = 0;
constexpr int LVSIL_SMALL = 1;
constexpr int LVCFMT_LEFT = 0;
constexpr int LVCFMT_RIGHT = 1;
constexpr int LVCFMT_CENTER = 2;
constexpr UINT LVIS_FOCUSED = 0x0001;
constexpr UINT LVIS_SELECTED = 0x0002;
constexpr UINT LVIF_STATE = 0x0008;
constexpr int LVNI_SELECTED = 0x0002;

// Notification codes and the header of WM_NOTIFY records.
constexpr UINT NM_CLICK = static_cast<UINT>(-2);
constexpr UINT NM_DBLCLK = static_cast<UINT>(-3);
constexpr UINT LVN_ITEMCHANGED = static_cast<UINT>(-101);

struct NMLISTVIEW {
  NMHDR hdr;
  int iItem = -1;
  int iSubItem = 0;
  UINT uNewState = 0;
  UINT uOldState = 0;
  UINT uChanged = 0;
  POINT ptAction;
  LPARAM lParam = 0;
};

// The widget that shows a list view on the screen.
class INativeList : public INativeWidget {
 public:
  // Columns, rows or images changed: show the model again.
  virtual void Rebuild() = 0;
  virtual void ShowSelection(int item) = 0;
  virtual void EnsureVisible(int item) = 0;
};

class CListCtrl : public CNativeControl {
 public:
  struct Column {
    std::string heading;
    int format = LVCFMT_LEFT;
    int width = 100;
  };
  struct Row {
    std::vector<std::string> texts;
    int image = -1;
    LPARAM data = 0;
  };

  CListCtrl();
  ~CListCtrl() override;

  void SetExtendedStyle(DWORD style) { extendedStyle_ = style; }
  DWORD GetExtendedStyle() const { return extendedStyle_; }
  // The list does not own the image list; it must outlive the list's use of it.
  ImageList* SetImageList(ImageList* images, int which);
  ImageList* GetImageList() const { return images_; }

  int InsertColumn(int index, const std::string& heading, int format = LVCFMT_LEFT, int width = -1);
  int InsertItem(int index, const std::string& text, int image = -1);
  bool SetItemText(int item, int subItem, const std::string& text);
  std::string GetItemText(int item, int subItem) const;
  bool SetItemData(int item, LPARAM data);
  LPARAM GetItemData(int item) const;
  int GetItemImage(int item) const;
  bool DeleteItem(int item);
  bool DeleteAllItems();
  int GetItemCount() const { return static_cast<int>(rows_.size()); }
  int GetColumnCount() const { return static_cast<int>(columns_.size()); }
  const Column& GetColumn(int index) const { return columns_[static_cast<size_t>(index)]; }
  // The selected row (-1 for none); single selection.
  int GetNextItem(int start, int flags) const;
  bool SetItemState(int item, UINT state, UINT mask);
  bool EnsureVisible(int item);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The widget reports a selection by the user.
  void UserSelected(int item);
  void UserActivated(int item);

 protected:
  INativeWidget* EnsureNative() override { return Native(); }
  void ReleaseNative() override { native_.reset(); }
  void PaintWithoutWidget(HDC dc, const RECT& client) override;

 private:
  void Changed();
  void Notify(UINT code, int item, UINT newState, UINT oldState);
  INativeList* Native();

  std::vector<Column> columns_;
  std::vector<Row> rows_;
  ImageList* images_ = nullptr;
  DWORD extendedStyle_ = 0;
  int selected_ = -1;
  std::unique_ptr<INativeList> native_;
};

std::unique_ptr<INativeList> CreateNativeList(CListCtrl* list);

}  // namespace platform
