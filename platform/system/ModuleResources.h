// Resource tables compiled into modules. Each module (the control library, a
// program, a test program) that has resources carries one generated table and
// registers it when the module is loaded; a lookup names an address inside the
// module that asks, so a module only ever sees its own resources.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

// One resource: a number and a type name, as written in the module's manifest.
struct ModuleResource {
  unsigned id;
  const char* type;
  const std::uint8_t* data;
  std::size_t size;
};

// The resources of one module, as the build generates them.
struct ModuleResourceTable {
  const ModuleResource* resources;
  std::size_t count;
};

// Registers the table of the module that holds `table` (called from the
// module's own static initialiser). A second table of the same module replaces
// the first.
void RegisterModuleResources(const ModuleResourceTable* table);
// Forgets the table again (called when the module is unloaded).
void UnregisterModuleResources(const ModuleResourceTable* table);

// The bytes of resource `id` of `type` (types compared without regard to
// case) in the module that holds `address_in_module`; empty when that module
// has no table or no such resource.
std::span<const std::uint8_t> FindModuleResource(const void* address_in_module, unsigned id,
                                                 std::string_view type);

}  // namespace platform
