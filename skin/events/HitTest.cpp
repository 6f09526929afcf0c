// Which element is under a point, and repainting an element's area.
#include "platform/window/Painting.h"
#include "skin/Container.h"
#include "skin/HostHandle.h"
#include "skin/elements/WindowElement.h"

namespace VELL {
namespace {

bool Contains(const Rect& rect, const platform::POINT& point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

platform::RECT ToRECT(const Rect& rect) { return platform::RECT{rect.left, rect.top, rect.right, rect.bottom}; }

}  // namespace

bool Drawable::HitTest(const platform::POINT& point) {
  // A child sticking out of its container is cut off there, for the mouse
  // as for the eye.
  const Container* container = ParentContainer();
  mouse_inside_ = Contains(AbsoluteRect(), point) && (container == nullptr || Contains(container->AbsoluteRect(), point));
  return mouse_inside_;
}

bool WindowElement::HitTest(const platform::POINT& point) {
  // The point is in client coordinates: the window holds it when it lies in
  // its client area (the host's size, or the element's own without a host).
  mouse_inside_ = Contains(AbsoluteRect(), point);
  return mouse_inside_;
}

void Drawable::Invalidate() {
  HWND host = HostWindowOf(document_);
  if (host == nullptr) return;
  const Rect now = AbsoluteRect();
  const platform::RECT area = ToRECT(now);
  platform::InvalidateRect(host, &area, false);
  if (previous_rect_ == rect_) return;
  // The area the element left is painted again too.
  const Rect old{WrapAdd(now.left, WrapSub(previous_rect_.left, rect_.left)),
                 WrapAdd(now.top, WrapSub(previous_rect_.top, rect_.top)),
                 WrapAdd(now.right, WrapSub(previous_rect_.right, rect_.right)),
                 WrapAdd(now.bottom, WrapSub(previous_rect_.bottom, rect_.bottom))};
  const platform::RECT left_area = ToRECT(old);
  platform::InvalidateRect(host, &left_area, false);
}

}  // namespace VELL
