// Location strings of skin documents and images: their kinds, how a location
// is combined with a base folder, and how the engine's internal paths (which
// separate folders with '\') become paths on disk.
#pragma once

#include <string>
#include <string_view>

namespace VELL {

enum class LocationKind { kResource, kWeb, kFtp, kEngine, kPackage, kFile };

// The kind of a location, decided on its lower-cased text in the order
// res://, http://, ftp://, vell://, .jqp (only when the text up to and
// including ".jqp" names an existing file that is not a folder), file.
LocationKind ClassifyLocation(std::string_view location);

// Whether a location is relative: no ':' and neither "\\" nor "//", and (on
// this system) not starting with '/'.
bool IsRelativeLocation(std::string_view location);

// The base folder and a location combined into one path with '\' separators.
// A relative location climbs one base folder per "..\" it holds; any other
// location comes back as it is, with '/' turned into '\'.
std::string CombineLocation(std::string_view base, std::string_view location);

// CombineLocation, except that with no base folder a relative location stays
// relative (to the working folder) instead of starting at the root.
std::string ResolveLocation(std::string_view base, std::string_view location);

// An engine path as a path on disk: '\' becomes '/'.
std::string ToDiskPath(std::string_view path);

// A package location split into the package path (through ".jqp") and the
// path inside the package (after ".jqp" and one separator). False when the
// text holds no ".jqp".
bool SplitPackageLocation(std::string_view location, std::string* package, std::string* inner);

// The codec type of an image path by the first extension found in it:
// .bmp 1, .gif 2, .jpg 3, .pcx 6, .png 4, .tga 5, .wmf 7, otherwise 9.
int ImageTypeOfPath(std::string_view path);

// "res://ID|TYPE": the number before the first '|' and the type after the
// last one. False when the text after "res://" does not start with a number.
bool ParseResourceLocation(std::string_view location, unsigned* id, std::string* type);

}  // namespace VELL
