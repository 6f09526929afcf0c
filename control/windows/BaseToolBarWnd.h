// CBaseToolBarWnd: the plain title strip above the two picture grids. It
// paints a grey band with a bottom line and the title at the left (cut with
// "..." before the buttons' room at the right); derived tool bars draw their
// extras over it and enable their buttons in UpdateState.
#pragma once

#include <string>

#include "platform/draw/DrawTypes.h"
#include "platform/window/Wnd.h"

class IClientView;

class CBaseToolBarWnd : public platform::CWnd {
 public:
  static constexpr platform::COLORREF kBackColour = platform::RGB(0xDA, 0xDA, 0xDA);
  static constexpr platform::COLORREF kLineColour = platform::RGB(0x85, 0x84, 0x84);
  static constexpr platform::COLORREF kTextColour = platform::RGB(0x47, 0x47, 0x47);
  static constexpr double kFontPoints = 8.6;
  // The title starts this far from the left and ends this far before the right edge.
  static constexpr int kTitleLeft = 15;
  static constexpr int kTitleRightRoom = 168;

  CBaseToolBarWnd();
  ~CBaseToolBarWnd() override;

  // Creates the tool bar as a visible child of `parent`.
  bool Create(HWND parent, const platform::RECT& rect, UINT id);

  void SetTitle(const std::string& title);
  const std::string& Title() const { return title_; }
  void SetBackColour(platform::COLORREF colour);
  platform::COLORREF BackColour() const { return back_; }

  // Draws what a derived tool bar adds, over the painted strip; `rect` is the whole client area.
  virtual void DrawExtras(platform::HDC dc, const platform::RECT& rect);
  // Enables or disables a derived tool bar's buttons; nothing here.
  virtual void UpdateState();

  // The first client view among the parent windows, or null.
  IClientView* FindClientView() const;

  // Paints the whole strip onto `dc` (an off-screen bitmap of the client's size).
  void PaintStrip(platform::HDC dc, const platform::RECT& client);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnPaint();

  std::string title_;
  platform::COLORREF back_ = kBackColour;
  platform::HFONT font_ = nullptr;
};
