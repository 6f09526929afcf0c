// Document: one skin document read into its element tree. It owns the tree,
// the style references the elements share, the string table of <Defs> items
// and the list of errors met while loading. The engine never throws: Load
// returns false and the reason stays in LastError() (and with the manager,
// when the program has one).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/WindowTypes.h"
#include "skin/Element.h"
#include "skin/Location.h"

class CXmlReader;

namespace VELL {

class Reference;
class StyleElement;
class VellElement;

// The window a document belongs to: commands and invalidations go there.
class IAbstractView {
 public:
  virtual ~IAbstractView();
  virtual HWND GetHostWindow() = 0;
};

// Searching a document's elements.
class IDocumentView {
 public:
  virtual ~IDocumentView();
  virtual Element* FindById(const std::string& id) const = 0;
  virtual Element* FindByTag(const std::string& tag) const = 0;
};

// One error of a load: a message and a code.
struct Exception {
  std::string message;
  int code = 0;
};

class Document : public IDocumentView {
 public:
  static constexpr int kDefaultVersion = 1000;
  // Elements nested deeper than this are not created (a guard against
  // documents that would exhaust the stack).
  static constexpr int kMaxDepth = 256;

  explicit Document(IAbstractView* owner = nullptr);
  ~Document() override;
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // Reads the document at `location` (a res:// resource of the module that
  // holds the engine, a path inside a .jqp package, or a file), builds the
  // tree and initialises it.
  bool Load(const std::string& location);
  // Reads a document held in memory, as if it came from a resource.
  bool LoadText(std::string_view text);

  // The element of the grammar for `tag`, created from the reader's current
  // element (or empty without a reader); null for other tags and when its
  // Create fails.
  std::unique_ptr<Element> CreateElement(const std::string& tag, const std::string& id, CXmlReader* reader);
  // Depth-first in document order, case-sensitive; the first match wins.
  Element* FindById(const std::string& id) const override;
  Element* FindByTag(const std::string& tag) const override;

  // The reference with this canonical text (whatever its kind), or a new one
  // of `kind`, realised at once when asked. Null for an empty text or a kind
  // outside Image, Font, Color, Border, Box.
  Reference* GetReference(const std::string& kind, const std::string& text, bool realize_now);
  // "#name" lookups: the reference whose id is `name` (lower-cased), here or,
  // for "doc.id", in the manager's document; null when missing or of another kind.
  Reference* FindNamedReference(const std::string& name, const std::string& kind) const;
  // The Style element with that ID, here or, for "doc.id", in the manager's document.
  const StyleElement* FindStyle(const std::string& name) const;

  // The string table of <Defs> items, keyed without regard to case.
  void SetString(const std::string& key, const std::string& text);
  std::string String(const std::string& key) const;

  void AddError(int code, const std::string& message);
  const std::vector<Exception>& Errors() const { return errors_; }
  // The error that ended a load; handed to the manager too when there is one.
  void SetLastError(const std::string& text);
  const std::string& LastError() const { return last_error_; }

  // The debug dump of the whole tree.
  std::string Dump() const;

  IAbstractView* OwnerView() const { return owner_; }
  const std::string& Name() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  int Version() const { return version_; }
  void SetVersion(int version) { version_ = version; }
  const std::string& Location() const { return location_; }
  const std::string& BaseFolder() const { return base_folder_; }
  LocationKind Kind() const { return kind_; }
  VellElement* Root() const { return root_.get(); }
  const std::map<std::string, std::unique_ptr<Reference>>& References() const { return references_; }

 private:
  bool ReadText(CXmlReader& reader);
  bool BuildTree(CXmlReader& reader);
  bool InitializeTree();

  IAbstractView* owner_ = nullptr;
  std::string name_;
  std::string location_;
  std::string base_folder_;
  int version_ = kDefaultVersion;
  LocationKind kind_ = LocationKind::kFile;
  std::map<std::string, std::unique_ptr<Reference>> references_;
  std::vector<Exception> errors_;
  std::map<std::string, std::string> strings_;
  std::string last_error_;
  std::unique_ptr<VellElement> root_;
  int depth_ = 0;
};

}  // namespace VELL
