/*
 * Builds and walks a tree of elements. Create reads an element's text and attributes from an XML
 * reader, then ParseChildren asks the document to create each child, which is attached under its
 * parent and so owned by it. Initialize and Dump recurse over the children depth first, and
 * subclasses extend the virtual hooks.
 */
#include "skin/Element.h"

#include <algorithm>

#include "common/xml/CXmlReader.h"
#include "skin/Document.h"
#include "skin/DumpFormat.h"

namespace VELL {

Element::Element() = default;
Element::~Element() = default;

void Element::AttachToParent(Document* document, Element* parent) {
  document_ = document;
  parent_ = parent;
  // The parent's unique_ptr takes ownership of this, so this must be a heap object that nothing
  // else owns.
  if (parent != nullptr) parent->children_.emplace_back(this);
}

void Element::DoCommand(int) {}

void Element::SetProperty(const std::string&, const std::string&) {}

bool Element::Create(const std::string& tag, const std::string& id, CXmlReader* reader) {
  tag_ = tag;
  id_ = id;
  // Without a reader only the tag and ID are set, and creation succeeds.
  if (reader == nullptr) return true;
  node_value_ = reader->Text();
  // Attributes are read after the text and may replace the id passed in.
  ParseAttributes(*reader);
  reader->RewindChildren();
  return ParseChildren(*reader);
}

bool Element::ParseChildren(CXmlReader& reader) {
  while (reader.FindNextChild()) {
    // A child that cannot be entered ends the loop, yet the result stays true.
    if (!reader.Enter()) break;
    ReadChild(reader, reader.TagName());
    reader.Leave();
  }
  return true;
}

void Element::ReadChild(CXmlReader& reader, const std::string& tag) {
  std::unique_ptr<Element> child = document_->CreateElement(tag, std::string(), &reader);
  if (child != nullptr) AdoptChild(std::move(child));
}

void Element::AdoptChild(std::unique_ptr<Element> child) {
  // The dropped Defs element is destroyed when child goes out of scope.
  if (child->Tag() == "Defs") return;  // its definitions are in the document already
  child.release()->AttachToParent(document_, this);
}

void Element::CopyFrom(const Element& other) {
  id_ = other.id_;
  node_value_ = other.node_value_;
}

void Element::ParseAttributes(CXmlReader& reader) {
  const std::string id = reader.Attribute("ID");
  if (!id.empty()) id_ = id;
  const std::string bind = reader.Attribute("Bind");
  if (!bind.empty()) id_ = bind;
}

bool Element::Initialize() {
  for (const auto& child : children_) {
    if (!child->Initialize()) return false;
  }
  return true;
}

void Element::AddAction(const _PropertyPair& action) {
  // Two actions count as the same only when key, property and value all match.
  if (std::find(actions_.begin(), actions_.end(), action) == actions_.end()) actions_.push_back(action);
}

void Element::Dump(std::string& out, const std::string& indent) const {
  DumpHeader(out, indent);
  DumpFields(out, indent);
  const std::string inner = indent + "\t";
  // Children are dumped between this element's fields and its footer, one tab deeper.
  for (const auto& child : children_) child->Dump(out, inner);
  DumpFooter(out, indent);
}

void Element::DumpHeader(std::string& out, const std::string& indent) const {
  AppendFormat(out, "%s--- %s Element, id = %s\r\n", indent.c_str(), tag_.c_str(), id_.c_str());
  AppendFormat(out, "%s \tchildren count = %d\r\n", indent.c_str(), static_cast<int>(children_.size()));
  AppendFormat(out, "%s \tnode value = %s\r\n", indent.c_str(), node_value_.c_str());
}

void Element::DumpFields(std::string&, const std::string&) const {}

void Element::DumpFooter(std::string&, const std::string&) const {}

}  // namespace VELL
