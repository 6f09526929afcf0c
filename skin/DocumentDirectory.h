// What documents need from the program-wide skin manager: the base folder of
// relative locations, other documents by name, and the last error text. Only
// programs create a manager (skin/manager/); in the control library there is
// none, and then relative locations have no base folder, "#doc.id" names find
// nothing and last errors stay with their document.
#pragma once

#include <string>
#include <string_view>

namespace VELL {

class Document;

class DocumentDirectory {
 public:
  virtual ~DocumentDirectory();
  virtual const std::string& BaseFolder() const = 0;
  virtual Document* FindDocument(std::string_view name) const = 0;
  virtual void SetLastError(const std::string& text) = 0;
};

// The manager of this module, or null.
DocumentDirectory* ActiveDirectory();
// Installs (or, with null, removes) the manager of this module.
void SetActiveDirectory(DocumentDirectory* directory);

}  // namespace VELL
