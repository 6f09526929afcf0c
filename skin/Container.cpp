/*
 * Adds a box reference to the drawable part. Styles and copies carry that box along. The file also
 * finds style templates by tag, rebuilds the children from a template's parts, and writes the
 * container's header, box field and footer into the debug dump.
 */
#include "skin/Container.h"

#include "skin/Document.h"
#include "skin/DumpFormat.h"
#include "skin/Reference.h"
#include "skin/elements/StyleElement.h"

namespace VELL {
namespace {

// The element itself is never tested. Each child is checked, then its whole subtree is searched
// before the next sibling, so the first match in document order below the element wins.
const Element* FindTagDepthFirst(const Element& element, const std::string& tag) {
  for (const auto& child : element.Children()) {
    if (child->Tag() == tag) return child.get();
    if (const Element* found = FindTagDepthFirst(*child, tag)) return found;
  }
  return nullptr;
}

}  // namespace

void Container::ApplyStyle(const StyleElement& style) {
  Drawable::ApplyStyle(style);
  // A style without a box leaves the current box in place, so styles only replace what they name.
  if (style.m_refBox != nullptr) box_ = style.m_refBox;
}

void Container::CopyFrom(const Element& other) {
  Drawable::CopyFrom(other);
  // Only a Container source hands over its box; copying from a plain drawable keeps this one's
  // box.
  if (const auto* source = dynamic_cast<const Container*>(&other)) box_ = source->box_;
}

const Element* Container::FindTemplate(const StyleElement& style, const std::string& tag) {
  return FindTagDepthFirst(style, tag);
}

void Container::CopyTemplateChildren(const Element& templ) {
  // Old children go first, so calling this twice never leaves two sets of parts.
  DeleteChildren();
  for (const auto& part : templ.Children()) {
    // Each part is created with an empty id and no reader, so its Create sees no attributes;
    // CopyFrom below supplies the look and place instead.
    std::unique_ptr<Element> copy = document_->CreateElement(part->Tag(), std::string(), nullptr);
    if (copy == nullptr) continue;
    copy->CopyFrom(*part);
    for (const _PropertyPair& action : part->Actions()) copy->AddAction(action);
    copy.release()->AttachToParent(document_, this);
  }
}

void Container::DumpHeader(std::string& out, const std::string& indent) const {
  AppendFormat(out, "%s--- %s Element, id = %s children count = %d\r\n", indent.c_str(), tag_.c_str(), id_.c_str(),
               static_cast<int>(children_.size()));
  AppendFormat(out, "%s \tnode value = %s\r\n", indent.c_str(), node_value_.c_str());
}

void Container::DumpFields(std::string& out, const std::string& indent) const {
  Drawable::DumpFields(out, indent);
  // HashOf writes 0 when the container has no box.
  AppendFormat(out, "%s \tContainer: m_refBox = %d\r\n", indent.c_str(), HashOf(box_));
}

void Container::DumpFooter(std::string& out, const std::string&) const { out += "\r\n"; }

}  // namespace VELL
