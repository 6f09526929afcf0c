// Tessel's drawn buttons over the platform push button: a four-state picture
// strip as the background (normal, hover, pressed, disabled) laid out in three
// slices, an optional icon beside the caption, and radio buttons whose look is
// a six-frame strip. Pictures come from the library's PNG resources.
#pragma once

#include <string>
#include <string_view>

#include "control/widgets/PicturePieces.h"
#include "control/widgets/ZQButtonLayout.h"
#include "platform/controls/Button.h"

class CZQButton : public platform::CButton {
 public:
  // The look the product gives its buttons.
  static constexpr platform::COLORREF kTextColour = platform::RGB(0x39, 0x39, 0x39);
  static constexpr platform::COLORREF kDisabledTextColour = platform::RGB(0x80, 0x80, 0x80);
  static constexpr double kFontPoints = 8.6;

  CZQButton();
  ~CZQButton() override;

  // A radio style (BS_RADIOBUTTON, BS_AUTORADIOBUTTON) keeps the platform's
  // radio behaviour and makes this a radio button; every other style becomes
  // an owner-drawn push button.
  bool Create(const std::string& text, DWORD style, const platform::RECT& rect, HWND parent, UINT id);

  // Loads the four-state background strip from resource `id` of `type`
  // ("PNG"); false (and no background) when it cannot be decoded.
  bool SetBackgroundImage(unsigned id, std::string_view type);
  // Loads the icon: a push button draws it whole beside the caption, a radio
  // button one of its six frames.
  bool SetIconImage(unsigned id, std::string_view type);
  // What is painted under the pictures (their rounded corners show it).
  void SetFillColour(platform::COLORREF colour);
  // Three slices (the default) or the whole frame stretched.
  void SetThreeSlice(bool on);

  bool IsRadio() const { return radio_; }
  // The state the next painting shows.
  zq_button::State PaintState() const;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  // Paints the whole button onto `dc` (an off-screen bitmap of the client's size).
  virtual void PaintButton(platform::HDC dc, const platform::RECT& client);

  bool radio_ = false;

 private:
  void OnPaint();
  void PaintCaption(platform::HDC dc, const platform::RECT& client);
  void Repaint();

  bool threeSlice_ = true;
  // Set by the leave notification, cleared by the next move over the button.
  bool mouseOutside_ = true;
  platform::COLORREF fill_;
  widget_pictures::PiecePicture background_;
  widget_pictures::PiecePicture icon_;
  platform::HFONT ownFont_ = nullptr;
};

// A radio button drawn from a six-frame strip (set with SetIconImage); it
// draws no caption.
class CZQRadioButton : public CZQButton {
 public:
  CZQRadioButton() { radio_ = true; }
};
