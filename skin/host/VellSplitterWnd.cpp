/*
 * Implements a two-pane splitter child window. Each pane holds a list of windows made by factories
 * and shows one of them. Relayout asks LayoutSplitter for the bar and pane rectangles within the
 * client area less the border, and moves every window of each pane there; when one pane is
 * collapsed, the other pane gets the whole area. Dragging the bar captures the mouse and shifts
 * position_ by the pointer's movement along the axis, within the minimum pane sizes, with a
 * relayout at each move. Painting covers only the bar and the border.
 */
#include "skin/host/VellSplitterWnd.h"

#include "platform/draw/DrawObjects.h"
#include "platform/draw/Shapes.h"
#include "platform/window/Cursor.h"
#include "platform/window/Painting.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"
#include "platform/window/WindowState.h"

namespace VELL {
namespace {

// Top-left and bottom-right edge colours of the 3D bar style.
constexpr platform::COLORREF kLight3D = 0xDCDCDC;
constexpr platform::COLORREF kDark3D = 0x5C5C5C;

bool RegisterSplitterClass() {
  platform::WNDCLASS existing;
  if (platform::GetClassInfo(VellSplitterWnd::kClassName, &existing)) return true;
  platform::WNDCLASS splitter_class;
  splitter_class.style = CS_DBLCLKS;
  splitter_class.lpfnWndProc = &platform::FrameworkWndProc;
  splitter_class.lpszClassName = VellSplitterWnd::kClassName;
  return platform::RegisterClass(splitter_class) || platform::GetClassInfo(VellSplitterWnd::kClassName, &existing);
}

// Half-open test: points on the right and bottom edges are outside, as RECT extents are counted.
bool Contains(const platform::RECT& rect, platform::POINT point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

}  // namespace

VellSplitterWnd::VellSplitterWnd() = default;

// The pane windows are children of this window, so the system destroys them with it before their
// CWnd objects are freed.
VellSplitterWnd::~VellSplitterWnd() {
  DestroyWindow();
  for (Pane& pane : panes_) pane.windows.clear();
}

bool VellSplitterWnd::Create(HWND parent, DWORD style, UINT id, const PaneFactory& first,
                             const PaneFactory& second) {
  if (!RegisterSplitterClass()) return false;
  if (!CreateEx(0, kClassName, "", WS_CHILD | WS_VISIBLE | style, platform::RECT{}, parent, id)) return false;
  // Both panes must get a window; when the second fails, the first stays added and the splitter
  // stays created.
  return AddWindow(0, first) != nullptr && AddWindow(1, second) != nullptr;
}

platform::CWnd* VellSplitterWnd::AddWindow(int pane, const PaneFactory& factory) {
  if (pane < 0 || pane > 1 || !factory || !IsWindow()) return nullptr;
  std::unique_ptr<platform::CWnd> window = factory();
  if (window == nullptr) return nullptr;
  Pane& target = panes_[pane];
  // IDs count from kFirstPaneId within each pane, so the first window of pane 0 and the first of
  // pane 1 both get kFirstPaneId.
  const UINT id = kFirstPaneId + static_cast<UINT>(target.windows.size());
  if (!window->CreateEx(0, platform::CWnd::RegisterWndClass(CS_DBLCLKS), "", WS_CHILD | WS_VISIBLE,
                        platform::RECT{}, m_hWnd, id))
    return nullptr;
  platform::CWnd* added = window.get();
  target.windows.push_back(std::move(window));
  // The newest window becomes the shown one, and WM_INITIALUPDATE is sent only after it has been
  // placed.
  ShowPaneWindow(pane, target.windows.size() - 1);
  added->SendMessage(WM_INITIALUPDATE);
  return added;
}

void VellSplitterWnd::ShowPaneWindow(int pane, size_t index) {
  if (pane < 0 || pane > 1 || index >= panes_[pane].windows.size()) return;
  Pane& target = panes_[pane];
  // Every window of the pane except the chosen one is hidden; Relayout still places the hidden
  // ones.
  target.shown = index;
  for (size_t i = 0; i < target.windows.size(); ++i)
    platform::ShowWindow(target.windows[i]->m_hWnd, i == index ? SW_SHOW : SW_HIDE);
  Relayout();
}

platform::CWnd* VellSplitterWnd::GetPaneWindow(int pane, size_t index) const {
  if (pane < 0 || pane > 1 || index >= panes_[pane].windows.size()) return nullptr;
  return panes_[pane].windows[index].get();
}

size_t VellSplitterWnd::PaneWindowCount(int pane) const {
  return pane < 0 || pane > 1 ? 0 : panes_[pane].windows.size();
}

void VellSplitterWnd::PostNcDestroy() {
  if (auto_delete_) delete this;
}

void VellSplitterWnd::SetBarColors(platform::COLORREF first, platform::COLORREF second) {
  bar_colours_[0] = first;
  bar_colours_[1] = second;
}

void VellSplitterWnd::SetMinPaneSizes(int first, int second) {
  min_sizes_[0] = first;
  min_sizes_[1] = second;
}

void VellSplitterWnd::SetFromFarEnd(bool far_end) {
  from_far_end_ = far_end;
  Relayout();
}

// Any value other than 0 or 1 sets collapsed_ to -1, which shows both panes again.
void VellSplitterWnd::Collapse(int pane) {
  collapsed_ = pane == 0 || pane == 1 ? pane : -1;
  Relayout();
}

bool VellSplitterWnd::Horizontal() const {
  return (static_cast<DWORD>(platform::GetWindowLong(m_hWnd, GWL_STYLE)) & kHorizontalBar) != 0;
}

bool VellSplitterWnd::HasBorder() const {
  return (static_cast<DWORD>(platform::GetWindowLong(m_hWnd, GWL_STYLE)) & WS_BORDER) != 0;
}

// Example: a client area of (0,0)-(200,100) with border_width_ 2 gives (2,2)-(198,98).
platform::RECT VellSplitterWnd::LayoutArea() const {
  platform::RECT area;
  platform::GetClientRect(m_hWnd, &area);
  // NOTE: windows here have no frame of their own, so the border is kept
  // inside the client area and the panes are laid out within it.
  if (HasBorder()) {
    area.left += border_width_;
    area.top += border_width_;
    area.right -= border_width_;
    area.bottom -= border_width_;
  }
  return area;
}

// places_ is recomputed even while a pane is collapsed, but OverBar and OnPaint ignore the bar
// then. Only the bar is invalidated, because the pane windows repaint themselves when they are
// moved.
void VellSplitterWnd::Relayout() {
  if (!IsWindow()) return;
  const platform::RECT area = LayoutArea();
  places_ = LayoutSplitter(area, Horizontal(), thickness_, position_, from_far_end_);
  for (int pane = 0; pane < 2; ++pane) {
    if (pane == collapsed_) continue;
    const platform::RECT& place = collapsed_ == -1 ? places_.panes[pane] : area;
    for (const auto& window : panes_[pane].windows)
      platform::SetWindowPos(window->m_hWnd, nullptr, place.left, place.top, place.right - place.left,
                             place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  platform::InvalidateRect(m_hWnd, &places_.bar, false);
}

bool VellSplitterWnd::OverBar(platform::POINT point) const {
  return collapsed_ == -1 && Contains(places_.bar, point);
}

// Example: a vertical bar from 100 to 106 is split into 100–103 and 103–106, one colour each. One
// of three styles is then drawn over it: 3D edges, a one-pixel line (across the middle of a
// horizontal bar, at the right edge of a vertical one), or a line_colour_ fill that covers both
// halves.
void VellSplitterWnd::PaintBar(platform::HDC dc) const {
  const platform::RECT& bar = places_.bar;
  if (bar.right <= bar.left || bar.bottom <= bar.top) return;
  platform::RECT first = bar, second = bar;
  if (Horizontal()) {
    first.bottom = second.top = bar.top + (bar.bottom - bar.top) / 2;
  } else {
    first.right = second.left = bar.left + (bar.right - bar.left) / 2;
  }
  platform::FillSolidRect(dc, first, bar_colours_[0]);
  platform::FillSolidRect(dc, second, bar_colours_[1]);
  if (three_d_) {
    platform::Draw3dRect(dc, bar, kLight3D, kDark3D);
  } else if (draw_line_) {
    platform::RECT line = bar;
    if (Horizontal()) {
      line.top = bar.top + (bar.bottom - bar.top) / 2;
      line.bottom = line.top + 1;
    } else {
      line.left = bar.right - 1;
    }
    platform::FillSolidRect(dc, line, line_colour_);
  } else {
    platform::FillSolidRect(dc, bar, line_colour_);
  }
}

// The border is drawn in bar_colours_[0] over the strip that LayoutArea leaves free around the
// panes.
void VellSplitterWnd::OnPaint() {
  platform::PAINTSTRUCT paint;
  platform::HDC dc = platform::BeginPaint(m_hWnd, &paint);
  if (dc != nullptr) {
    if (collapsed_ == -1) PaintBar(dc);
    if (HasBorder() && border_width_ > 0) {
      platform::RECT client;
      platform::GetClientRect(m_hWnd, &client);
      const LONG b = border_width_;
      platform::FillSolidRect(dc, platform::RECT{client.left, client.top, client.right, client.top + b},
                              bar_colours_[0]);
      platform::FillSolidRect(dc, platform::RECT{client.left, client.bottom - b, client.right, client.bottom},
                              bar_colours_[0]);
      platform::FillSolidRect(dc, platform::RECT{client.left, client.top, client.left + b, client.bottom},
                              bar_colours_[0]);
      platform::FillSolidRect(dc, platform::RECT{client.right - b, client.top, client.right, client.bottom},
                              bar_colours_[0]);
    }
  }
  platform::EndPaint(m_hWnd, &paint);
}

void VellSplitterWnd::ShowSizingCursor() {
  platform::SetCursor(platform::LoadCursor(nullptr, Horizontal() ? IDC_SIZENS : IDC_SIZEWE));
}

// The drag start is stored as a single coordinate along the bar's axis; each later move is
// measured from it.
void VellSplitterWnd::OnLButtonDown(platform::POINT point) {
  if (!OverBar(point)) return;
  platform::SetCapture(m_hWnd);
  dragging_ = true;
  last_drag_ = AlongAxis(Horizontal(), point.x, point.y);
  ShowSizingCursor();
}

void VellSplitterWnd::OnMouseMove(platform::POINT point) {
  if (!dragging_) {
    if (OverBar(point)) ShowSizingCursor();
    return;
  }
  const bool horizontal = Horizontal();
  const platform::RECT area = LayoutArea();
  const long at = AlongAxis(horizontal, point.x, point.y);
  // Example: with an area from 0 to 300 and minimum sizes 50 and 40, the pointer is followed only
  // between 50 and 260. Moves outside that range are ignored and last_drag_ keeps its value, so
  // the next accepted move shifts the bar by the whole distance from there.
  const long low = (horizontal ? area.top : area.left) + min_sizes_[0];
  const long high = (horizontal ? area.bottom : area.right) - min_sizes_[1];
  if (at < low || at > high) return;
  const long moved = at - last_drag_;
  // Counted from the far end, moving the pointer right or down makes position_ smaller: a 5-pixel
  // move to the right reduces it by 5.
  position_ += static_cast<int>(from_far_end_ ? -moved : moved);
  last_drag_ = at;
  Relayout();
  // Repaints at once so the bar keeps up with the pointer during the drag.
  platform::UpdateWindow(m_hWnd);
}

void VellSplitterWnd::OnLButtonUp() {
  if (!dragging_) return;
  dragging_ = false;
  if (platform::GetCapture() == m_hWnd) platform::ReleaseCapture();
  platform::SetCursor(platform::LoadCursor(nullptr, IDC_ARROW));
  Relayout();
}

LRESULT VellSplitterWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Only mouse messages give this point a meaning; the other messages ignore it.
  const platform::POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_SIZE:
      Relayout();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_LBUTTONDOWN:
      last_point_ = point;
      OnLButtonDown(point);
      return 0;
    case WM_MOUSEMOVE:
      last_point_ = point;
      OnMouseMove(point);
      return 0;
    case WM_LBUTTONUP:
      OnLButtonUp();
      return 0;
    case WM_CAPTURECHANGED:
      // Losing the capture to someone else ends the drag where it stands.
      if (dragging_ && reinterpret_cast<HWND>(lParam) != m_hWnd) dragging_ = false;
      return 0;
    case WM_SETCURSOR:
      // The drag is checked as well, so the sizing cursor stays while the pointer runs ahead of
      // the bar.
      if (reinterpret_cast<HWND>(wParam) == m_hWnd && (dragging_ || OverBar(last_point_))) {
        ShowSizingCursor();
        return 1;
      }
      break;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

}  // namespace VELL
