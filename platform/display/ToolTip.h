// The tooltip control: a small window that shows a text next to the pointer
// while it rests over a tool of its owner. Tools are found by asking the
// owner (a hit test by rectangle) and their text is asked for when the tip is
// about to show, through WM_NOTIFY with TTN_NEEDTEXT and an 80-byte buffer.
// The owner's message loop relays its mouse messages to the control.
#pragma once

#include <functional>
#include <string>

#include "platform/window/WindowMessages.h"
#include "platform/window/Wnd.h"

namespace platform {

// TTN_NEEDTEXT: the owner writes the tool's text into szText (UTF-8, at most
// 79 bytes and a terminator) or points lpszText at a text of its own.
struct NMTTDISPINFO {
  NMHDR hdr;
  const char* lpszText = nullptr;
  char szText[80] = {};
};

constexpr UINT TTN_NEEDTEXT = static_cast<UINT>(-520);

// A tool: which one (an id of the owner's choice) and where (owner's client coordinates).
struct ToolInfo {
  UINT_PTR id = 0;
  RECT rect;
};

class CToolTipCtrl : public CWnd {
 public:
  // Answers whether a point of the owner's client area is over a tool.
  using HitTest = std::function<bool(POINT point, ToolInfo* tool)>;

  // Creates the (hidden) tip window for `owner`.
  bool Create(HWND owner, HitTest hitTest);
  // Milliseconds the pointer must rest before the tip shows.
  void SetInitialDelay(UINT ms) { initialDelayMs_ = ms; }
  // Looks at a message of the owner's loop: mouse moves over the owner show
  // and move the tip, presses and leaving the tool hide it.
  void RelayEvent(const MSG& msg);
  // The text shown now ("" while hidden).
  const std::string& ShownText() const { return shown_; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void PointerAt(POINT screen);
  void Show();
  void Hide();
  // Asks the owner for the current tool's text.
  std::string RequestText();
  void Paint();

  HWND owner_ = nullptr;
  HitTest hitTest_;
  UINT initialDelayMs_ = 500;
  bool hasTool_ = false;
  ToolInfo tool_;
  POINT pointer_;
  std::string shown_;
};

// Cuts a UTF-8 text at `maxBytes` without leaving half a character at the end.
std::string CutUtf8(std::string_view text, size_t maxBytes);

}  // namespace platform
