// The look of Tessel's pictures in one place: colours, radii, line weights and
// type. Every picture of the catalogue (Pictures.cpp) takes its colours and
// shapes from here, so a change of accent or radius changes the whole product
// at once. Colours that the windows themselves paint (the dialog back colour,
// the grey panels and their lines) are fixed by the windows; they are repeated
// here so that the pictures drawn onto them match.
#pragma once

#include <cstdint>

namespace art {

struct Colour {
  double r, g, b;
};

// 0xRRGGBB as written in a stylesheet.
constexpr Colour Hex(std::uint32_t rgb) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

namespace look {

// --- Colours ---------------------------------------------------------------

// The one accent: a calm blue for selection, the primary action and icons.
constexpr Colour kAccent = Hex(0x2F6DB8);
constexpr Colour kAccentDark = Hex(0x235A9C);
constexpr Colour kAccentBorder = Hex(0x6F9AD0);
constexpr Colour kAccentTint = Hex(0xEAF2FB);
constexpr Colour kAccentTintDeep = Hex(0xD5E4F6);

// Ink for titles and glyphs.
constexpr Colour kInk = Hex(0x2A2F36);
constexpr Colour kInkSoft = Hex(0x5E6570);

// Warnings and removal.
constexpr Colour kDanger = Hex(0xD64550);
constexpr Colour kDangerDark = Hex(0xB3343E);
constexpr Colour kDangerTint = Hex(0xFBECEC);
constexpr Colour kDangerBorder = Hex(0xD99AA0);

// The three quantities of the storage panel: space left, space used, pictures waiting.
constexpr Colour kRemaining = Hex(0xE6E8EC);
constexpr Colour kUsed = Hex(0x3A9A5B);
constexpr Colour kQueued = Hex(0xEE9330);

// Surfaces fixed by the windows.
constexpr Colour kDialogBack = Hex(0xF5F4F4);  // the skins' window back colour
constexpr Colour kPanelBack = Hex(0x919191);   // upload tool bar and storage panel
constexpr Colour kFrameLine = Hex(0x858484);   // the panes' one-pixel frame
constexpr Colour kPaneOutside = Hex(0xFFFFFF); // what surrounds the panes

// Dialog chrome.
constexpr Colour kTitleBack = Hex(0xFFFFFF);
constexpr Colour kTitleRule = Hex(0xE3E4E7);
constexpr Colour kWindowBorder = Hex(0xA9AFB8);

// Controls.
constexpr Colour kControlBorder = Hex(0xBFC4CB);
constexpr Colour kControlFaceTop = Hex(0xFFFFFF);
constexpr Colour kControlFaceBottom = Hex(0xF1F3F5);
constexpr Colour kFieldBorder = Hex(0xB9BEC6);
constexpr Colour kFieldBack = Hex(0xFFFFFF);
constexpr Colour kDisabledFace = Hex(0xEAECEE);
constexpr Colour kDisabledBorder = Hex(0xD2D5D9);
constexpr Colour kSysButtonHover = Hex(0xE4E7EB);
constexpr Colour kSysButtonPress = Hex(0xD2D6DC);

// Transparency of the soft shadows under raised things.
constexpr double kShadowAlpha = 0.16;

// --- Shapes ----------------------------------------------------------------

constexpr double kWindowRadius = 6;   // dialog corners (cut from the window shape)
constexpr double kControlRadius = 3;  // buttons, badges, legend squares, fields of the panel
constexpr double kLargeControlRadius = 5;  // the 36-pixel start button
constexpr double kGlyphStroke = 1.5;  // strokes of ×, +, −, arrows

// Dialog layout the window backgrounds must agree with: the title bar ends
// with a rule above the first row that dialogs use (y 29 and below).
constexpr int kTitleBarHeight = 26;

// --- Type ------------------------------------------------------------------

// The pinned faces: WenQuanYi Micro Hei for Chinese, DejaVu Sans for Latin.
constexpr const char* kFontFamily = "WenQuanYi Micro Hei, DejaVu Sans";
constexpr double kTitlePixels = 13;

}  // namespace look
}  // namespace art
