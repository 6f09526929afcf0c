// Push buttons, default push buttons, check boxes, radio buttons and
// owner-drawn buttons, drawn by us from the shared click behaviour. A click
// (mouse, Space, Enter, BM_CLICK) notifies the parent with
// WM_COMMAND (id, BN_CLICKED).
#pragma once

#include <string>
#include <vector>

#include "platform/controls/ClickBehavior.h"
#include "platform/controls/ControlMessages.h"
#include "platform/window/Wnd.h"

namespace platform {

class CButton : public CWnd {
 public:
  CButton() = default;
  ~CButton() override;

  // Creates the button as a child of `parent` with a BS_* type in `style`.
  bool Create(const std::string& text, DWORD style, const RECT& rect, HWND parent, UINT id);

  int GetCheck() const { return behavior_.State().checked; }
  void SetCheck(int check);
  // BST_* bits: checked, pushed, focus, hot.
  UINT GetState() const;
  void SetState(bool pushed);
  DWORD GetButtonStyle() const;
  void SetButtonStyle(DWORD type);
  // What the painting sees (for owner-drawn buttons and tests).
  const ClickState& State() const { return behavior_.State(); }
  HFONT Font() const { return font_; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  // Owner-drawn buttons whose parent does not draw them draw here (the
  // parent's WM_DRAWITEM answered 0).
  virtual void DrawItem(DRAWITEMSTRUCT* item);
  // Paints the button in our look; owner-drawn ones go through WM_DRAWITEM.
  virtual void Paint(HDC dc, const RECT& client);
  // The click: toggles automatic check boxes and radio buttons, then tells the parent.
  virtual void Clicked();

  DWORD Type() const;
  bool IsCheckType() const;
  bool IsRadioType() const;

 private:
  void Apply(ClickBehavior::Outcome outcome);
  bool PointInside(LPARAM lParam) const;
  void OnPaintMessage();
  void MoveInRadioGroup(bool forward);

  ClickBehavior behavior_;
  HFONT font_ = nullptr;
  bool leaveTracked_ = false;
};

// The radio buttons of the group `radio` belongs to: its siblings from the
// nearest WS_GROUP at or before it up to the next WS_GROUP.
std::vector<HWND> RadioGroupOf(HWND radio);

}  // namespace platform
