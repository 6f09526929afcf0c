// Window shapes from skin pictures: the pixels that are not the key colour
// make the region; a window that is not see-through keeps its picture's four
// corners and fills the rest of any size with rectangles.
#pragma once

#include "platform/draw/DrawTypes.h"

class Picture;

namespace VELL {

// Magenta, with a tolerance of 16 in each channel: red 255, green 0 to 16,
// blue 255 lie outside the shape.
constexpr platform::COLORREF kShapeKey = platform::RGB(255, 0, 255);
constexpr int kShapeTolerance = 16;

// The region of every pixel of the picture that is not the key colour
// (alpha plays no part), in the picture's coordinates; null without pixels.
platform::HRGN RegionFromPicture(const ::Picture& picture, platform::COLORREF key = kShapeKey,
                                 int tolerance = kShapeTolerance);

// Cuts the four corner pieces (a third of the picture's width and height
// each; the right and bottom ones are the last thirds) out of `whole`, each
// moved to start at (0, 0): top-left, top-right, bottom-left, bottom-right.
void CutCornerRegions(platform::HRGN whole, int picture_width, int picture_height, platform::HRGN corners[4]);

// The region of a window of width × height: the corners moved to the corners
// of that size, joined with the bands between them and the middle. `corner_w`
// and `corner_h` are the corner pieces' size.
platform::HRGN JoinCornerRegions(platform::HRGN const corners[4], int corner_w, int corner_h, int width,
                                 int height);

}  // namespace VELL
