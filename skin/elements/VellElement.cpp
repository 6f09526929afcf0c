/*
 * Reads the root element's common attributes, then gives its Version and id to the owning
 * document.
 */
#include "skin/elements/VellElement.h"

#include "common/xml/CXmlReader.h"
#include "skin/Document.h"
#include "skin/StyleText.h"

namespace VELL {

void VellElement::ParseAttributes(CXmlReader& reader) {
  Element::ParseAttributes(reader);
  document_->SetVersion(ParseInteger(reader.Attribute("Version")));
  document_->SetName(id_);
}

}  // namespace VELL
