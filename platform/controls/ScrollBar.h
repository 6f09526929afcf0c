// A vertical or horizontal scroll bar drawn in the light look: a track and a
// thumb sized by the page. A click on the track pages, dragging the thumb
// tracks, the wheel moves by lines, the arrow keys by lines. The owner hears
// WM_VSCROLL / WM_HSCROLL with SB_* codes and sets the position itself, as
// with the platform's scroll bars.
#pragma once

#include "platform/controls/ControlMessages.h"
#include "platform/window/Wnd.h"

namespace platform {

constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr DWORD SBS_HORZ = 0x0000;
constexpr DWORD SBS_VERT = 0x0001;
constexpr int SB_LINEUP = 0;
constexpr int SB_LINEDOWN = 1;
constexpr int SB_PAGEUP = 2;
constexpr int SB_PAGEDOWN = 3;
constexpr int SB_THUMBPOSITION = 4;
constexpr int SB_THUMBTRACK = 5;
constexpr int SB_TOP = 6;
constexpr int SB_BOTTOM = 7;
constexpr int SB_ENDSCROLL = 8;
constexpr UINT SIF_RANGE = 0x1;
constexpr UINT SIF_PAGE = 0x2;
constexpr UINT SIF_POS = 0x4;
constexpr UINT SIF_TRACKPOS = 0x10;
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

struct SCROLLINFO {
  UINT fMask = 0;
  int nMin = 0;
  int nMax = 0;
  UINT nPage = 0;
  int nPos = 0;
  int nTrackPos = 0;
};

class CScrollBar : public CWnd {
 public:
  CScrollBar() = default;
  ~CScrollBar() override;

  bool Create(DWORD style, const RECT& rect, HWND parent, UINT id);
  // Sets what the mask names; the position is kept within min … max − page + 1.
  void SetScrollInfo(const SCROLLINFO& info, bool redraw = true);
  SCROLLINFO GetScrollInfo() const;
  int GetScrollPos() const { return pos_; }
  int SetScrollPos(int pos, bool redraw = true);
  // The thumb's rectangle in client coordinates (empty when nothing scrolls).
  RECT ThumbRect() const;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool Vertical() const;
  int Length() const;
  int MaxPos() const;
  void Notify(int code, int pos);
  int PosAt(int offset) const;

  int min_ = 0, max_ = 100, pos_ = 0, trackPos_ = 0;
  UINT page_ = 10;
  bool dragging_ = false;
  int dragGrip_ = 0;
  bool hot_ = false;
};

}  // namespace platform
