/*
 * Sets up an object placeholder with the default font, and dumps the handle of the window bound to
 * it.
 */
#include "skin/elements/ObjectElement.h"

#include <cstdint>

#include "skin/DumpFormat.h"

namespace VELL {

bool ObjectElement::Create(const std::string& tag, const std::string& id, CXmlReader* reader) {
  UseDefaultFont();
  return Drawable::Create(tag, id, reader);
}

void ObjectElement::DumpFields(std::string& out, const std::string& indent) const {
  Drawable::DumpFields(out, indent);
  // The handle is dumped as an int, cut from pointer width; an unbound object shows 0.
  AppendFormat(out, "%s \tObject: m_hObjectWnd = %d \r\n", indent.c_str(),
               static_cast<int>(reinterpret_cast<std::intptr_t>(m_hObjectWnd)));
}

}  // namespace VELL
