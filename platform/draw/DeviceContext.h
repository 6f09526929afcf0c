// Device contexts: where drawing goes and with which pen, brush, font, colours,
// clip and origin.
//
// Three kinds exist:
// - a memory context (CreateCompatibleDC) draws into the bitmap selected into
//   it; until one is selected it holds a 1 × 1 bitmap and drawing is lost;
// - a window context, made by the display backend over the Cairo context of a
//   paint (CairoDeviceContext.h). The window core hands it out between
//   BeginPaint and EndPaint: the Cairo context arrives translated so that
//   (0, 0) is the window's client origin and clipped to the area being
//   painted, and the backend frees the context after WM_PAINT returns. Code
//   that paints never sees Cairo; it only gets the HDC;
// - no context at all (null): every function then fails without effect.
//
// A context and the objects selected into it belong to one thread. Selecting
// an object returns the one it replaces, so that the caller can select it back
// before deleting its own. SaveDC / RestoreDC keep the selected objects,
// colours, modes, clip and origin.
#pragma once

#include "platform/draw/DrawTypes.h"

namespace platform {

// A memory context whose bitmaps are compatible with `reference` (any context
// or null: all bitmaps here are 32-bit); it takes the reference's pixels per
// inch. Free it with DeleteDC.
HDC CreateCompatibleDC(HDC reference);
// Frees a memory context. The objects selected into it are not freed.
bool DeleteDC(HDC dc);

// Selecting returns the previous object of that kind (null on failure). A
// bitmap can be selected into one memory context at a time; selecting it into
// a window context fails.
HPEN SelectObject(HDC dc, HPEN pen);
HBRUSH SelectObject(HDC dc, HBRUSH brush);
HFONT SelectObject(HDC dc, HFONT font);
HBITMAP SelectObject(HDC dc, HBITMAP bitmap);
// The object of a kind currently selected.
HPEN GetCurrentPen(HDC dc);
HBRUSH GetCurrentBrush(HDC dc);
HFONT GetCurrentFont(HDC dc);
HBITMAP GetCurrentBitmap(HDC dc);

// Pushes the context's state; returns its level (1 for the first), 0 on failure.
int SaveDC(HDC dc);
// Pops back to `level`, or to the last saved state for -1.
bool RestoreDC(HDC dc, int level);

// Text attributes; each setter returns the previous value.
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF colour);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
// COLORONCOLOR (nearest, the default) or HALFTONE (smooth) for StretchBlt.
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);

// The viewport origin: logical (0, 0) is drawn at this device point.
bool SetViewportOrgEx(HDC dc, LONG x, LONG y, POINT* previous);
bool GetViewportOrgEx(HDC dc, POINT* origin);

// Clipping, in logical coordinates. IntersectClipRect narrows the clip;
// SelectClipRgn replaces it with a copy of the region (given in device
// coordinates) or removes it for null. Both return the region kind.
int IntersectClipRect(HDC dc, LONG left, LONG top, LONG right, LONG bottom);
int ExcludeClipRect(HDC dc, LONG left, LONG top, LONG right, LONG bottom);
int SelectClipRgn(HDC dc, HRGN region);
// The smallest rectangle around what can be drawn now (logical coordinates).
int GetClipBox(HDC dc, RECT* rect);

// LOGPIXELSX / LOGPIXELSY: 96 unless the display backend gave its own.
int GetDeviceCaps(HDC dc, int index);

}  // namespace platform
