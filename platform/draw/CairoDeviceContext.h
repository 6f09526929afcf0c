// The seam between the drawing layer and a display backend, the only place
// where Cairo types cross. Painting code never includes this header.
//
// While a window paints, the backend wraps the Cairo context of its draw
// handler: translated so that (0, 0) is the client origin of the window being
// painted and clipped to that window's part of the invalid area. The window
// core hands the HDC out from BeginPaint and the backend frees it after
// EndPaint. The context's own clip and transform stay the backend's: clipping
// through the HDC only narrows them, and ReleaseCairoDC leaves the Cairo
// context in the state it was given.
#pragma once

#include <cairo.h>

#include "platform/draw/DrawTypes.h"

namespace platform {

// A device context over `cr` (not owned) with the display's resolution.
HDC CreateCairoDC(cairo_t* cr, int pixels_per_inch = 96);
// Frees it; pen, brush and font selected into it are not freed.
void ReleaseCairoDC(HDC dc);

// The Cairo objects behind handles, for the backend (window shapes, drag
// images, icons from the theme). They stay owned by the handle.
cairo_region_t* GetRegionCairo(HRGN region);
cairo_surface_t* GetBitmapSurface(HBITMAP bitmap);
// A bitmap over a copy of an image surface (any format): for icons from the theme.
HBITMAP CreateBitmapFromSurface(cairo_surface_t* surface);

}  // namespace platform
