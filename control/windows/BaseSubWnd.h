// CBaseSubWnd: the skinned dialog under the login, album, new-album, upload
// progress and error windows. It adds a status line in three colours (the
// skin's "Status" text), its own Tab order through a ring of child windows,
// Enter as "accept" whichever child has the focus, and the program's icons.
#pragma once

#include <string>
#include <vector>

#include "platform/draw/DrawTypes.h"
#include "skin/host/VellHostDialog.h"

class IClientView;

class CBaseSubWnd : public VELL::VellHostDialog {
 public:
  // Colours of the status line.
  static constexpr platform::COLORREF kNormalColour = platform::RGB(0x5F, 0x5F, 0x5F);
  static constexpr platform::COLORREF kNormalColourAlone = platform::RGB(0x38, 0x38, 0x38);
  static constexpr platform::COLORREF kInformationColour = platform::RGB(0x18, 0x8D, 0x09);
  static constexpr platform::COLORREF kErrorColour = platform::RGB(0xED, 0x1B, 0x23);
  // The skin element that holds the status line.
  static constexpr const char* kStatusId = "Status";

  // `view` may be null for windows shown on their own (developer tools).
  CBaseSubWnd(IClientView* view, HWND parent, std::string location);
  ~CBaseSubWnd() override;

  IClientView* ClientView() const { return view_; }
  platform::COLORREF NormalColour() const { return normal_colour_; }

  // Shows `text` in the status line in `colour`; nothing when the skin has no "Status".
  void SetStatus(const std::string& text, platform::COLORREF colour);
  void SetStatus(const std::string& text) { SetStatus(text, normal_colour_); }

  // The style text the status line is given for `colour`: "font-color:#RRGGBB".
  static std::string StatusStyle(platform::COLORREF colour);

  // Tab and Enter are the window's own, before any child sees them.
  bool PreTranslateMessage(platform::MSG& msg) override;

  // Moves the focus to the next window of the ring (wrapping to the first).
  void FocusNext();

 protected:
  // Enter, wherever the focus is; nothing here.
  virtual void OnAccept() {}

  DWORD CreationStyle() const override;
  int OnCreate(platform::CREATESTRUCT* create) override;
  void OnDestroy() override;

  // The child windows in Tab order; the derived window fills it.
  std::vector<HWND> focus_ring_;

 private:
  void ReleaseIcons();

  IClientView* view_;
  platform::COLORREF normal_colour_;
  platform::HICON large_icon_ = nullptr;
  platform::HICON small_icon_ = nullptr;
};
