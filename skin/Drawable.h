// Drawable: an element with a place on the window (a rectangle relative to
// its nearest container), a look (font, colour, border references), mouse
// state and the switches that decide how it takes part in input.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw/DrawTypes.h"
#include "platform/window/WindowTypes.h"
#include "skin/Element.h"
#include "skin/Keywords.h"

namespace VELL {

class BorderReference;
class ColorReference;
class FontReference;
class ImageReference;
class StyleElement;
class Surface;

// Sums of coordinates wrap at 32 bits instead of overflowing: documents are
// hostile input and may hold any numbers.
inline int WrapAdd(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
inline int WrapSub(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return WrapSub(right, left); }
  int Height() const { return WrapSub(bottom, top); }
  bool operator==(const Rect&) const = default;
};

class Drawable : public Element {
 public:
  Drawable();
  ~Drawable() override;

  void ParseAttributes(CXmlReader& reader) override;
  void CopyFrom(const Element& other) override;
  void SetProperty(const std::string& name, const std::string& value) override;

  // The visual operations, in the order the engine's classes extend them.
  // Painting lives in skin/paint/, layout in skin/layout/, input in skin/events/.

  // Paints the element (and a container its children) in absolute coordinates.
  virtual void Draw(Surface& surface);
  // Lets the parent lay its children out again after this one changed size.
  virtual void RelayoutParent();
  // Invalidates the element's absolute rectangle on the host window.
  virtual void Invalidate();
  // Whether `point` (client coordinates of the host window) lies in the
  // element and in its nearest container; remembers the answer as the
  // mouse-inside flag.
  virtual bool HitTest(const platform::POINT& point);
  // Stores the rectangle (keeping the previous one).
  virtual void SetRect(const Rect& rect);
  virtual void SetEnable(bool enable);
  virtual void SetVisible(bool visible) { visible_ = visible; }
  // Remembers the state (0 normal, 1 hover, 2 pressed) and runs its actions.
  virtual void SetMouseState(int state);
  // Takes the style's actions (without duplicates) and, where the style has
  // them, its font, colour and border references.
  virtual void ApplyStyle(const StyleElement& style);
  virtual Rect GetRect() const { return rect_; }
  virtual bool IsEnabled() const { return enable_; }
  virtual bool IsVisible() const { return visible_; }
  // Mouse handlers: `flags` are the button and key flags of the mouse
  // message, `point` is in client coordinates of the host window.
  virtual void OnMouseDown(UINT flags, const platform::POINT& point);
  virtual void OnMouseUp(UINT flags, const platform::POINT& point);
  virtual void OnMouseMove(UINT flags, const platform::POINT& point);
  virtual void OnMouseEnter(UINT flags, const platform::POINT& point);
  virtual void OnMouseLeave(UINT flags, const platform::POINT& point);
  virtual void OnMouseHover(UINT flags, const platform::POINT& point);
  virtual void OnClick(UINT flags, const platform::POINT& point);
  virtual void OnDoubleClick(UINT flags, const platform::POINT& point);
  virtual void OnDragBegin(UINT flags, const platform::POINT& point);
  virtual void OnDrag(UINT flags, const platform::POINT& point);
  virtual void OnDragEnd(UINT flags, const platform::POINT& point);

  // Sends the command to the host window (system commands posted or sent,
  // ordinary ones sent).
  void DoCommand(int command) override;

  // The rectangle in client coordinates of the host window.
  Rect AbsoluteRect() const;
  // (0, 0, width − padding, height − padding); drawables have no padding.
  virtual Rect ContentRect() const;
  // Runs, in order, every action whose key is the hash of `trigger`.
  void RunActions(const char* trigger);
  bool MouseInside() const { return mouse_inside_; }
  void SetMouseInside(bool inside) { mouse_inside_ = inside; }
  // The nearest Container above this element (null for the window element
  // and for elements outside any container).
  class Container* ParentContainer() const;

  // Applies a style attribute value: "#name" names a Style element, anything
  // else is inline style text.
  void SetStyle(const std::string& value);
  void SetCommand(int command) { command_ = command; }
  // Replaces the tooltip text (buttons hand theirs to their parts this way).
  void SetTooltipText(const std::string& text);

  int MouseState() const { return mouse_state_; }
  bool BubbleEvent() const { return bubble_event_; }
  bool Drag() const { return drag_; }
  int CursorKind() const { return cursor_; }
  int Align() const { return align_; }
  int AlignV() const { return align_v_; }
  const std::string& StyleName() const { return style_name_; }
  const std::string& Tooltip() const { return tooltip_; }
  int Command() const { return command_; }
  FontReference* Font() const { return font_; }
  ColorReference* Color() const { return color_; }
  BorderReference* Border() const { return border_; }

 protected:
  // A <Style> child is applied to this element and dropped, never attached.
  void AdoptChild(std::unique_ptr<Element> child) override;
  void DumpFields(std::string& out, const std::string& indent) const override;
  // The image reference an image attribute value names ("#id" of a Defs image,
  // or a source), realised at once when `load_now` is set; null for empty text.
  ImageReference* ImageOf(const std::string& value, bool load_now) const;
  // Gives the element the default font (text, window and object elements).
  void UseDefaultFont();

  Rect rect_{0, 0, 24, 24};
  Rect previous_rect_{0, 0, 24, 24};
  int mouse_state_ = 0;
  bool mouse_inside_ = false;
  bool bubble_event_ = true;
  bool drag_ = false;
  int cursor_ = kCursorArrow;
  int align_ = kAlignLeft;
  int align_v_ = kAlignTop;
  bool enable_ = true;
  bool visible_ = true;
  std::string style_name_;
  std::string tooltip_;
  int command_ = 0;
  FontReference* font_ = nullptr;
  ColorReference* color_ = nullptr;
  BorderReference* border_ = nullptr;
};

// Hash of a reference for the dump, 0 when there is none.
int HashOf(const class Reference* reference);

// Up to `count` comma-separated integers, each read the way strtol reads it
// (missing ones are 0).
std::vector<int> ParseNumbers(const std::string& text, size_t count);

// "a,b" read as two integers, each the way strtol reads it (missing: 0).
void ParsePair(const std::string& text, int* first, int* second);

}  // namespace VELL
