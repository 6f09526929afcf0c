// Where the drawn buttons put their pictures and text: the state a button
// shows, the three slices of a background frame, the frame of a radio
// strip, and an icon beside the caption. Kept apart from the windows so
// that the rules can be checked without painting.
#pragma once

#include <array>

#include "platform/draw/DrawTypes.h"

namespace zq_button {

// The frames of a background strip, left to right.
enum State : int { kNormal = 0, kHover = 1, kPressed = 2, kDisabled = 3 };

constexpr int kBackgroundFrames = 4;
// Radio strips: normal, hover, pressed, then the same three checked.
constexpr int kRadioFrames = 6;
// Space between an icon and the caption.
constexpr int kIconGap = 5;

// Pressed wins over disabled, disabled over hover.
State StateOf(bool pushed, bool enabled, bool mouse_inside);

// One piece of a picture and where it goes on the button.
struct Slice {
  platform::RECT source;
  platform::RECT target;
};

// The three slices of frame `state` of a strip `image_width` × `image_height`
// laid over `client`: the left cap at the left edge and the right cap at the
// right edge at their own widths, the middle stretched between them, all at
// the client's height. A frame f wide has caps of f / 3; the middle takes
// what lies between them. Pieces with nothing to show are empty rectangles.
std::array<Slice, 3> ThreeSlices(int image_width, int image_height, State state,
                                 const platform::RECT& client);

// The background frame stretched whole over the client (three-slice off).
Slice WholeFrame(int image_width, int image_height, State state, const platform::RECT& client);

// The frame of a radio strip a button in `state` shows. A disabled button
// shows its normal frame: the strip has no disabled frames.
int RadioFrame(State state, bool checked);
// The radio frame `frame` of a strip at its own width, at the top-left
// corner of `client`, stretched to the client's height.
Slice RadioSlice(int image_width, int image_height, int frame, const platform::RECT& client);

// An icon beside the caption, the pair centred across the button: the icon
// at its own size, vertically centred; the caption's rectangle starts
// kIconGap right of it and runs to the client's right edge.
struct IconAndText {
  platform::RECT icon;
  platform::RECT text;
};
IconAndText PlaceIconAndText(const platform::RECT& client, platform::SIZE icon, int text_width);

}  // namespace zq_button
