/*
 * Computes, without any window, which piece of a picture strip a drawn button shows and where it
 * goes. A strip is split into equal frames by integer division, and frames are indexed by State,
 * so kNormal is the leftmost frame.
 */
#include "control/widgets/ZQButtonLayout.h"

#include <algorithm>

namespace zq_button {

using platform::RECT;

State StateOf(bool pushed, bool enabled, bool mouse_inside) {
  if (pushed) return kPressed;
  if (!enabled) return kDisabled;
  return mouse_inside ? kHover : kNormal;
}

std::array<Slice, 3> ThreeSlices(int image_width, int image_height, State state, const RECT& client) {
  // For example, a 300-wide strip in kHover over a client 100 wide gives frame 75, cap 25 and
  // origin 75. The sources are 75–100, 100–125 and 125–150, and the targets are 0–25, 25–75 and
  // 75–100, so the 25-wide middle is stretched to 50.
  const int frame = image_width / kBackgroundFrames;
  const int cap = frame / 3;
  const int origin = frame * static_cast<int>(state);
  const int height = client.bottom - client.top;
  // NOTE: on a button narrower than two caps the middle is dropped and the
  // caps overlap, the right one drawn last.
  const int middle = std::max(0, static_cast<int>(client.right - client.left) - 2 * cap);
  std::array<Slice, 3> slices;
  slices[0] = {RECT{origin, 0, origin + cap, image_height},
               RECT{client.left, client.top, client.left + cap, client.top + height}};
  slices[1] = {RECT{origin + cap, 0, origin + frame - cap, image_height},
               RECT{client.left + cap, client.top, client.left + cap + middle, client.top + height}};
  slices[2] = {RECT{origin + frame - cap, 0, origin + frame, image_height},
               RECT{client.right - cap, client.top, client.right, client.top + height}};
  return slices;
}

Slice WholeFrame(int image_width, int image_height, State state, const RECT& client) {
  const int frame = image_width / kBackgroundFrames;
  const int origin = frame * static_cast<int>(state);
  return {RECT{origin, 0, origin + frame, image_height}, client};
}

int RadioFrame(State state, bool checked) {
  // Disabled maps to frame 0; for example, pressed and checked gives 2 + 3 = 5.
  const int shown = state == kDisabled ? kNormal : state;
  return checked ? shown + 3 : shown;
}

Slice RadioSlice(int image_width, int image_height, int frame, const RECT& client) {
  // With a 96-wide strip each frame is 16 wide, so frame 4 takes source columns 64 to 80.
  const int width = image_width / kRadioFrames;
  return {RECT{frame * width, 0, (frame + 1) * width, image_height},
          RECT{client.left, client.top, client.left + width, client.bottom}};
}

IconAndText PlaceIconAndText(const RECT& client, platform::SIZE icon, int text_width) {
  const int width = client.right - client.left, height = client.bottom - client.top;
  // For a client 100 × 30, a 16 × 16 icon and text 40 wide: x = (100 − 40 − 16 − 5) / 2 = 19 and y
  // = 7. The text then starts at 40.
  const int x = client.left + (width - text_width - icon.cx - kIconGap) / 2;
  const int y = client.top + (height - icon.cy) / 2;
  IconAndText placed;
  placed.icon = RECT{x, y, x + icon.cx, y + icon.cy};
  placed.text = RECT{x + icon.cx + kIconGap, client.top, client.right, client.bottom};
  return placed;
}

}  // namespace zq_button
