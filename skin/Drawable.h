// Drawable: an element with a place on the window (a rectangle relative to
// its nearest container), a look (font, colour, border references), mouse
// state and the switches that decide how it takes part in input.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "skin/Element.h"
#include "skin/Keywords.h"

namespace VELL {

class BorderReference;
class ColorReference;
class FontReference;
class ImageReference;
class StyleElement;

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

  virtual void SetRect(const Rect& rect);
  virtual Rect GetRect() const { return rect_; }
  virtual void SetEnable(bool enable) { enable_ = enable; }
  virtual void SetVisible(bool visible) { visible_ = visible; }
  virtual bool IsEnabled() const { return enable_; }
  virtual bool IsVisible() const { return visible_; }
  virtual void SetMouseState(int state) { mouse_state_ = state; }
  // Takes the style's actions (without duplicates) and, where the style has
  // them, its font, colour and border references.
  virtual void ApplyStyle(const StyleElement& style);

  // Applies a style attribute value: "#name" names a Style element, anything
  // else is inline style text.
  void SetStyle(const std::string& value);
  void SetCommand(int command) { command_ = command; }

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
