/*
 * Provides stateless helpers for a skinned host window. One classifies a point as a sizing corner,
 * a sizing edge or client area. One writes the skin's size limits into a track-size request. One
 * cuts tooltip text to a byte limit without splitting a UTF-8 sequence. One maps a skin cursor
 * kind to a standard cursor id.
 */
#include "skin/host/HostFrame.h"

#include "platform/window/Cursor.h"
#include "skin/Keywords.h"

namespace VELL {
namespace {

// Half-open ranges: an edge of 4 pixels holds exactly the pixels L … L+3.
bool In(LONG value, LONG from, LONG to) { return value >= from && value < to; }

}  // namespace

LRESULT SkinHitTest(const platform::RECT& w, platform::POINT p, bool resizable, bool child) {
  // Child windows and non-resizable windows are client area everywhere, so they can never be sized
  // by their edges.
  if (child || !resizable) return HTCLIENT;
  const LONG e = kSizingEdge, g = kSizingGrip;
  // Corners are tested before edges, so a point inside both a corner square and an edge strip
  // counts as the corner.
  if (In(p.x, w.left, w.left + e) && In(p.y, w.top, w.top + e)) return HTTOPLEFT;
  if (In(p.x, w.right - e, w.right) && In(p.y, w.top, w.top + e)) return HTTOPRIGHT;
  if (In(p.x, w.left, w.left + e) && In(p.y, w.bottom - e, w.bottom)) return HTBOTTOMLEFT;
  // The bottom-right corner uses the grip size g instead of the edge e, so its hot square can
  // differ from the other three corners.
  if (In(p.x, w.right - g, w.right) && In(p.y, w.bottom - g, w.bottom)) return HTBOTTOMRIGHT;
  if (In(p.x, w.left + e, w.right - e) && In(p.y, w.top, w.top + e)) return HTTOP;
  if (In(p.x, w.left + e, w.right - e) && In(p.y, w.bottom - e, w.bottom)) return HTBOTTOM;
  if (In(p.x, w.left, w.left + e) && In(p.y, w.top + e, w.bottom - e)) return HTLEFT;
  if (In(p.x, w.right - e, w.right) && In(p.y, w.top + e, w.bottom - e)) return HTRIGHT;
  return HTCLIENT;
}

void ApplySkinSizeLimits(int min_width, int min_height, int max_width, int max_height,
                         platform::MINMAXINFO* limits) {
  limits->ptMinTrackSize = platform::POINT{min_width, min_height};
  // The minimum is written even when zero; the maximum only when both values are nonzero, so a 0
  // in either keeps what limits already held.
  if (max_width != 0 && max_height != 0) limits->ptMaxTrackSize = platform::POINT{max_width, max_height};
}

std::string TooltipText(std::string_view text) {
  size_t size = text.size() < kTooltipMaxBytes ? text.size() : kTooltipMaxBytes;
  // NOTE: continuation bytes (10xxxxxx) are never a place to cut.
  if (size < text.size())
    while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80) --size;
  return std::string(text.substr(0, size));
}

int SkinCursorId(int cursor_kind) {
  switch (cursor_kind) {
    // No cursor gives 0 rather than a cursor id.
    case kCursorNone:
      return 0;
    case kCursorCross:
      return IDC_CROSS;
    case kCursorHand:
      return IDC_HAND;
    case kCursorIBeam:
      return IDC_IBEAM;
    case kCursorSize:
      return IDC_SIZEALL;
    case kCursorWait:
      return IDC_WAIT;
    // NOTE: the display has no up-arrow or help cursor; the arrow stands for both.
    default:
      return IDC_ARROW;
  }
}

}  // namespace VELL
