/*
 * Builds style elements from markup or from inline style text. Each font, colour, border and box
 * part is turned into canonical text, and the document is asked for the reference of that kind and
 * text. Markup styles also collect <Action> children as triples of hashed event or status,
 * property and value; other children, such as templates, go to the base reader. Dumps write the
 * four references as hashes and then one line per action.
 */
#include "skin/elements/StyleElement.h"

#include "common/xml/CXmlReader.h"
#include "skin/CanonicalText.h"
#include "skin/Document.h"
#include "skin/Drawable.h"
#include "skin/DumpFormat.h"
#include "skin/Reference.h"
#include "skin/StyleText.h"

namespace VELL {
namespace {

// The checked cast gives null when the document returns nothing or a reference of another kind.
// References are requested without loading.
template <typename Kind>
Kind* ReferenceOf(Document* document, const char* kind, const std::string& text) {
  return dynamic_cast<Kind*>(document->GetReference(kind, text, false));
}

}  // namespace

std::unique_ptr<StyleElement> StyleElement::FromStyleText(Document* document, std::string_view text) {
  auto style = std::make_unique<StyleElement>();
  style->SetDocument(document);
  style->tag_ = "Style";
  // Each reference kind has its own canonical-text function over the same inline text.
  style->m_refFont = ReferenceOf<FontReference>(document, "Font", FontTextOfStyle(text));
  style->m_refColor = ReferenceOf<ColorReference>(document, "Color", ColorTextOfStyle(text));
  style->m_refBorder = ReferenceOf<BorderReference>(document, "Border", BorderTextOfStyle(text));
  style->m_refBox = ReferenceOf<BoxReference>(document, "Box", BoxTextOfStyle(text));
  return style;
}

void StyleElement::ParseAttributes(CXmlReader& reader) {
  Element::ParseAttributes(reader);
  auto first_child = [&](const char* tag) -> std::string {
    // Rewinding before each search makes every lookup start at the first child, so each call finds
    // the first matching child whatever the order of the four calls. A missing child gives empty
    // text, which is still passed to the document.
    reader.RewindChildren();
    if (!reader.FindNextChild(tag) || !reader.Enter()) return std::string();
    std::string text = CanonicalTextOfElement(reader);
    reader.Leave();
    return text;
  };
  m_refFont = ReferenceOf<FontReference>(document_, "Font", first_child("Font"));
  m_refColor = ReferenceOf<ColorReference>(document_, "Color", first_child("Color"));
  m_refBorder = ReferenceOf<BorderReference>(document_, "Border", first_child("Border"));
  m_refBox = ReferenceOf<BoxReference>(document_, "Box", first_child("Box"));
}

void StyleElement::ReadChild(CXmlReader& reader, const std::string& tag) {
  if (tag != "Action") {
    Element::ReadChild(reader, tag);
    return;
  }
  const std::string event = reader.Attribute("Event");
  const std::string status = reader.Attribute("Status");
  // An Action with neither Event nor Status is dropped. When both are present, Event is hashed and
  // Status is ignored; for example, Event "ab" gives key 3299.
  if (event.empty() && status.empty()) return;
  actions_.push_back(_PropertyPair{HashText(event.empty() ? status : event), reader.Attribute("Property"),
                                   reader.Attribute("Value")});
}

void StyleElement::DumpFields(std::string& out, const std::string& indent) const {
  const char* in = indent.c_str();
  AppendFormat(out, "%s \tStyle: m_refFont = %d\r\n", in, HashOf(m_refFont));
  AppendFormat(out, "%s \tStyle: m_refColor = %d\r\n", in, HashOf(m_refColor));
  AppendFormat(out, "%s \tStyle: m_refBorder = %d\r\n", in, HashOf(m_refBorder));
  AppendFormat(out, "%s \tStyle: m_refBox = %d\r\n", in, HashOf(m_refBox));
  for (const _PropertyPair& action : actions_) {
    AppendFormat(out, "%s \tAction key = %d property = %s value = %s\r\n", in, action.key, action.property.c_str(),
                 action.value.c_str());
  }
}

// The footer is a single blank line with no closing tag.
void StyleElement::DumpFooter(std::string& out, const std::string&) const { out += "\r\n"; }

}  // namespace VELL
