// <Defs>: named strings (<Item ID="key">text</Item>) and named references
// (<Image>, <Font>, <Color>, <Border>, <Box> with an ID) put into the
// document while it is read. The element itself is then discarded.
#pragma once

#include "skin/Element.h"

namespace VELL {

class DefsElement : public Element {
 protected:
  void ReadChild(CXmlReader& reader, const std::string& tag) override;
};

}  // namespace VELL
