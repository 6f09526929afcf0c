/*
 * Implements HostWindow. Creation loads the skin document and finds its Window element. After that
 * the window procedure answers hit tests, size limits, cursors and tooltips from the element tree
 * and the HostFrame rules, repaints the tree through an off-screen bitmap, and hands mouse
 * messages to the event router. Relayout gives the tree the change in size measured against
 * last_rect_, then reshapes the window and moves the bound Object windows. A routing-depth counter
 * holds back deleting the document and the object until the outermost RouteMouse call has
 * returned.
 */
#include "skin/host/HostWindow.h"

#include <functional>

#include "platform/draw/Bitmap.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/DrawObjects.h"
#include "platform/draw/Region.h"
#include "platform/window/Cursor.h"
#include "platform/window/Painting.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"
#include "platform/window/WindowState.h"
#include "skin/Drawable.h"
#include "skin/elements/VellElement.h"
#include "skin/elements/ObjectElement.h"
#include "skin/elements/WindowElement.h"
#include "skin/host/HostFrame.h"
#include "skin/host/HostRender.h"

namespace VELL {
namespace {

// The rectangle and title CreateEx is given; the skin's Window element decides the real size once
// the document has loaded in OnCreate.
constexpr platform::RECT kDefaultRect{0, 0, 400, 300};
constexpr const char* kDefaultTitle = "DefaultWindow";

// An existing registration counts as success, so any number of host windows share one class.
bool RegisterHostClass() {
  platform::WNDCLASS existing;
  if (platform::GetClassInfo(HostWindow::kClassName, &existing)) return true;
  platform::WNDCLASS host_class;
  // CS_DBLCLKS is what makes the system send WM_LBUTTONDBLCLK, which RouteMouse hands to the
  // router's DoubleClick; the redraw styles repaint the whole client on every resize.
  host_class.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS | CS_OWNDC;
  host_class.lpfnWndProc = &platform::FrameworkWndProc;
  host_class.lpszClassName = HostWindow::kClassName;
  // NOTE: another thread may have registered it in between; the class is there either way.
  return platform::RegisterClass(host_class) || platform::GetClassInfo(HostWindow::kClassName, &existing);
}

// The signed macros keep negative coordinates negative: a point left of the client area or on a
// monitor left of the primary one would become a large positive number with a plain LOWORD.
platform::POINT PointOf(LPARAM lParam) { return platform::POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

platform::RECT ToRECT(const Rect& rect) { return platform::RECT{rect.left, rect.top, rect.right, rect.bottom}; }

// Whether `wanted` is still an element of the tree below `element`.
bool Contains(const Element* element, const Element* wanted) {
  // Only tree nodes are dereferenced; `wanted` is only compared, so a pointer to a freed element
  // can be checked without being touched.
  if (element == wanted) return true;
  for (const auto& child : element->Children())
    if (Contains(child.get(), wanted)) return true;
  return false;
}

// The style is read each time, so a window restyled after creation is judged by its current style.
bool IsChildWindow(HWND hwnd) {
  return (static_cast<DWORD>(platform::GetWindowLong(hwnd, GWL_STYLE)) & WS_CHILD) != 0;
}

}  // namespace

// router_ keeps this object as its event host; location_ may be replaced later by Create.
HostWindow::HostWindow(std::string location) : location_(std::move(location)), router_(*this) {}

HostWindow::~HostWindow() {
  // NOTE: destroyed here, while OnDestroy is still this class's.
  DestroyWindow();
  // Both calls accept members that are already empty, so running them after OnDestroy released
  // everything, or for a window never created, only resets nulls.
  DeleteDocument();
  ReleaseOffscreen();
}

// location_ is stored before CreateEx because OnCreate, which runs inside CreateEx, loads the skin
// from it. The clip styles keep the tree's painting off bound child controls and sibling windows.
bool HostWindow::Create(const std::string& location, DWORD exStyle, DWORD style, HWND parent) {
  if (!RegisterHostClass()) return false;
  location_ = location;
  style |= WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  return CreateEx(exStyle, kClassName, kDefaultTitle, style, kDefaultRect, parent, 0);
}

// Returning -1 makes CreateEx fail, and load_error_ says why. Every failure path drops the
// document, so GetDocument stays null after a refused creation.
int HostWindow::OnCreate(platform::CREATESTRUCT* create) {
  load_error_.clear();
  if (CWnd::OnCreate(create) == -1) return -1;
  if (location_.empty()) {
    load_error_ = "No skin location";
    return -1;
  }
  document_ = std::make_unique<Document>(this);
  if (!document_->Load(location_)) {
    load_error_ = document_->LastError().empty() ? "The skin could not be loaded" : document_->LastError();
    document_.reset();
    return -1;
  }
  // dynamic_cast gives null both when no element has the tag and when the element found is not a
  // WindowElement; both cases are refused.
  window_element_ = dynamic_cast<WindowElement*>(document_->FindByTag("Window"));
  if (window_element_ == nullptr) {
    load_error_ = "The skin has no Window element";
    document_.reset();
    return -1;
  }
  // Baseline for Relayout's differences: the first WM_SIZE is compared against the loaded size,
  // not against zero.
  last_rect_ = ToRECT(window_element_->GetRect());
  // NOTE: loading sized the window before this object knew its element, so
  // the shape for that size is given here: a transparent skin's at once, a
  // framed one's from its corners (else it would wait for the first resize).
  if (!IsChildWindow(m_hWnd) && window_element_->Background() != nullptr) {
    window_element_->UpdateShape(last_rect_.right - last_rect_.left, last_rect_.bottom - last_rect_.top);
    ApplyShape();
  }
  // The router and tooltip are wired only after the document has proved valid; the callback sends
  // the tooltip's hit tests to FindTool.
  router_.SetWindow(window_element_);
  tooltip_.Create(m_hWnd, [this](platform::POINT point, platform::ToolInfo* tool) { return FindTool(point, tool); });
  return 0;
}

// A routed event that destroys the window leaves the tree still in use further up the stack, so
// only a flag is set and RouteMouse deletes the document after the outermost call. The bitmap is
// released at once in both cases.
void HostWindow::OnDestroy() {
  if (routing_depth_ > 0) {
    delete_document_after_routing_ = true;
  } else {
    DeleteDocument();
  }
  ReleaseOffscreen();
}

// Without auto-delete the object's owner deletes it. With auto-delete, deletion is deferred to
// RouteMouse in the same way as the document's.
void HostWindow::PostNcDestroy() {
  if (!auto_delete_) return;
  // NOTE: the router is still on the stack while an event is routed.
  if (routing_depth_ > 0) {
    delete_self_after_routing_ = true;
  } else {
    delete this;
  }
}

// The router is reset and the raw pointers into the tree are cleared before the document that owns
// those elements is freed, so no member points into a freed tree.
void HostWindow::DeleteDocument() {
  router_.Reset();
  window_element_ = nullptr;
  tool_element_ = nullptr;
  document_.reset();
  delete_document_after_routing_ = false;
}

// WM_SETCURSOR outside the client area, or with no element under the pointer, falls through to
// CWnd::WindowProc, so the sizing cursors at the skin's edges come from the default handling of
// SkinHitTest's codes.
LRESULT HostWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCHITTEST:
      return OnNcHitTest(lParam);
    case WM_GETMINMAXINFO:
      OnGetMinMaxInfo(reinterpret_cast<platform::MINMAXINFO*>(lParam));
      return 0;
    case WM_SIZE:
      // A minimize does not relayout, so the tree keeps its last layout until a later size change.
      if (wParam != SIZE_MINIMIZED) Relayout();
      return 0;
    case WM_ERASEBKGND:
      // Painting covers every pixel.
      return 1;
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_SETCURSOR:
      // The low word of lParam is the hit-test code; a true answer means an element's cursor is
      // already set.
      if (OnSetCursor(reinterpret_cast<HWND>(wParam), LOWORD(static_cast<WPARAM>(lParam)))) return 1;
      // Over a child window the child chooses its own cursor.
      if (reinterpret_cast<HWND>(wParam) != m_hWnd) return 0;
      break;
    case WM_NOTIFY:
      return OnNotify(lParam);
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSELEAVE:
    case WM_MOUSEHOVER:
      // The tooltip needs the raw mouse messages to decide when to show and hide. It gets them
      // before routing, because routing may delete this object.
      if (tooltip_.IsWindow()) tooltip_.RelayEvent(platform::MSG{m_hWnd, message, wParam, lParam});
      RouteMouse(message, wParam, lParam);
      return 0;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// WM_NCHITTEST carries screen coordinates, so it is compared with the window rectangle. Before a
// skin has loaded, the whole window counts as client area.
LRESULT HostWindow::OnNcHitTest(LPARAM lParam) {
  if (window_element_ == nullptr) return HTCLIENT;
  platform::RECT rect;
  platform::GetWindowRect(m_hWnd, &rect);
  return SkinHitTest(rect, PointOf(lParam), window_element_->Resizable(), IsChildWindow(m_hWnd));
}

// The system can send this before OnCreate has found the window element; the limits are then left
// as the system proposed.
void HostWindow::OnGetMinMaxInfo(platform::MINMAXINFO* limits) {
  if (window_element_ == nullptr || limits == nullptr) return;
  ApplySkinSizeLimits(window_element_->MinWidth(), window_element_->MinHeight(), window_element_->MaxWidth(),
                      window_element_->MaxHeight(), limits);
}

// Example: last_rect_ is 400×300 and the element's rectangle is now 420×290, so Resize(20, -10) is
// called and 420×290 becomes the new baseline.
void HostWindow::Relayout() {
  if (window_element_ == nullptr) return;
  const platform::RECT now = ToRECT(window_element_->GetRect());
  const int dW = (now.right - now.left) - (last_rect_.right - last_rect_.left);
  const int dH = (now.bottom - now.top) - (last_rect_.bottom - last_rect_.top);
  window_element_->Resize(dW, dH);
  ApplyShape();
  // Only direct children tagged Object are moved; Object elements deeper in the tree keep the
  // place BindObject gave their windows.
  for (const auto& child : window_element_->Children()) {
    if (child->Tag() != "Object") continue;
    auto* object = dynamic_cast<ObjectElement*>(child.get());
    if (object == nullptr || object->ObjectWindow() == nullptr) continue;
    // AbsoluteRect is read after Resize, so each control lands on its placeholder's new place.
    const Rect place = object->AbsoluteRect();
    platform::MoveWindow(object->ObjectWindow(), place.left, place.top, place.Width(), place.Height(), true);
  }
  last_rect_ = now;
  // No erase is asked for: WM_ERASEBKGND is ignored and the paint covers every pixel.
  platform::InvalidateRect(m_hWnd, nullptr, false);
}

void HostWindow::ApplyShape() {
  if (IsChildWindow(m_hWnd) || window_element_->Background() == nullptr) return;
  platform::HRGN region = window_element_->Region();
  if (region == nullptr) return;
  // The display takes the copy; the element keeps its own region.
  platform::HRGN copy = platform::CreateRectRgn(0, 0, 0, 0);
  platform::CombineRgn(copy, region, nullptr, platform::RGN_COPY);
  // SetWindowRgn takes ownership of the region only when it succeeds; when it fails, the copy is
  // freed here.
  if (!platform::SetWindowRgn(m_hWnd, copy, true)) platform::DeleteObject(copy);
}

// Answers true whenever the ID exists, even when the element is not an Object and nothing is
// bound. A null window is still passed to BindWindow but is not moved.
bool HostWindow::BindObject(HWND window, const std::string& id) {
  if (document_ == nullptr) return false;
  Element* element = document_->FindById(id);
  if (element == nullptr) return false;
  if (auto* object = dynamic_cast<ObjectElement*>(element)) {
    object->BindWindow(window);
    const Rect place = object->AbsoluteRect();
    if (window != nullptr)
      platform::MoveWindow(window, place.left, place.top, place.Width(), place.Height(), true);
  }
  return true;
}

// The DC and bitmap are reused while the client size stays the same; any change of size frees both
// and makes them again.
bool HostWindow::PrepareOffscreen(int width, int height) {
  if (offscreen_dc_ != nullptr && width == offscreen_width_ && height == offscreen_height_) return true;
  ReleaseOffscreen();
  offscreen_dc_ = platform::CreateCompatibleDC(nullptr);
  offscreen_bitmap_ = platform::CreateCompatibleBitmap(offscreen_dc_, width, height);
  // When either step fails, everything made so far is released, which leaves all members null and
  // the size 0×0.
  if (offscreen_dc_ == nullptr || offscreen_bitmap_ == nullptr) {
    ReleaseOffscreen();
    return false;
  }
  // The bitmap that was selected before is kept, so ReleaseOffscreen can select it back before
  // DeleteDC; a bitmap still selected into a DC cannot be deleted.
  offscreen_old_ = platform::SelectObject(offscreen_dc_, offscreen_bitmap_);
  offscreen_width_ = width;
  offscreen_height_ = height;
  return true;
}

void HostWindow::ReleaseOffscreen() {
  if (offscreen_dc_ != nullptr) {
    platform::SelectObject(offscreen_dc_, offscreen_old_);
    platform::DeleteDC(offscreen_dc_);
  }
  if (offscreen_bitmap_ != nullptr) platform::DeleteObject(offscreen_bitmap_);
  offscreen_dc_ = nullptr;
  offscreen_bitmap_ = nullptr;
  offscreen_old_ = nullptr;
  offscreen_width_ = offscreen_height_ = 0;
}

// BeginPaint and EndPaint stay paired even when nothing is drawn, which validates the region so
// that WM_PAINT is not sent again. The tree and the hook draw off-screen, and one BitBlt puts the
// result on the screen.
void HostWindow::OnPaint() {
  platform::PAINTSTRUCT paint;
  platform::HDC dc = platform::BeginPaint(m_hWnd, &paint);
  platform::RECT client;
  platform::GetClientRect(m_hWnd, &client);
  const int width = client.right - client.left, height = client.bottom - client.top;
  if (dc != nullptr && window_element_ != nullptr && width > 0 && height > 0 && PrepareOffscreen(width, height)) {
    RenderWindowElement(*window_element_, offscreen_dc_, width, height);
    OnDrawHook(offscreen_dc_);
    platform::FlushBitmap(offscreen_bitmap_);
    platform::BitBlt(dc, 0, 0, width, height, offscreen_dc_, 0, 0, platform::SRCCOPY);
  }
  platform::EndPaint(m_hWnd, &paint);
}

void HostWindow::OnDrawHook(platform::HDC) {}

void HostWindow::OnElementEvent(int, const EventRecord&) {}

// Only client-area hits on this window itself are handled; false hands the choice back to
// WindowProc.
bool HostWindow::OnSetCursor(HWND over, UINT hitTest) {
  if (over != m_hWnd || hitTest != static_cast<UINT>(HTCLIENT) || window_element_ == nullptr) return false;
  // NOTE: the display asks before it delivers the move to the new point;
  // the move sets the cursor again for where the pointer is then.
  return ShowElementCursor(last_point_);
}

bool HostWindow::ShowElementCursor(platform::POINT point) {
  Drawable* element = window_element_ != nullptr ? router_.FindTarget(point) : nullptr;
  if (element == nullptr) return false;
  platform::SetCursor(platform::LoadCursor(nullptr, SkinCursorId(element->CursorKind())));
  return true;
}

// The window element itself gets no tooltip. The element's address serves as the tool ID, which
// OnNotify compares with tool_element_ before it trusts the pointer.
bool HostWindow::FindTool(platform::POINT point, platform::ToolInfo* tool) {
  Drawable* element = window_element_ != nullptr ? router_.FindTarget(point) : nullptr;
  if (element == nullptr || element == window_element_) return false;
  tool_element_ = element;
  tool->id = reinterpret_cast<UINT_PTR>(element);
  tool->rect = ToRECT(element->AbsoluteRect());
  return true;
}

// The element is dereferenced only after it matches the requested ID and is found again in the
// live tree, because the tree may have been replaced since FindTool stored it. TooltipText keeps
// at most 79 bytes, so the text and its terminator fit in the 80-byte szText.
LRESULT HostWindow::OnNotify(LPARAM lParam) {
  auto* header = reinterpret_cast<platform::NMHDR*>(lParam);
  if (header == nullptr || header->code != platform::TTN_NEEDTEXT) return 0;
  auto* info = reinterpret_cast<platform::NMTTDISPINFO*>(lParam);
  Drawable* element = tool_element_;
  if (element == nullptr || header->idFrom != reinterpret_cast<UINT_PTR>(element) || document_ == nullptr ||
      document_->Root() == nullptr || !Contains(document_->Root(), element))
    return 0;
  const std::string text = TooltipText(element->Tooltip());
  if (text.empty()) return 0;
  text.copy(info->szText, sizeof info->szText - 1);
  info->szText[text.size()] = '\0';
  return 0;
}

void HostWindow::RouteMouse(UINT message, WPARAM wParam, LPARAM lParam) {
  if (window_element_ == nullptr) return;
  const UINT flags = static_cast<UINT>(wParam);
  const platform::POINT point = PointOf(lParam);
  // WM_MOUSELEAVE carries no position, so last_point_ keeps the last real point for OnSetCursor.
  if (message != WM_MOUSELEAVE) last_point_ = point;
  // Counts nested calls, because an event handled during routing can lead to another mouse message
  // before this one returns; only the outermost call carries out the deferred deletions.
  ++routing_depth_;
  switch (message) {
    case WM_MOUSEMOVE:
      router_.MouseMove(flags, point);
      // While this window holds the capture (a drag in progress), the cursor is left as it is.
      if (window_element_ != nullptr && platform::GetCapture() != m_hWnd) ShowElementCursor(point);
      break;
    case WM_LBUTTONDOWN:
      router_.LeftButtonDown(flags, point);
      break;
    case WM_LBUTTONUP:
      router_.LeftButtonUp(flags, point);
      break;
    case WM_LBUTTONDBLCLK:
      router_.DoubleClick(flags, point);
      break;
    case WM_MOUSELEAVE:
      router_.MouseLeave();
      break;
    case WM_MOUSEHOVER:
      router_.MouseHover(flags, point);
      break;
    default:
      break;
  }
  // Inner calls return here; the deferred work is done once, by the outermost call.
  if (--routing_depth_ > 0) return;
  if (delete_document_after_routing_) DeleteDocument();
  // Nothing of this object may be touched after this.
  if (delete_self_after_routing_) delete this;
}

void HostWindow::CaptureMouse() {
  if (m_hWnd != nullptr) platform::SetCapture(m_hWnd);
}

void HostWindow::ReleaseMouse() {
  // Releases only this window's own capture, so a capture another window holds is left alone.
  if (m_hWnd != nullptr && platform::GetCapture() == m_hWnd) platform::ReleaseCapture();
}

// Asks for one WM_MOUSEHOVER and one WM_MOUSELEAVE; the system stops tracking after sending them,
// so the router must call this again to get more.
void HostWindow::TrackMouse() {
  if (m_hWnd == nullptr) return;
  platform::TRACKMOUSEEVENT track;
  track.dwFlags = TME_HOVER | TME_LEAVE;
  track.hwndTrack = m_hWnd;
  track.dwHoverTime = HOVER_DEFAULT;
  platform::TrackMouseEvent(&track);
}

}  // namespace VELL
