// Reading skin documents and images from their locations: resources of the
// module that holds the engine, files inside skin packages, plain files.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

class Picture;

namespace VELL {

class Document;

// Error texts of package reads, kept as the last error of the load.
inline constexpr char kPackageMissing[] = "Package file does not exist!";
inline constexpr char kPackageEntryMissing[] = "No special file in package!";
inline constexpr char kPackageReadFailed[] = "Read special packet file error!";

// Makes "res://" locations name the resources of the module holding
// `address_in_module` instead of the engine's own (null: the engine's again).
// For tools that show the skins of another module (skin-view --module).
void SetResourceModule(const void* address_in_module);

// The bytes of "res://ID|TYPE" among the resources of the module that holds
// the engine (or the one SetResourceModule named); empty when there is no
// such resource.
std::span<const uint8_t> FindEngineResource(std::string_view location);

// The bytes of the file a package location ("…\skin.jqp\folder\file") names.
// On failure `error` holds one of the three package messages.
bool ReadPackageFile(const std::string& location, std::string* bytes, std::string* error);

// The image of an image reference's source, found relative to the document's
// base folder; null when there is none or it does not decode (the codec's
// error is then added to the document's error list with code 0).
std::unique_ptr<::Picture> LoadSkinImage(Document* document, const std::string& source);

}  // namespace VELL
