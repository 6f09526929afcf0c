// The root element <Vell>: names the document and gives its version.
#pragma once

#include "skin/Element.h"

namespace VELL {

class VellElement : public Element {
 public:
  // Reads ID (and Bind) and Version (absent: 0) into the document.
  void ParseAttributes(CXmlReader& reader) override;
};

}  // namespace VELL
