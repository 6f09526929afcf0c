// Drawing skin images onto a surface: stretched, three-slice across or down,
// a frame without its centre, one frame of a strip, or unscaled.
//
// With the image's width W and height H, a = W / 3 and b = H / 3. The right
// third of an image is its last a columns and the bottom third its last b
// rows, so that pictures whose sides are not multiples of three keep their
// true edges.
//
// Pictures with an alpha plane or a transparent palette colour are blended
// over what the surface shows; others are copied. Stretched pieces take the
// nearest pixel, so that neighbouring slices never bleed into each other; a
// whole see-through picture stretched (mode 0) is interpolated, as
// Picture::Paint does.
#pragma once

#include "skin/Drawable.h"

class Picture;

namespace VELL {

class ImageReference;
class Surface;

// Draws `image` into `target` by an image mode of the Repeat keyword
// (kRepeatNone stretched, kRepeatX, kRepeatY, kRepeatCenter, kRepeatFrame:
// frame `frame_index` of `frame_count` equal frames side by side). A missing
// image, an empty target and a frame outside the strip draw nothing.
void DrawImage(Surface& surface, const ImageReference* image, const Rect& target, int mode,
               int frame_count = 1, int frame_index = 0);
// Draws the image unscaled from the target's top-left corner, cropped to it.
void DrawImageUnscaled(Surface& surface, const ImageReference* image, const Rect& target);

// The same for a picture held outside a reference (converted on every call).
void DrawPicture(Surface& surface, const ::Picture& picture, const Rect& target, int mode,
                 int frame_count = 1, int frame_index = 0);

}  // namespace VELL
