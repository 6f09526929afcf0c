/*
 * Binds a window element to its document's host window and reads the window-only attributes.
 * Create takes the host handle from the document's view and fails without one. The handle and the
 * default font are set before Container::Create runs. ParseAttributes layers MinSize, MaxSize,
 * Resize, Moved, Transparent, Title and ImageBackground over the container's attributes.
 * DumpFields appends these fields after the container's lines.
 */
#include "skin/elements/WindowElement.h"

#include <cstdint>

#include "common/xml/CXmlReader.h"
#include "skin/AttributeReader.h"
#include "skin/Document.h"
#include "skin/DumpFormat.h"
#include "skin/Reference.h"

namespace VELL {

bool WindowElement::Create(const std::string& tag, const std::string& id, CXmlReader* reader) {
  // A missing document and a document without a view both end here; the error is recorded only
  // when a document exists.
  IAbstractView* view = document_ != nullptr ? document_->OwnerView() : nullptr;
  if (view == nullptr) {
    if (document_ != nullptr) document_->SetLastError("No host window, create WindowElement failed.");
    return false;
  }
  m_hHostWnd = view->GetHostWindow();
  UseDefaultFont();
  return Container::Create(tag, id, reader);
}

void WindowElement::ParseAttributes(CXmlReader& reader) {
  Container::ParseAttributes(reader);
  // Each attribute is applied only when present, so an absent one keeps its default of 0, false,
  // empty or null.
  PresentAttribute has(reader);
  if (has("MinSize")) ParsePair(has.value(), &min_width_, &min_height_);
  if (has("MaxSize")) ParsePair(has.value(), &max_width_, &max_height_);
  if (has("Resize")) resize_ = ParseBoolean(has.value());
  if (has("Moved")) moved_ = ParseBoolean(has.value());
  if (has("Transparent")) transparent_ = ParseBoolean(has.value());
  // Goes through SetTitle rather than assigning title_, so the title change takes the same path as
  // at run time.
  if (has("Title")) SetTitle(has.value());
  if (has("ImageBackground")) background_ = ImageOf(has.value(), false);
}

void WindowElement::DumpFields(std::string& out, const std::string& indent) const {
  Container::DumpFields(out, indent);
  const char* in = indent.c_str();
  // The handle is printed as an int through intptr_t, so on 64-bit builds only its low 32 bits
  // show.
  AppendFormat(out, "%s \tWindow: m_hHostWnd = %d \r\n", in, static_cast<int>(reinterpret_cast<std::intptr_t>(m_hHostWnd)));
  AppendFormat(out, "%s \tWindow: MinSize ( %d %d ) MaxSize ( %d %d )\r\n", in, min_width_, min_height_, max_width_,
               max_height_);
  AppendFormat(out, "%s \tWindow: Resize = %d Moved = %d Transparet =%d\r\n", in, resize_ ? 1 : 0, moved_ ? 1 : 0,
               transparent_ ? 1 : 0);
  AppendFormat(out, "%s \tWindow: Title = %s \r\n", in, title_.c_str());
  AppendFormat(out, "%s \tWindow: ImageBackground Hash = %d \r\n", in, HashOf(background_));
}

}  // namespace VELL
