// Edit boxes: single-line, password (ES_PASSWORD) and multi-line
// (ES_MULTILINE, with a vertical scroll bar). On the screen a GTK entry or
// text view stands on the placeholder window; without a display the text is
// kept here, so window logic and tests run the same way. The length limit
// (EM_LIMITTEXT) counts GBK bytes and holds for typing and pasting alike.
#pragma once

#include <memory>
#include <string>

#include "platform/controls/ControlMessages.h"
#include "platform/controls/NativeControl.h"

namespace platform {

constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_WANTRETURN = 0x1000;

constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_REPLACESEL = 0x00C2;
constexpr UINT EM_LIMITTEXT = 0x00C5;
constexpr UINT EM_SETREADONLY = 0x00CF;
constexpr UINT EM_GETLIMITTEXT = 0x00D5;
constexpr UINT EN_SETFOCUS = 0x0100;
constexpr UINT EN_KILLFOCUS = 0x0200;
constexpr UINT EN_CHANGE = 0x0300;
constexpr UINT EN_MAXTEXT = 0x0501;

class CEdit;

// The widget that shows an edit box on the screen.
class INativeEdit : public INativeWidget {
 public:
  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& text) = 0;
  // Replaces the selection (or inserts at the caret) as typing would.
  virtual void ReplaceSelection(const std::string& text) = 0;
  virtual void Focus() = 0;
};

class CEdit : public CNativeControl {
 public:
  CEdit();
  ~CEdit() override;

  // The limit in GBK bytes (0: none).
  void SetLimitText(size_t bytes) { SendMessage(EM_LIMITTEXT, bytes); }
  size_t GetLimitText() const { return limit_; }
  // Inserts as a paste would (the limit applies).
  void ReplaceSel(const std::string& text) { SendMessage(EM_REPLACESEL, 1, reinterpret_cast<LPARAM>(text.c_str())); }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // For the widget: the text as it must stay after an insertion into the
  // part that is kept, and the notifications of changes and focus.
  std::string FitInsertion(const std::string& kept, const std::string& insertion);
  void NotifyParent(UINT code);
  DWORD Style() const;

 protected:
  INativeWidget* EnsureNative() override { return Native(); }
  void ReleaseNative() override { native_.reset(); }
  void PaintWithoutWidget(HDC dc, const RECT& client) override;

 private:
  std::string CurrentText() const;
  void Insert(const std::string& text);
  INativeEdit* Native();

  std::string text_;
  size_t limit_ = 0;
  std::unique_ptr<INativeEdit> native_;
  bool triedNative_ = false;
};

// Makes the widget of an edit box when the display runs on this thread (null otherwise).
std::unique_ptr<INativeEdit> CreateNativeEdit(CEdit* edit);

}  // namespace platform
