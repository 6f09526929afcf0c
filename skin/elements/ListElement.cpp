/*
 * Reads and copies a list's layout direction and child alignment on top of the container's own
 * settings.
 */
#include "skin/elements/ListElement.h"

#include "common/xml/CXmlReader.h"

namespace VELL {

void ListElement::ParseAttributes(CXmlReader& reader) {
  Container::ParseAttributes(reader);
  const std::string layout = reader.Attribute("Layout");
  // An empty attribute value counts as absent, so the current value stays (horizontal and centred
  // by default).
  if (!layout.empty()) layout_ = ParseLayout(layout);
  const std::string align = reader.Attribute("AlignChildren");
  if (!align.empty()) align_children_ = ParseAlign(align);
}

void ListElement::CopyFrom(const Element& other) {
  Container::CopyFrom(other);
  if (const auto* source = dynamic_cast<const ListElement*>(&other)) {
    layout_ = source->layout_;
    align_children_ = source->align_children_;
  }
}

}  // namespace VELL
