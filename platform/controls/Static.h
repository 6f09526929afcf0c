// Static texts and icons: text laid out left, centred or right with "&"
// mnemonics (unless SS_NOPREFIX), drawn over the parent's background; an
// icon (SS_ICON) drawn at its own size.
#pragma once

#include <string>

#include "platform/controls/ControlMessages.h"
#include "platform/window/Wnd.h"

namespace platform {

class CStatic : public CWnd {
 public:
  CStatic() = default;
  ~CStatic() override;

  bool Create(const std::string& text, DWORD style, const RECT& rect, HWND parent, UINT id);
  // The icon of an SS_ICON static; the caller keeps ownership. Returns the previous one.
  HICON SetIcon(HICON icon);
  HICON GetIcon() const { return icon_; }
  void SetTextColor(COLORREF colour);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  virtual void Paint(HDC dc, const RECT& client);

 private:
  HICON icon_ = nullptr;
  HFONT font_ = nullptr;
  COLORREF textColor_ = 0;
  bool customColor_ = false;
};

}  // namespace platform
