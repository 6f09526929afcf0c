// How the drawn controls look: one light palette and the painting of each
// control from its state, in one place so that the look can change here alone.
#pragma once

#include <string_view>

#include "platform/controls/ClickBehavior.h"
#include "platform/draw/DrawTypes.h"

namespace platform::look {

// The palette.
constexpr COLORREF kText = RGB(0x26, 0x2A, 0x2F);
constexpr COLORREF kDisabledText = RGB(0xA0, 0xA4, 0xA8);
constexpr COLORREF kAccent = RGB(0x2F, 0x7B, 0xD8);
constexpr COLORREF kAccentPressed = RGB(0x23, 0x62, 0xB0);
constexpr COLORREF kFace = RGB(0xF7, 0xF8, 0xFA);
constexpr COLORREF kFaceHover = RGB(0xEC, 0xF3, 0xFC);
constexpr COLORREF kFacePressed = RGB(0xD8, 0xE6, 0xF8);
constexpr COLORREF kFaceDisabled = RGB(0xF1, 0xF2, 0xF4);
constexpr COLORREF kBorder = RGB(0xC3, 0xC8, 0xCF);
constexpr COLORREF kBorderHover = RGB(0x7F, 0xAE, 0xE8);
constexpr COLORREF kBorderDisabled = RGB(0xDA, 0xDD, 0xE1);
constexpr COLORREF kBoxBorder = RGB(0x8A, 0x90, 0x99);
constexpr COLORREF kWindow = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kTrack = RGB(0xE6, 0xE9, 0xED);
constexpr COLORREF kTrackBorder = RGB(0xC9, 0xCE, 0xD5);

// The side of the square of check boxes and radio buttons.
constexpr int kBoxSize = 13;
// Space between the box and the text.
constexpr int kBoxGap = 5;

// A push button: face, border (accent for the default button), text centred
// with "&" mnemonics, focus ring inside.
void PaintPushButton(HDC dc, const RECT& rect, const ClickState& state, bool is_default, std::string_view text,
                     HFONT font);
// A check box or radio button: the box at the left, vertically centred, then the text.
void PaintCheckButton(HDC dc, const RECT& rect, const ClickState& state, bool radio, std::string_view text,
                      HFONT font);
// The field of an edit box, list or tree where no widget stands on it.
void PaintField(HDC dc, const RECT& rect, bool enabled);

// A progress bar: track and the filled part for pos within [low, high].
void PaintProgressBar(HDC dc, const RECT& rect, int low, int high, int pos);

}  // namespace platform::look
