#include "skin/SkinLoader.h"

#include "codec/Picture.h"
#include "platform/system/ModuleResources.h"
#include "skin/CExtractFiles.h"
#include "skin/Document.h"
#include "skin/Location.h"

namespace VELL {
namespace {

// An object of the engine itself: its address names the module that holds the engine.
const char kEngineModuleAnchor = 0;
// The module whose resources "res://" names.
const void* g_resource_module = &kEngineModuleAnchor;

std::unique_ptr<::Picture> Decoded(Document* document, ::Picture&& picture, bool ok) {
  if (ok) return std::make_unique<::Picture>(std::move(picture));
  if (document != nullptr) document->AddError(0, picture.LastError());
  return nullptr;
}

std::unique_ptr<::Picture> LoadFromPackage(Document* document, const std::string& location) {
  std::string bytes;
  std::string error;
  if (!ReadPackageFile(location, &bytes, &error)) {
    if (document != nullptr) document->SetLastError(error);
    return nullptr;
  }
  ::Picture picture;
  const bool ok = picture.LoadFromMemory(bytes.data(), bytes.size(), ImageTypeOfPath(location));
  return Decoded(document, std::move(picture), ok);
}

std::unique_ptr<::Picture> LoadFromResource(Document* document, const std::string& location) {
  unsigned id = 0;
  std::string type;
  ::Picture picture;
  // Resources are always PNG pictures.
  bool ok = false;
  if (ParseResourceLocation(location, &id, &type)) {
    const std::span<const uint8_t> bytes = platform::FindModuleResource(g_resource_module, id, type);
    ok = picture.LoadFromResource(bytes.data(), bytes.size(), kImagePng);
  }
  if (!ok && picture.LastError().empty()) picture.SetError("Unable to load resource!");
  return Decoded(document, std::move(picture), ok);
}

}  // namespace

void SetResourceModule(const void* address_in_module) {
  g_resource_module = address_in_module != nullptr ? address_in_module : &kEngineModuleAnchor;
}

std::span<const uint8_t> FindEngineResource(std::string_view location) {
  unsigned id = 0;
  std::string type;
  if (!ParseResourceLocation(location, &id, &type)) return {};
  return platform::FindModuleResource(g_resource_module, id, type);
}

bool ReadPackageFile(const std::string& location, std::string* bytes, std::string* error) {
  std::string package;
  std::string inner;
  CExtractFiles files;
  if (!SplitPackageLocation(location, &package, &inner) || !files.Open(ToDiskPath(package))) {
    *error = kPackageMissing;
    return false;
  }
  if (!files.Find(inner, nullptr)) {
    *error = kPackageEntryMissing;
    return false;
  }
  if (!files.ExtractToString(inner, bytes)) {
    *error = kPackageReadFailed;
    return false;
  }
  return true;
}

std::unique_ptr<::Picture> LoadSkinImage(Document* document, const std::string& source) {
  if (source.empty()) return nullptr;
  const std::string base = document != nullptr ? document->BaseFolder() : std::string();
  // NOTE: a source that names a resource (or a web address) is taken as it
  // is; combined with a base folder its "//" would turn into "\\" and the
  // resource would no longer be recognised in a document read from a file.
  std::string path = source;
  LocationKind kind = ClassifyLocation(source);
  if (kind == LocationKind::kFile || kind == LocationKind::kPackage) {
    path = ResolveLocation(base, source);
    kind = ClassifyLocation(path);
    if (kind == LocationKind::kFile && document != nullptr &&
        (document->Kind() == LocationKind::kResource || document->Kind() == LocationKind::kPackage))
      kind = document->Kind();
  }
  switch (kind) {
    case LocationKind::kFile: {
      ::Picture picture;
      const bool ok = picture.LoadFromFile(ToDiskPath(path), ImageTypeOfPath(path));
      return Decoded(document, std::move(picture), ok);
    }
    case LocationKind::kPackage: return LoadFromPackage(document, path);
    case LocationKind::kResource: return LoadFromResource(document, path);
    default: return nullptr;  // web, ftp and engine locations have no loader
  }
}

}  // namespace VELL
