/*
 * Reads a skin document from a resource, a package or a file, parses it and builds the element
 * tree from its <Vell> element, then realises every shared reference and initialises the tree.
 * Elements come from a fixed tag-to-class table, and a nesting counter bounds the recursion
 * through CreateElement. References are kept once per lower-cased text, so elements writing the
 * same text share one object. Lookups of ids, tags, styles and named references search this tree
 * and, for "doc.id" names, the document the active directory holds under "doc". Load errors are
 * kept here and, when a directory exists, handed to it too.
 */
#include "skin/Document.h"

#include <functional>

#include "common/xml/CXmlReader.h"
#include "skin/DocumentDirectory.h"
#include "skin/Reference.h"
#include "skin/SkinLoader.h"
#include "skin/StyleText.h"
#include "skin/elements/ButtonElement.h"
#include "skin/elements/DefsElement.h"
#include "skin/elements/ImageElement.h"
#include "skin/elements/ListElement.h"
#include "skin/elements/ObjectElement.h"
#include "skin/elements/PanelElement.h"
#include "skin/elements/ProgressElement.h"
#include "skin/elements/RectangleElement.h"
#include "skin/elements/SliderElement.h"
#include "skin/elements/StyleElement.h"
#include "skin/elements/TextElement.h"
#include "skin/elements/VellElement.h"
#include "skin/elements/WindowElement.h"

namespace VELL {
namespace {

constexpr char kNoVellTag[] = "Document format is not correct, does not find <Vell> tag!";

// Tags match case-sensitively; an unknown tag gives null, which CreateElement passes on to its
// caller.
std::unique_ptr<Element> NewElementOf(const std::string& tag) {
  static const std::map<std::string, std::function<std::unique_ptr<Element>()>, std::less<>> kFactory = {
      {"Vell", [] { return std::make_unique<VellElement>(); }},
      {"Defs", [] { return std::make_unique<DefsElement>(); }},
      {"Style", [] { return std::make_unique<StyleElement>(); }},
      {"Window", [] { return std::make_unique<WindowElement>(); }},
      {"List", [] { return std::make_unique<ListElement>(); }},
      {"Panel", [] { return std::make_unique<PanelElement>(); }},
      {"Button", [] { return std::make_unique<ButtonElement>(); }},
      {"Progress", [] { return std::make_unique<ProgressElement>(); }},
      {"Slider", [] { return std::make_unique<SliderElement>(); }},
      {"Text", [] { return std::make_unique<TextElement>(); }},
      {"Image", [] { return std::make_unique<ImageElement>(); }},
      {"Rectangle", [] { return std::make_unique<RectangleElement>(); }},
      {"Object", [] { return std::make_unique<ObjectElement>(); }},
  };
  auto found = kFactory.find(tag);
  return found != kFactory.end() ? found->second() : nullptr;
}

// Depth-first, document order: the node, then its children, then its next sibling.
Element* FindFirst(Element* element, const std::function<bool(const Element&)>& matches) {
  if (element == nullptr) return nullptr;
  if (matches(*element)) return element;
  for (const auto& child : element->Children()) {
    if (Element* found = FindFirst(child.get(), matches)) return found;
  }
  return nullptr;
}

// "doc.id": the document named before the first '.', from the manager.
Document* DocumentOfQualifiedName(const std::string& name, std::string* rest) {
  // Only the first '.' splits: "main.panel.x" asks the directory for "main" and leaves "panel.x"
  // as the id.
  const size_t dot = name.find('.');
  DocumentDirectory* directory = ActiveDirectory();
  // Without a dot or without a directory nothing is found and `rest` is left as it was.
  if (dot == std::string::npos || directory == nullptr) return nullptr;
  *rest = name.substr(dot + 1);
  return directory->FindDocument(name.substr(0, dot));
}

}  // namespace

IAbstractView::~IAbstractView() = default;
IDocumentView::~IDocumentView() = default;

Document::Document(IAbstractView* owner) : owner_(owner) {}

Document::~Document() = default;

bool Document::Load(const std::string& location) {
  kind_ = ClassifyLocation(location);
  location_ = location;
  // Cleared first so a resource load keeps no base folder from an earlier file load.
  base_folder_.clear();
  if (kind_ == LocationKind::kFile || kind_ == LocationKind::kPackage) {
    // NOTE: without a manager there is no base folder; a relative location
    // is then taken as written (relative to the working folder).
    DocumentDirectory* directory = ActiveDirectory();
    location_ = ResolveLocation(directory != nullptr ? directory->BaseFolder() : std::string(), location);
    // NOTE: a relative package location names a package below the base
    // folder, so the kind is decided again on the resolved path.
    kind_ = ClassifyLocation(location_);
    // Everything up to and including the last backslash. With no backslash, rfind gives npos, npos
    // + 1 wraps to 0 and the base folder is empty.
    base_folder_ = location_.substr(0, location_.rfind('\\') + 1);
  }
  CXmlReader reader;
  // Each step runs only when the one before succeeded. References are realised before the tree
  // initialises.
  return ReadText(reader) && BuildTree(reader) && InitializeTree();
}

bool Document::LoadText(std::string_view text) {
  // The text is parsed directly; location_ and base_folder_ are not touched here.
  kind_ = LocationKind::kResource;
  CXmlReader reader;
  return reader.Parse(text) && BuildTree(reader) && InitializeTree();
}

bool Document::ReadText(CXmlReader& reader) {
  bool parsed = false;
  switch (kind_) {
    case LocationKind::kResource: {
      // This case returns straight away, so a failed resource parse skips the last-error step
      // below.
      const std::span<const uint8_t> bytes = FindEngineResource(location_);
      // A missing resource fails without a message.
      if (bytes.empty()) return false;
      return reader.Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    case LocationKind::kPackage: {
      std::string bytes;
      std::string error;
      // A package read failure records the package's own error text and returns before the reader
      // is consulted.
      if (!ReadPackageFile(location_, &bytes, &error)) {
        SetLastError(error);
        return false;
      }
      parsed = reader.Parse(bytes);
      break;
    }
    default:
      parsed = reader.LoadFile(ToDiskPath(location_));
      break;
  }
  // Only file and package parse failures take the reader's error text as the last error.
  if (!parsed && (kind_ == LocationKind::kFile || kind_ == LocationKind::kPackage)) SetLastError(reader.LastError());
  return parsed;
}

bool Document::BuildTree(CXmlReader& reader) {
  if (!reader.FindNext("Vell")) {
    // Without a <Vell> element the load fails with kNoVellTag as the last error.
    SetLastError(kNoVellTag);
    return false;
  }
  // The root is made here, not through CreateElement, so it does not count towards depth_.
  root_ = std::make_unique<VellElement>();
  root_->SetDocument(this);
  return root_->Create("Vell", std::string(), &reader);
}

bool Document::InitializeTree() {
  // Realize runs on every reference in the table, including those realised when they were created.
  // The first failure stops the load before any element initialises.
  for (const auto& [text, reference] : references_) {
    if (!reference->Realize()) return false;
  }
  return root_->Initialize();
}

std::unique_ptr<Element> Document::CreateElement(const std::string& tag, const std::string& id, CXmlReader* reader) {
  // depth_ counts creations still inside Create, and nested children raise it. A call made while
  // 256 are in progress returns null, so deeper markup is dropped rather than recursed into.
  if (depth_ >= kMaxDepth) return nullptr;
  std::unique_ptr<Element> element = NewElementOf(tag);
  if (element == nullptr) return nullptr;
  element->SetDocument(this);
  ++depth_;
  const bool created = element->Create(tag, id, reader);
  --depth_;
  // A failed Create drops the element; the unique_ptr deletes it on return.
  if (!created) return nullptr;
  return element;
}

Element* Document::FindById(const std::string& id) const {
  return FindFirst(root_.get(), [&](const Element& e) { return e.Id() == id; });
}

Element* Document::FindByTag(const std::string& tag) const {
  return FindFirst(root_.get(), [&](const Element& e) { return e.Tag() == tag; });
}

Reference* Document::GetReference(const std::string& kind, const std::string& text, bool realize_now) {
  if (text.empty()) return nullptr;
  // Texts differing only in case share one reference; Setup still receives the text as written
  // alongside the key.
  std::string canonical = ToLower(text);
  auto found = references_.find(canonical);
  if (found != references_.end()) return found->second.get();
  std::unique_ptr<Reference> reference = MakeReference(kind);
  if (reference == nullptr) return nullptr;
  reference->Setup(this, kind, canonical, text);
  Reference* raw = reference.get();
  references_.emplace(std::move(canonical), std::move(reference));
  // Realised after insertion, so a failing Realize still leaves the reference in the table and
  // returns it.
  if (realize_now) raw->Realize();
  return raw;
}

Reference* Document::FindNamedReference(const std::string& name, const std::string& kind) const {
  // Lower-cased to match reference ids, so "#Logo" and "#logo" find the same reference.
  const std::string id = ToLower(name);
  Reference* found = nullptr;
  for (const auto& [text, reference] : references_) {
    // References without an id never match, even when the name is empty.
    if (!reference->Id().empty() && reference->Id() == id) {
      found = reference.get();
      break;
    }
  }
  std::string rest;
  if (found == nullptr) {
    // Only tried when nothing matched locally; `other != this` keeps a document from searching
    // itself again.
    if (Document* other = DocumentOfQualifiedName(id, &rest); other != nullptr && other != this)
      found = other->FindNamedReference(rest, kind);
  }
  // A match of another kind gives null rather than continuing the search.
  return found != nullptr && found->Kind() == kind ? found : nullptr;
}

const StyleElement* Document::FindStyle(const std::string& name) const {
  // Unlike named references, the name is not lower-cased, so style lookups are case-sensitive. A
  // local id containing a dot wins over another document's style.
  if (const auto* style = dynamic_cast<const StyleElement*>(FindById(name))) return style;
  std::string rest;
  Document* other = DocumentOfQualifiedName(name, &rest);
  if (other == nullptr || other == this) return nullptr;
  return dynamic_cast<const StyleElement*>(other->FindById(rest));
}

// Keys are lower-cased on both store and lookup; a repeated key overwrites, and a missing one
// reads as an empty string.
void Document::SetString(const std::string& key, const std::string& text) { strings_[ToLower(key)] = text; }

std::string Document::String(const std::string& key) const {
  auto found = strings_.find(ToLower(key));
  return found != strings_.end() ? found->second : std::string();
}

// Errors are appended in the order met; duplicates are kept.
void Document::AddError(int code, const std::string& message) { errors_.push_back(Exception{message, code}); }

void Document::SetLastError(const std::string& text) {
  last_error_ = text;
  if (DocumentDirectory* directory = ActiveDirectory()) directory->SetLastError(text);
}

std::string Document::Dump() const {
  std::string out;
  // Empty when no tree was built.
  if (root_ != nullptr) root_->Dump(out);
  return out;
}

}  // namespace VELL
