/*
 * Reads and applies the settings of a button built from parts. The image and text parts are looked
 * up by ID among its descendants, so the setters reach only parts that the button's markup or its
 * style template has already created. Attribute parsing, run-time properties and style application
 * all send image and text changes through the same setters, and most of these resize the button
 * afterwards. CopyButtonFields is the single list of button-only fields, shared by CopyFrom and
 * ApplyStyle.
 */
#include "skin/elements/ButtonElement.h"

#include "common/xml/CXmlReader.h"
#include "skin/AttributeReader.h"
#include "skin/DumpFormat.h"
#include "skin/Reference.h"
#include "skin/StyleText.h"
#include "skin/elements/ImageElement.h"
#include "skin/elements/StyleElement.h"
#include "skin/elements/TextElement.h"

namespace VELL {
namespace {

// This is a depth-first, pre-order search: a child is tested before its own subtree, and earlier
// siblings' subtrees before later siblings, so the first match in that order wins when IDs repeat.
// The button itself is never tested.
Element* FindById(const Element& element, const std::string& id) {
  for (const auto& child : element.Children()) {
    if (child->Id() == id) return child.get();
    if (Element* found = FindById(*child, id)) return found;
  }
  return nullptr;
}

}  // namespace

void ButtonElement::ParseAttributes(CXmlReader& reader) {
  // The drawable's attributes come first: a Style among them creates the
  // parts that Image and Text below then reach.
  Container::ParseAttributes(reader);
  PresentAttribute has(reader);
  if (has("AlignChildren")) align_children_ = ParseAlign(has.value());
  if (has("Repeat")) m_nStyleRepeat = ParseRepeat(has.value());
  if (has("Layout")) layout_ = ParseLayout(has.value());
  if (has("ImageBackground")) background_ = ImageOf(has.value(), false);
  // If no part with the expected ID exists, the Image, FrameIndex or Text value is dropped, but
  // the button is still resized.
  if (has("Image")) SetImage(has.value(), false);
  if (has("FrameIndex")) SetFrameIndex(ParseInteger(has.value()));
  if (has("Text")) SetText(has.value());
  if (has("TextStyle")) SetTextStyle(has.value());
  if (has("Space")) space_ = ParseInteger(has.value());
  if (has("Type")) type_ = ParseButtonType(has.value());
  if (has("Checked")) checked_ = ParseBoolean(has.value());
}

// Only the button's own fields are copied here; parts come separately, through
// CopyTemplateChildren in ApplyStyle.
void ButtonElement::CopyButtonFields(const ButtonElement& other) {
  align_children_ = other.align_children_;
  layout_ = other.layout_;
  m_nStyleRepeat = other.m_nStyleRepeat;
  space_ = other.space_;
  type_ = other.type_;
  checked_ = other.checked_;
  background_ = other.background_;
}

void ButtonElement::CopyFrom(const Element& other) {
  Container::CopyFrom(other);
  if (const auto* source = dynamic_cast<const ButtonElement*>(&other)) CopyButtonFields(*source);
}

void ButtonElement::ApplyStyle(const StyleElement& style) {
  Container::ApplyStyle(style);
  // If the style has no "Button" template, or it is not a ButtonElement, the button keeps what the
  // container's style application gave it.
  const auto* templ = dynamic_cast<const ButtonElement*>(FindTemplate(style, "Button"));
  if (templ == nullptr) return;
  CopyButtonFields(*templ);
  // Fields are taken before the template's children are copied in.
  CopyTemplateChildren(*templ);
}

void ButtonElement::SetProperty(const std::string& name, const std::string& value) {
  // Run-time changes pass true so the image loads now, unlike the parse-time calls, which pass
  // false.
  if (name == "ImageBackground") background_ = ImageOf(value, true);
  else if (name == "Image") SetImage(value, true);
  else if (name == "FrameIndex") SetFrameIndex(ParseInteger(value));
  else if (name == "Text") SetText(value);
  else if (name == "TextStyle") SetTextStyle(value);
  else if (name == "Style") SetStyleAtRunTime(value);
  else Container::SetProperty(name, value);
}

Element* ButtonElement::FindPart(const std::string& id) const { return FindById(*this, id); }

void ButtonElement::SetImage(const std::string& source, bool load_now) {
  if (auto* image = dynamic_cast<ImageElement*>(FindPart("Button.Image"))) image->SetSource(source, load_now);
  ResizeToNaturalSize();
}

void ButtonElement::SetFrameIndex(int index) {
  if (auto* image = dynamic_cast<ImageElement*>(FindPart("Button.Image"))) image->SetFrameIndex(index);
  ResizeToNaturalSize();
}

void ButtonElement::SetText(const std::string& text) {
  if (auto* part = dynamic_cast<TextElement*>(FindPart("Button.Text"))) part->SetText(text);
  ResizeToNaturalSize();
}

// Unlike the other part setters, a text style change does not resize the button.
void ButtonElement::SetTextStyle(const std::string& style) {
  if (auto* part = dynamic_cast<TextElement*>(FindPart("Button.Text"))) part->SetStyle(style);
}

void ButtonElement::DumpFields(std::string& out, const std::string& indent) const {
  Container::DumpFields(out, indent);
  AppendFormat(out, "%s \tButton: m_nStyleRepeat = %d \r\n", indent.c_str(), m_nStyleRepeat);
  // The background is written as its hash, not its address; a null reference goes through HashOf
  // as well.
  AppendFormat(out, "%s \tButton: ImageBackground Hash = %d \r\n", indent.c_str(), HashOf(background_));
}

}  // namespace VELL
