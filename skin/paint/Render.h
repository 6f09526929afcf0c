// Pictures of skinned windows without a screen: the window element's whole
// tree painted into a bitmap, for skin-view --png, tests and benchmarks.
#pragma once

#include <memory>
#include <string>

#include "platform/draw/DrawTypes.h"

class Picture;

namespace VELL {

class Surface;
class WindowElement;

// Paints `window` and everything on it onto `dc` (a context of the window's
// client size, such as a host window's off-screen bitmap).
void PaintWindow(WindowElement& window, platform::HDC dc);

// Paints `window` and everything on it into a new surface holding a 32-bit
// bitmap of width × height (the window's own size when either is 0 or less).
// Null when the bitmap cannot be made (an empty or absurd size).
std::unique_ptr<Surface> RenderWindow(WindowElement& window, int width = 0, int height = 0);

// The pixels of a bitmap surface as a 24-bit picture, with an alpha plane
// when some pixel is not opaque. False for a surface without a bitmap.
bool SurfaceToPicture(const Surface& surface, ::Picture& picture);

// Writes a bitmap surface as a PNG file.
bool SavePng(const Surface& surface, const std::string& path);

// RenderWindow, then SavePng.
bool RenderWindowToPng(WindowElement& window, const std::string& path, int width = 0, int height = 0);

}  // namespace VELL
