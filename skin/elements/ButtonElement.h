// <Button>: a composite button whose parts ("Button.Image", "Button.Text")
// usually come from a <Button> template in its style.
#pragma once

#include "skin/Container.h"

namespace VELL {

class ButtonElement : public Container {
 public:
  void ParseAttributes(CXmlReader& reader) override;
  void CopyFrom(const Element& other) override;
  // Besides the style: ImageBackground, Image, FrameIndex, Text, TextStyle.
  void SetProperty(const std::string& name, const std::string& value) override;
  // Takes the style's <Button> template: its fields and copies of its parts.
  void ApplyStyle(const StyleElement& style) override;
  bool Initialize() override;
  void SetRect(const Rect& rect) override;
  void Draw(Surface& surface) override;
  // A checked check button keeps its pressed look.
  void OnMouseEnter(UINT flags, const platform::POINT& point) override;
  void OnMouseLeave(UINT flags, const platform::POINT& point) override;
  // Places the visible parts with Space between them.
  void LayoutChildren();
  // Keeps left/top and takes the size its parts need.
  void ResizeToNaturalSize();
  // Stores the tooltip and copies it to every visible child.
  void SetTooltip(const std::string& text);
  // Applies a style after the document was initialised: parts its template
  // brings are initialised (sized) and the button takes its natural size.
  void SetStyleAtRunTime(const std::string& value);

  // The part with that ID among the button's descendants, or null.
  Element* FindPart(const std::string& id) const;
  void SetImage(const std::string& source, bool load_now);
  void SetFrameIndex(int index);
  void SetText(const std::string& text);
  void SetTextStyle(const std::string& style);

  int AlignChildren() const { return align_children_; }
  int Layout() const { return layout_; }
  int StyleRepeat() const { return m_nStyleRepeat; }
  int Space() const { return space_; }
  int Type() const { return type_; }
  bool Checked() const { return checked_; }
  ImageReference* Background() const { return background_; }

 protected:
  void CopyButtonFields(const ButtonElement& other);
  void DumpFields(std::string& out, const std::string& indent) const override;

  int align_children_ = kAlignCenter;
  int layout_ = kLayoutHorizontal;
  int m_nStyleRepeat = kRepeatX;
  int space_ = 1;
  int type_ = 0;
  bool checked_ = false;
  ImageReference* background_ = nullptr;
};

}  // namespace VELL
