// <Style>: font, colour, border and box references, actions, and element
// templates (such as a <Button> inside the style) that drawables take over
// when the style is applied to them.
#pragma once

#include <memory>
#include <string_view>

#include "skin/Element.h"

namespace VELL {

class BorderReference;
class BoxReference;
class ColorReference;
class FontReference;

class StyleElement : public Element {
 public:
  // A style built from inline style text ("font-color:#5F5F5F;padding:2"):
  // references only, no actions and no templates.
  static std::unique_ptr<StyleElement> FromStyleText(Document* document, std::string_view text);

  // ID and Bind, then the first <Font>, <Color>, <Border> and <Box> child.
  void ParseAttributes(CXmlReader& reader) override;

  FontReference* m_refFont = nullptr;
  ColorReference* m_refColor = nullptr;
  BorderReference* m_refBorder = nullptr;
  BoxReference* m_refBox = nullptr;

 protected:
  // <Action> children become actions; other children go to the factory.
  void ReadChild(CXmlReader& reader, const std::string& tag) override;
  void DumpFields(std::string& out, const std::string& indent) const override;
  void DumpFooter(std::string& out, const std::string& indent) const override;
};

}  // namespace VELL
