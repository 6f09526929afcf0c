/*
 * Paints push buttons, check boxes, radio buttons, fields and progress bars straight from a
 * ClickState and the palette. Small private helpers provide frames, insets, labels, the check mark
 * and an anti-aliased disc. The button painters pick colours with disabled taking priority over
 * pressed and pressed over hovered. They then fill, frame and label, and draw the focus ring last
 * so it sits on top. Each font and pen selected into the context is restored before returning.
 */
#include "platform/controls/ControlLook.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/draw/Bitmap.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/DrawObjects.h"
#include "platform/draw/Shapes.h"
#include "platform/draw/Text.h"

namespace platform::look {
namespace {

void Frame(HDC dc, const RECT& rect, COLORREF colour) { Draw3dRect(dc, rect, colour, colour); }

// Shrinks by the same amount on every side; Inset(rect, 1) lies just within a one-pixel frame.
RECT Inset(const RECT& rect, LONG by) { return RECT{rect.left + by, rect.top + by, rect.right - by, rect.bottom - by}; }

// A filled disc (and a ring around it) with soft edges, drawn through a small
// 32-bit bitmap: the drawing layer has no ellipses, and soft edges look better.
void PaintDisc(HDC dc, int x, int y, int size, COLORREF fill, COLORREF ring, double dot_radius, COLORREF dot) {
  std::uint8_t* bits = nullptr;
  int stride = 0;
  HBITMAP bitmap = CreateBitmap32(size, size, &bits, &stride);
  if (bitmap == nullptr) return;
  const double centre = size / 2.0;
  const double outer = size / 2.0;
  for (int row = 0; row < size; ++row) {
    for (int col = 0; col < size; ++col) {
      double d = std::hypot(col + 0.5 - centre, row + 0.5 - centre);
      // Gives the coverage of a pixel whose centre lies d from the disc centre: 1 well inside, 0
      // well outside and 0.5 exactly on the edge. With size 13 the centre is 6.5. The pixel at
      // column 0, row 6 has d 6.0, so its outer coverage is 1 and its inner coverage (radius 5.5)
      // is 0, making it pure ring colour.
      auto coverage = [&](double radius) { return std::clamp(radius - d + 0.5, 0.0, 1.0); };
      double a_outer = coverage(outer);
      double a_inner = coverage(outer - 1.0);
      double a_dot = dot_radius > 0 ? coverage(dot_radius) : 0.0;
      // Ring over fill over nothing, then the dot on top.
      double r = GetRValue(ring) * (a_outer - a_inner) + GetRValue(fill) * a_inner;
      double g = GetGValue(ring) * (a_outer - a_inner) + GetGValue(fill) * a_inner;
      double b = GetBValue(ring) * (a_outer - a_inner) + GetBValue(fill) * a_inner;
      // The dot colour is scaled by a_outer so the result stays premultiplied, like the ring and
      // fill above.
      r = r * (1 - a_dot) + GetRValue(dot) * a_dot * a_outer;
      g = g * (1 - a_dot) + GetGValue(dot) * a_dot * a_outer;
      b = b * (1 - a_dot) + GetBValue(dot) * a_dot * a_outer;
      std::uint8_t* pixel = bits + row * stride + col * 4;
      // Premultiplied BGRA.
      pixel[0] = static_cast<std::uint8_t>(std::lround(b));
      pixel[1] = static_cast<std::uint8_t>(std::lround(g));
      pixel[2] = static_cast<std::uint8_t>(std::lround(r));
      pixel[3] = static_cast<std::uint8_t>(std::lround(a_outer * 255));
    }
  }
  MarkBitmapDirty(bitmap);
  DrawBitmap(dc, RECT{x, y, x + size, y + size}, bitmap, RECT{0, 0, size, size}, true, false);
  DeleteObject(bitmap);
}

void PaintCheckMark(HDC dc, int x, int y, COLORREF colour) {
  HPEN pen = CreatePen(PS_SOLID, 2, colour);
  HPEN old = SelectObject(dc, pen);
  MoveToEx(dc, x + 3, y + 6, nullptr);
  LineTo(dc, x + 5, y + 9);
  LineTo(dc, x + 10, y + 3);
  SelectObject(dc, old);
  DeleteObject(pen);
}

void PaintLabel(HDC dc, RECT rect, std::string_view text, HFONT font, bool enabled, UINT format) {
  HFONT old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, enabled ? kText : kDisabledText);
  DrawText(dc, text, &rect, format);
  SelectObject(dc, old);
}

}  // namespace

void PaintPushButton(HDC dc, const RECT& rect, const ClickState& state, bool is_default, std::string_view text,
                     HFONT font) {
  COLORREF face = kFace, border = is_default ? kAccent : kBorder;
  if (!state.enabled) {
    face = kFaceDisabled;
    border = kBorderDisabled;
  } else if (state.pressed) {
    face = kFacePressed;
    border = kAccentPressed;
  } else if (state.hovered) {
    face = kFaceHover;
    border = is_default ? kAccent : kBorderHover;
  }
  FillSolidRect(dc, rect, face);
  Frame(dc, rect, border);
  // A second frame one pixel inside doubles the border of an enabled default button.
  if (is_default && state.enabled) Frame(dc, Inset(rect, 1), border);
  RECT label = rect;
  if (state.pressed) {
    label.top += 1;
    label.bottom += 1;
  }
  PaintLabel(dc, label, text, font, state.enabled, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (state.focused && state.enabled) DrawFocusRect(dc, Inset(rect, 3));
}

void PaintCheckButton(HDC dc, const RECT& rect, const ClickState& state, bool radio, std::string_view text,
                      HFONT font) {
  const int top = rect.top + (rect.bottom - rect.top - kBoxSize) / 2;
  const int left = rect.left;
  const bool checked = state.checked != 0;
  // The ring turns accent on hover and also while pressed, which can hold without hover during a
  // Space press.
  COLORREF ring = !state.enabled ? kBorderDisabled : (state.hovered || state.pressed) ? kAccent : kBoxBorder;
  COLORREF fill = !state.enabled ? kFaceDisabled : state.pressed ? kFacePressed : kWindow;
  if (radio) {
    // A checked, enabled radio button takes the accent ring and a dot of radius 3. An unchecked
    // one passes radius 0, which draws no dot.
    PaintDisc(dc, left, top, kBoxSize, fill, checked && state.enabled ? kAccent : ring, checked ? 3.0 : 0.0,
              state.enabled ? kAccent : kDisabledText);
  } else {
    RECT box{left, top, left + kBoxSize, top + kBoxSize};
    // A checked box is a solid square with a mark in the window colour; the frame is drawn only
    // when the box is unchecked.
    if (checked) {
      FillSolidRect(dc, box, state.enabled ? (state.pressed ? kAccentPressed : kAccent) : kDisabledText);
      PaintCheckMark(dc, left, top, kWindow);
    } else {
      FillSolidRect(dc, box, fill);
      Frame(dc, box, ring);
    }
  }
  RECT label{left + kBoxSize + kBoxGap, rect.top, rect.right, rect.bottom};
  PaintLabel(dc, label, text, font, state.enabled, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  if (state.focused && state.enabled && !text.empty()) {
    // DT_CALCRECT only measures, so the focus ring hugs the text's own width rather than the whole
    // label area. It is centred vertically like the label, with one pixel to spare above and
    // below.
    RECT measure = label;
    HFONT old = SelectObject(dc, font);
    DrawText(dc, text, &measure, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
    SelectObject(dc, old);
    LONG height = measure.bottom - measure.top;
    RECT ring_rect{label.left - 2, rect.top + (rect.bottom - rect.top - height) / 2 - 1, measure.right + 2, 0};
    ring_rect.bottom = ring_rect.top + height + 2;
    DrawFocusRect(dc, ring_rect);
  }
}

void PaintField(HDC dc, const RECT& rect, bool enabled) {
  FillSolidRect(dc, rect, enabled ? kWindow : kFaceDisabled);
  Frame(dc, rect, kBorder);
}

void PaintProgressBar(HDC dc, const RECT& rect, int low, int high, int pos) {
  FillSolidRect(dc, rect, kTrack);
  Frame(dc, rect, kTrackBorder);
  // An empty or inverted range leaves just the track.
  if (high <= low) return;
  pos = std::clamp(pos, low, high);
  const RECT inner = Inset(rect, 1);
  // The product is taken in 64 bits so that wide bars with large ranges do not overflow. For
  // example, an inner width of 198, a range of 0 to 100 and pos 50 give 198*50/100 = 99 pixels.
  const LONG width = static_cast<LONG>(static_cast<int64_t>(inner.right - inner.left) * (pos - low) / (high - low));
  if (width > 0) FillSolidRect(dc, RECT{inner.left, inner.top, inner.left + width, inner.bottom}, kAccent);
}

}  // namespace platform::look
