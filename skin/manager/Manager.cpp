/*
 * Keeps the program's one directory of skin documents keyed by name and resolves "#id" and
 * "#doc.id" texts to references and styles in them. Create installs the manager as the active
 * directory only when none is installed, and the destructor deletes every document before
 * uninstalling itself if it is still the active one. Name lookup tries an exact match first, then
 * a case-insensitive one.
 */
#include "skin/manager/Manager.h"

#include <algorithm>
#include <cctype>

#include "platform/system/SpecialFolders.h"
#include "skin/Document.h"
#include "skin/elements/StyleElement.h"

namespace VELL {
namespace {

// The name after '#' and, for "doc.id", the document and the id.
bool SplitQualified(const std::string& text, std::string* document, std::string* id) {
  // The dot splits at its first occurrence, so "#a.b.c" gives document "a" and id "b.c"; "#" alone
  // gives empty ones.
  if (text.empty() || text.front() != '#') return false;
  const std::string name = text.substr(1);
  const size_t dot = name.find('.');
  if (dot == std::string::npos) {
    document->clear();
    *id = name;
  } else {
    *document = name.substr(0, dot);
    *id = name.substr(dot + 1);
  }
  return true;
}

}  // namespace

std::unique_ptr<Manager> Manager::Create() {
  // A second manager is refused while one is installed.
  if (ActiveDirectory() != nullptr) return nullptr;
  const std::string program = platform::ExecutablePath();
  const size_t cut = program.rfind('/');
  // The base folder keeps the trailing slash: "/opt/app/run" gives "/opt/app/".
  if (program.empty() || cut == std::string::npos) return nullptr;
  std::unique_ptr<Manager> manager(new Manager());
  manager->base_folder_ = program.substr(0, cut + 1);
  SetActiveDirectory(manager.get());
  return manager;
}

Manager::~Manager() {
  RemoveAll();
  if (ActiveDirectory() == this) SetActiveDirectory(nullptr);
}

void Manager::AddDocument(std::unique_ptr<Document> document) {
  if (document == nullptr) return;
  const std::string name = document->Name();
  // A document already under this name is deleted when replaced.
  documents_[name] = std::move(document);
}

Document* Manager::FindDocument(std::string_view name) const {
  auto found = documents_.find(name);
  if (found != documents_.end()) return found->second.get();
  // Names reach here lower-cased from reference texts.
  for (const auto& [key, document] : documents_) {
    // When several keys differ from the name only in case, the first in map order wins.
    if (key.size() == name.size() &&
        std::equal(key.begin(), key.end(), name.begin(), [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); }))
      return document.get();
  }
  return nullptr;
}

bool Manager::RemoveDocument(std::string_view name) {
  auto found = documents_.find(name);
  // Unlike FindDocument, only an exact name removes.
  if (found == documents_.end()) return false;
  documents_.erase(found);
  return true;
}

void Manager::RemoveAll() { documents_.clear(); }

Reference* Manager::FindReference(const std::string& text, const std::string& kind) const {
  std::string document;
  std::string id;
  if (!SplitQualified(text, &document, &id)) return nullptr;
  for (const auto& [name, candidate] : documents_) {
    // With a document part, every other document is skipped, and a name that resolves to none
    // skips them all; without one, documents are searched in name order and the first match wins.
    if (!document.empty() && candidate.get() != FindDocument(document)) continue;
    if (Reference* found = candidate->FindNamedReference(id, kind)) return found;
  }
  return nullptr;
}

const StyleElement* Manager::FindStyle(const std::string& text) const {
  std::string document;
  std::string id;
  if (!SplitQualified(text, &document, &id)) return nullptr;
  for (const auto& [name, candidate] : documents_) {
    if (!document.empty() && candidate.get() != FindDocument(document)) continue;
    if (const StyleElement* found = candidate->FindStyle(id)) return found;
  }
  return nullptr;
}

}  // namespace VELL
