// VellSplitterWnd: a plain two-pane splitter. Each pane holds a list of
// child windows of which one is shown; a bar between the panes can be
// dragged, counted from the near or the far end, and a pane can be collapsed
// so that the other one fills the window.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/draw/DrawTypes.h"
#include "platform/window/Wnd.h"
#include "skin/host/SplitterLayout.h"

namespace VELL {

// Sent to a pane window once it has been created, as views get it.
constexpr UINT WM_INITIALUPDATE = 0x0364;

class VellSplitterWnd : public platform::CWnd {
 public:
  static constexpr const char* kClassName = "VellSplitterWnd";
  // Window style bit of a horizontal bar (panes above and below).
  static constexpr DWORD kHorizontalBar = 0x10;
  // Control id of a pane's first window; later ones count on from it.
  static constexpr UINT kFirstPaneId = 59648;
  // A factory of a pane window: the object, not yet created.
  using PaneFactory = std::function<std::unique_ptr<platform::CWnd>()>;

  VellSplitterWnd();
  ~VellSplitterWnd() override;

  // Creates the splitter as a child of `parent` (`style` adds to WS_CHILD |
  // WS_VISIBLE) and one window in each pane.
  bool Create(HWND parent, DWORD style, UINT id, const PaneFactory& first, const PaneFactory& second);
  // Creates another window in `pane`, shows it and hides the pane's others;
  // null when it cannot be made.
  platform::CWnd* AddWindow(int pane, const PaneFactory& factory);
  // Shows window `index` of `pane`, hiding the others.
  void ShowPaneWindow(int pane, size_t index);
  platform::CWnd* GetPaneWindow(int pane, size_t index) const;
  size_t PaneWindowCount(int pane) const;

  void SetLineColor(platform::COLORREF colour) { line_colour_ = colour; }
  void SetBarColors(platform::COLORREF first, platform::COLORREF second);
  void SetFirstBarColor(platform::COLORREF colour) { bar_colours_[0] = colour; }
  void SetBarThickness(int thickness) { thickness_ = thickness; }
  void SetPosition(int position) { position_ = position; }
  void SetMinPaneSizes(int first, int second);
  // Counts the position from the far end (right or bottom); lays out at once.
  void SetFromFarEnd(bool far_end);
  void Set3DBar(bool three_d) { three_d_ = three_d; }
  void SetDrawLine(bool draw_line) { draw_line_ = draw_line; }
  void SetBorderWidth(int width) { border_width_ = width; }
  // Whether the object deletes itself once its window is gone; off by default.
  void SetAutoDelete(bool auto_delete) { auto_delete_ = auto_delete; }
  // Collapses pane 0 or 1 (-1: none): the other pane fills the window.
  void Collapse(int pane);

  int Position() const { return position_; }
  bool Horizontal() const;
  // The bar in client coordinates, as last laid out.
  const platform::RECT& Bar() const { return places_.bar; }
  bool Dragging() const { return dragging_; }

  // Places the bar and the pane windows again.
  void Relayout();

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  void PostNcDestroy() override;

 private:
  struct Pane {
    std::vector<std::unique_ptr<platform::CWnd>> windows;
    size_t shown = 0;
  };

  // The client area less the border.
  platform::RECT LayoutArea() const;
  bool HasBorder() const;
  bool OverBar(platform::POINT point) const;
  void OnPaint();
  void PaintBar(platform::HDC dc) const;
  void OnLButtonDown(platform::POINT point);
  void OnMouseMove(platform::POINT point);
  void OnLButtonUp();
  void ShowSizingCursor();

  Pane panes_[2];
  int position_ = 170;
  int thickness_ = 4;
  int min_sizes_[2] = {100, 100};
  platform::COLORREF bar_colours_[2] = {0xC0C0C0, 0xC0C0C0};
  int border_width_ = 1;
  platform::COLORREF line_colour_ = 0;
  bool three_d_ = false;
  bool draw_line_ = false;
  bool from_far_end_ = true;
  int collapsed_ = -1;
  bool dragging_ = false;
  long last_drag_ = 0;
  SplitterPlaces places_{};
  platform::POINT last_point_;
  bool auto_delete_ = false;
};

}  // namespace VELL
