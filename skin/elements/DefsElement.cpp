#include "skin/elements/DefsElement.h"

#include "common/xml/CXmlReader.h"
#include "skin/CanonicalText.h"
#include "skin/Document.h"

namespace VELL {

void DefsElement::ReadChild(CXmlReader& reader, const std::string& tag) {
  if (tag == "Item") {
    const std::string key = reader.Attribute("ID");
    if (!key.empty()) document_->SetString(key, reader.Text());
    return;
  }
  if (tag == "Image" || tag == "Font" || tag == "Color" || tag == "Border" || tag == "Box") {
    // Realised with the rest of the table when the document is initialised.
    document_->GetReference(tag, CanonicalTextOfElement(reader), false);
    return;
  }
  Element::ReadChild(reader, tag);
}

}  // namespace VELL
