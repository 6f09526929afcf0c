// Manager: the skin engine's program-wide state, created by programs only
// (never by the control library): the base folder of relative skin
// locations, a table of documents by name and the last error text.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "skin/DocumentDirectory.h"

namespace VELL {

class Document;
class Reference;
class StyleElement;

class Manager : public DocumentDirectory {
 public:
  // Creates the program's manager, with the folder of the running program as
  // the base folder, and installs it. Null when the program's path cannot be
  // read or a manager exists already.
  static std::unique_ptr<Manager> Create();
  ~Manager() override;

  // The folder relative skin locations start from ('/' or '\' separated).
  void SetBaseFolder(const std::string& folder) { base_folder_ = folder; }
  const std::string& BaseFolder() const override { return base_folder_; }

  // Registers a document under its name (a later one with the same name replaces it).
  void AddDocument(std::unique_ptr<Document> document);
  Document* FindDocument(std::string_view name) const override;
  // Deletes the document of that name; false when there is none.
  bool RemoveDocument(std::string_view name);
  void RemoveAll();

  // "#id" or "#doc.id": a reference of `kind` in a registered document.
  Reference* FindReference(const std::string& text, const std::string& kind) const;
  // "#id" or "#doc.id": a Style element of a registered document.
  const StyleElement* FindStyle(const std::string& text) const;

  void SetLastError(const std::string& text) override { last_error_ = text; }
  const std::string& LastError() const { return last_error_; }

 private:
  Manager() = default;

  std::string base_folder_;
  std::map<std::string, std::unique_ptr<Document>, std::less<>> documents_;
  std::string last_error_;
};

}  // namespace VELL
