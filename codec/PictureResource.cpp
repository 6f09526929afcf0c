// Pictures from the resource table of the calling module.
#include "codec/Picture.h"
#include "platform/system/ModuleResources.h"

// NOTE: never inlined, so that the return address lies in the module of the
// caller: the control library finds its own resources, a program its own.
[[gnu::noinline]] bool Picture::LoadFromResource(unsigned id, std::string_view resource_type, int type) {
  const void* caller = __builtin_return_address(0);
  const std::span<const uint8_t> bytes = platform::FindModuleResource(caller, id, resource_type);
  return LoadFromResource(bytes.data(), bytes.size(), type);
}
