/*
 * Keeps a process-wide map from each module's load address to its resource table. Registering,
 * removing and looking up each turn their pointer into a module base with dladdr and take the
 * registry mutex, so they may run on several threads. A lookup scans the module's table in order
 * for a matching id and a type name that matches regardless of case.
 */
#include "platform/system/ModuleResources.h"

#include <dlfcn.h>
#include <strings.h>

#include <map>
#include <mutex>

namespace platform {
namespace {

// Tables by the load address of their module. Modules register from static
// initialisers while the loader runs, possibly on several threads.
struct Registry {
  std::mutex mutex;
  std::map<const void*, const ModuleResourceTable*> tables;
};

Registry& TheRegistry() {
  // A function-local static, so the registry exists before the first module's static initialiser
  // registers into it.
  static Registry registry;
  return registry;
}

// The load address of the module (executable or shared library) holding `address`.
const void* ModuleBase(const void* address) {
  Dl_info info{};
  if (address == nullptr || dladdr(address, &info) == 0) return nullptr;
  return info.dli_fbase;
}

bool SameType(const char* a, std::string_view b) {
  // Lengths are compared first because strncasecmp over b.size() alone would let a type "XMLX"
  // match a query "XML".
  return std::string_view(a).size() == b.size() && strncasecmp(a, b.data(), b.size()) == 0;
}

}  // namespace

void RegisterModuleResources(const ModuleResourceTable* table) {
  const void* base = ModuleBase(table);
  if (base == nullptr) return;
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  registry.tables[base] = table;
}

void UnregisterModuleResources(const ModuleResourceTable* table) {
  const void* base = ModuleBase(table);
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  auto found = registry.tables.find(base);
  // Erases only when the stored table is this one, so removing a table that was already replaced
  // leaves its successor registered.
  if (found != registry.tables.end() && found->second == table) registry.tables.erase(found);
}

std::span<const std::uint8_t> FindModuleResource(const void* address_in_module, unsigned id,
                                                 std::string_view type) {
  const void* base = ModuleBase(address_in_module);
  if (base == nullptr) return {};
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  auto found = registry.tables.find(base);
  if (found == registry.tables.end()) return {};
  const ModuleResourceTable& table = *found->second;
  for (std::size_t i = 0; i < table.count; ++i) {
    const ModuleResource& resource = table.resources[i];
    if (resource.id == id && SameType(resource.type, type)) return {resource.data, resource.size};
  }
  return {};
}

}  // namespace platform
