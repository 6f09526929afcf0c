// Placeholders until layout and input land.
#include "skin/Container.h"
#include "skin/elements/ButtonElement.h"
#include "skin/elements/ImageElement.h"
#include "skin/elements/ListElement.h"
#include "skin/elements/PanelElement.h"
#include "skin/elements/ProgressElement.h"
#include "skin/elements/SliderElement.h"
#include "skin/elements/TextElement.h"
#include "skin/elements/WindowElement.h"

namespace VELL {

// Does nothing, so an image or text whose measured size changed leaves its parent list's placement
// as it was.
void Drawable::RelayoutParent() {}
void Drawable::Invalidate() {}
// Every point misses.
bool Drawable::HitTest(const platform::POINT&) { return false; }
// Only records the flag; nothing is repainted.
void Drawable::SetEnable(bool enable) { enable_ = enable; }
void Drawable::SetMouseState(int state) { mouse_state_ = state; }
// The mouse and drag handlers below ignore both the flags and the point.
void Drawable::OnMouseDown(UINT, const platform::POINT&) {}
void Drawable::OnMouseUp(UINT, const platform::POINT&) {}
void Drawable::OnMouseMove(UINT, const platform::POINT&) {}
void Drawable::OnMouseEnter(UINT, const platform::POINT&) {}
void Drawable::OnMouseLeave(UINT, const platform::POINT&) {}
void Drawable::OnMouseHover(UINT, const platform::POINT&) {}
void Drawable::OnClick(UINT, const platform::POINT&) {}
void Drawable::OnDoubleClick(UINT, const platform::POINT&) {}
void Drawable::OnDragBegin(UINT, const platform::POINT&) {}
void Drawable::OnDrag(UINT, const platform::POINT&) {}
void Drawable::OnDragEnd(UINT, const platform::POINT&) {}
void Drawable::DoCommand(int) {}
// The element's own rectangle with no parent offsets added, matching ParentContainer below, which
// returns null unconditionally.
Rect Drawable::AbsoluteRect() const { return rect_; }
// The rectangle moved to the origin: rect_ {10, 20, 110, 70} gives {0, 0, 100, 50}, the area
// ListElement::LayoutChildren places children in.
Rect Drawable::ContentRect() const { return Rect{0, 0, rect_.Width(), rect_.Height()}; }
void Drawable::RunActions(const char*) {}
Container* Drawable::ParentContainer() const { return nullptr; }

// Ignores both deltas, so the call from WindowElement::Resize moves no child.
void Container::Resize(int, int) {}
Rect Container::ContentRect() const { return Drawable::ContentRect(); }
// All four paddings are zero, so ListElement::Draw clips its children to its whole absolute
// rectangle.
int Container::PadLeft() const { return 0; }
int Container::PadTop() const { return 0; }
int Container::PadRight() const { return 0; }
int Container::PadBottom() const { return 0; }

// These forward to the base classes without measuring or laying out, so texts, images, lists and
// buttons keep the size the document gave them, zero width included.
bool TextElement::Initialize() { return Drawable::Initialize(); }
void TextElement::Measure() {}
bool ImageElement::Initialize() { return Drawable::Initialize(); }
bool ListElement::Initialize() { return Container::Initialize(); }
void ListElement::SetRect(const Rect& rect) { Container::SetRect(rect); }
void ListElement::LayoutChildren() {}
void PanelElement::SetRect(const Rect& rect) { Container::SetRect(rect); }
bool ButtonElement::Initialize() { return Container::Initialize(); }
void ButtonElement::SetRect(const Rect& rect) { Container::SetRect(rect); }
void ButtonElement::OnMouseEnter(UINT flags, const platform::POINT& point) { Container::OnMouseEnter(flags, point); }
void ButtonElement::OnMouseLeave(UINT flags, const platform::POINT& point) { Container::OnMouseLeave(flags, point); }
void ButtonElement::LayoutChildren() {}
void ButtonElement::ResizeToNaturalSize() {}
// Stores the text only.
void ButtonElement::SetTooltip(const std::string& text) { tooltip_ = text; }

// The window element here makes no host window calls; its rectangle, enable and visible state come
// from its own fields.
bool WindowElement::Initialize() { return Container::Initialize(); }
void WindowElement::SetRect(const Rect& rect) { Container::SetRect(rect); }
Rect WindowElement::GetRect() const { return rect_; }
void WindowElement::SetEnable(bool enable) { Container::SetEnable(enable); }
void WindowElement::SetVisible(bool visible) { Container::SetVisible(visible); }
bool WindowElement::IsEnabled() const { return enable_; }
bool WindowElement::IsVisible() const { return visible_; }
void WindowElement::Invalidate() {}
bool WindowElement::HitTest(const platform::POINT&) { return false; }
void WindowElement::Resize(int dW, int dH) { Container::Resize(dW, dH); }
void WindowElement::OnMouseDown(UINT, const platform::POINT&) {}
void WindowElement::OnDoubleClick(UINT, const platform::POINT&) {}

// Both values are stored as given, with no clamping to 0 through max and no repaint.
void ProgressElement::SetMax(int max) { max_ = max; }
void ProgressElement::SetCurrent(int current) { current_ = current; }
// The slider ignores press and drag.
void SliderElement::OnMouseDown(UINT, const platform::POINT&) {}
void SliderElement::OnDrag(UINT, const platform::POINT&) {}

}  // namespace VELL
