// Drag and drop between our windows.
#include "platform/display/DragDrop.h"

#include <map>
#include <memory>

#include "platform/display/Display.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/DeviceContext.h"
#include "platform/window/Messaging.h"
#include "platform/window/Painting.h"
#include "platform/window/Window.h"
#include "platform/window/WindowState.h"
#include "platform/window/Wnd.h"

namespace platform {
namespace {

// One entry per window, kept in a function-local static. The map holds the target pointers without
// owning them.
std::map<HWND, IDropTarget*>& Targets() {
  static std::map<HWND, IDropTarget*> targets;
  return targets;
}

// The registered window at or above `hwnd`, with its target.
HWND TargetWindowOf(HWND hwnd, IDropTarget** target) {
  // Walks up through the parents, so a child without a registration drops into its nearest
  // registered ancestor.
  for (; hwnd; hwnd = GetParent(hwnd)) {
    auto it = Targets().find(hwnd);
    if (it != Targets().end()) {
      *target = it->second;
      return hwnd;
    }
  }
  return nullptr;
}

// The window that shows the drag image under the pointer; it never takes
// the activation, the pointer or a drop.
class DragImageWnd : public CWnd {
 public:
  explicit DragImageWnd(HBITMAP image) : image_(image) {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Transparent to hit testing, so the window lookup under the pointer sees what lies beneath
    // the image.
    if (message == WM_NCHITTEST) return HTTRANSPARENT;
    if (message != WM_PAINT) return CWnd::WindowProc(message, wParam, lParam);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_hWnd, &paint);
    // Copies the bitmap one to one at the window's origin, and puts the old bitmap back before the
    // memory DC is deleted.
    HDC source = CreateCompatibleDC(dc);
    HBITMAP old = SelectObject(source, image_);
    SIZE size;
    GetBitmapSize(image_, &size);
    BitBlt(dc, 0, 0, size.cx, size.cy, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
    EndPaint(m_hWnd, &paint);
    return 0;
  }

 private:
  HBITMAP image_;
};

// One drag: follows the pointer through capture and talks to the targets.
class DragSession : public CWnd {
 public:
  DragSession(const DragData& data, DWORD allowed) : data_(data), allowed_(allowed) {}

  DWORD Run(HBITMAP image, POINT hotspot) {
    // A zero-size popup holds the capture, so every move and the release come here wherever the
    // pointer goes.
    if (!CreateEx(WS_EX_NOACTIVATE, RegisterWndClass(0), "drag", WS_POPUP, RECT{0, 0, 0, 0}, nullptr, 0))
      return DROPEFFECT_NONE;
    if (image) ShowImage(image, hotspot);
    SetCapture(m_hWnd);
    MessageLoopHooks hooks;
    hooks.preTranslate = [this](MSG& msg) {
      if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
        Finish(false, current_);
        return true;
      }
      return false;
    };
    // The loop ends once Finish sets done_. Capture is released only if this window still holds
    // it.
    RunModalLoop([this] { return !done_; }, hooks);
    if (GetCapture() == m_hWnd) ReleaseCapture();
    DestroyWindow();
    return effect_;
  }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Mouse coordinates come relative to this window's client area and are turned to screen points
    // before use.
    POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
      case WM_MOUSEMOVE:
        ClientToScreen(m_hWnd, &screen);
        Move(screen);
        return 0;
      case WM_LBUTTONUP:
        ClientToScreen(m_hWnd, &screen);
        // Moving first lets the target see the final position, and its last answer decides whether
        // Finish drops.
        Move(screen);
        Finish(true, screen);
        return 0;
      case WM_CAPTURECHANGED:
        // Someone else took the pointer: the drag cannot go on.
        if (!done_) Finish(false, current_);
        return 0;
      default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
  }

 private:
  void ShowImage(HBITMAP image, POINT hotspot) {
    SIZE size;
    GetBitmapSize(image, &size);
    hotspot_ = hotspot;
    image_ = std::make_unique<DragImageWnd>(image);
    image_->CreateEx(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, RegisterWndClass(0), "drag image", WS_POPUP,
                     RECT{0, 0, size.cx, size.cy}, nullptr, 0);
  }

  void Move(POINT screen) {
    current_ = screen;
    if (image_) {
      SetWindowPos(image_->m_hWnd, HWND_TOP, screen.x - hotspot_.x, screen.y - hotspot_.y, 0, 0,
                   SWP_NOSIZE | SWP_NOACTIVATE);
      if (!IsWindowVisible(image_->m_hWnd)) ShowWindow(image_->m_hWnd, SW_SHOWNA);
    }
    IDropTarget* target = nullptr;
    // A change of window sends DragLeave to the old target and DragEnter to the new one; otherwise
    // DragOver goes to the same target. Each answer is masked by allowed_, so no effect outside
    // the offered ones survives.
    HWND over = TargetWindowOf(WindowFromScreenPoint(screen), &target);
    if (over != over_) {
      if (overTarget_) overTarget_->DragLeave();
      over_ = over;
      overTarget_ = target;
      effect_ = target ? target->DragEnter(data_, screen, allowed_) & allowed_ : DROPEFFECT_NONE;
      return;
    }
    effect_ = overTarget_ ? overTarget_->DragOver(screen, allowed_) & allowed_ : DROPEFFECT_NONE;
  }

  void Finish(bool drop, POINT screen) {
    done_ = true;
    if (image_) image_->DestroyWindow();
    // A drop reaches the target only when its last answer was an effect. A cancel or a refused
    // position gets DragLeave instead.
    if (!overTarget_) {
      effect_ = DROPEFFECT_NONE;
      return;
    }
    if (drop && effect_ != DROPEFFECT_NONE) {
      effect_ = overTarget_->Drop(data_, screen, allowed_) & allowed_;
    } else {
      overTarget_->DragLeave();
      effect_ = DROPEFFECT_NONE;
    }
    overTarget_ = nullptr;
  }

  DragData data_;
  DWORD allowed_;
  DWORD effect_ = DROPEFFECT_NONE;
  bool done_ = false;
  HWND over_ = nullptr;
  IDropTarget* overTarget_ = nullptr;
  POINT current_;
  POINT hotspot_;
  std::unique_ptr<DragImageWnd> image_;
};

}  // namespace

// Splits at each '\0': "a\0b\0" gives {"a", "b"}. Bytes after the last '\0' are left out, and any
// other format gives no paths.
std::vector<std::string> FilePathsOf(const DragData& data) {
  std::vector<std::string> paths;
  if (data.format != kFileDropFormat) return paths;
  size_t start = 0;
  for (size_t end; (end = data.bytes.find('\0', start)) != std::string::npos; start = end + 1)
    paths.push_back(data.bytes.substr(start, end - start));
  return paths;
}

DWORD DropFiles(HWND hwnd, const std::vector<std::string>& paths, POINT point) {
  IDropTarget* target = nullptr;
  // The paths are joined with a '\0' after each, the form FilePathsOf reads back.
  if (paths.empty() || !TargetWindowOf(hwnd, &target)) return DROPEFFECT_NONE;
  DragData data{kFileDropFormat, {}};
  for (const std::string& path : paths) data.bytes.append(path).push_back('\0');
  // Other programs offer a copy of their files; the upload queue only reads them.
  if (target->DragEnter(data, point, DROPEFFECT_COPY) == DROPEFFECT_NONE) {
    target->DragLeave();
    return DROPEFFECT_NONE;
  }
  return target->Drop(data, point, DROPEFFECT_COPY) & DROPEFFECT_COPY;
}

bool RegisterDragDrop(HWND hwnd, IDropTarget* target) {
  // Refuses a window that does not exist, a null target and a window already registered, so a
  // second registration never replaces the first.
  if (!IsWindow(hwnd) || !target || Targets().count(hwnd)) return false;
  Targets()[hwnd] = target;
  return true;
}

bool RevokeDragDrop(HWND hwnd) { return Targets().erase(hwnd) != 0; }

DWORD DoDragDrop(const DragData& data, DWORD allowed, HBITMAP image, POINT hotspot) {
  DragSession session(data, allowed);
  return session.Run(image, hotspot);
}

}  // namespace platform
