// Element: one node of a skin document's tree, created from an XML element
// of the grammar. Elements own their children and actions; references and
// the document are only pointed at.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CXmlReader;

namespace VELL {

class Document;

// One action: when the trigger whose name hashes to `key` fires, the
// element's property `property` is set to `value`.
struct _PropertyPair {
  int32_t key = 0;
  std::string property;
  std::string value;
  bool operator==(const _PropertyPair&) const = default;
};

class Element {
 public:
  Element();
  virtual ~Element();
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;

  // Sets the document and parent and appends this element to the parent's
  // children; the parent owns it from then on.
  virtual void AttachToParent(Document* document, Element* parent);
  // Carries out a command (drawables send it to the host window).
  virtual void DoCommand(int command);
  // Sets a property by name, the way actions change elements.
  virtual void SetProperty(const std::string& name, const std::string& value);
  // Stores the tag and ID; with a reader positioned on this element, reads
  // the text, the attributes and then the children. False only when the
  // children cannot be read.
  virtual bool Create(const std::string& tag, const std::string& id, CXmlReader* reader);
  // Creates an element for each child of the reader's current element.
  virtual bool ParseChildren(CXmlReader& reader);
  // Copies what a template passes on: ID and text.
  virtual void CopyFrom(const Element& other);
  // Reads `ID`, then `Bind`, which replaces the ID.
  virtual void ParseAttributes(CXmlReader& reader);
  // Initialises every child; false as soon as one fails.
  virtual bool Initialize();
  // Appends the debug dump of this element and its subtree (CR LF lines, one
  // tab of indent per level below the root).
  void Dump(std::string& out, const std::string& indent = std::string()) const;

  void SetDocument(Document* document) { document_ = document; }
  Document* GetDocument() const { return document_; }
  Element* Parent() const { return parent_; }
  const std::string& Tag() const { return tag_; }
  const std::string& Id() const { return id_; }
  void SetId(std::string id) { id_ = std::move(id); }
  const std::string& NodeValue() const { return node_value_; }
  const std::vector<_PropertyPair>& Actions() const { return actions_; }
  const std::vector<std::unique_ptr<Element>>& Children() const { return children_; }
  // Appends an action unless an identical one is already there.
  void AddAction(const _PropertyPair& action);
  // Deletes every child.
  void DeleteChildren() { children_.clear(); }

 protected:
  // Reads one child element of the reader's current element (the child is
  // current while this runs).
  virtual void ReadChild(CXmlReader& reader, const std::string& tag);
  // Takes a created child: a Defs child is dropped, any other attached.
  virtual void AdoptChild(std::unique_ptr<Element> child);
  virtual void DumpHeader(std::string& out, const std::string& indent) const;
  virtual void DumpFields(std::string& out, const std::string& indent) const;
  virtual void DumpFooter(std::string& out, const std::string& indent) const;

  Document* document_ = nullptr;
  Element* parent_ = nullptr;
  std::string tag_;
  std::string id_;
  std::string node_value_;
  std::vector<_PropertyPair> actions_;
  std::vector<std::unique_ptr<Element>> children_;
};

}  // namespace VELL
