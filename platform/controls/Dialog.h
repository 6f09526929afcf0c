// Dialogs from templates: modal (DoModal: the owner is disabled, a nested
// loop runs with the dialog keyboard until EndDialog) or modeless (Create).
// The dialog draws its own title bar (top-level windows have no frame on the
// screen); dragging it moves the window, its close box is command 2.
#pragma once

#include <memory>
#include <vector>

#include "platform/controls/ControlMessages.h"
#include "platform/controls/DialogTemplate.h"
#include "platform/window/Wnd.h"

namespace platform {

class CDialog : public CWnd {
 public:
  static constexpr int kTitleHeight = 28;

  CDialog(DialogTemplate dialogTemplate, HWND owner);
  ~CDialog() override;

  // Runs the dialog modally; the value given to EndDialog, or -1 when it could not be made.
  INT_PTR DoModal();
  // Creates the dialog without a loop of its own.
  bool Create();
  // Ends a modal dialog with `result` (a modeless one is destroyed).
  void EndDialog(INT_PTR result);
  HWND GetDlgItem(UINT id) const;
  HWND Owner() const { return owner_; }
  // Pixels of a dialog-unit rectangle of this dialog's font.
  RECT MapDialogRect(int x, int y, int width, int height) const;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  // WM_INITDIALOG: true lets the first tab stop take the focus.
  virtual bool OnInitDialog();
  // A modal dialog is on the screen, its owner disabled, its loop about to run.
  virtual void OnShownModal() {}
  // WM_COMMAND from a control or the keyboard; true when handled.
  virtual bool OnCommand(UINT id, UINT code, HWND control);
  // Commands 1 and 2 by default end the dialog with their number.
  virtual void OnOK();
  virtual void OnCancel();
  // Makes the control of one template item at `place` (pixels) with `style`
  // (WS_CHILD and WS_VISIBLE added). A dialog that wants a class of its own
  // for an item (a link, a drawn button) overrides it and hands the other
  // items back here. Null when the control could not be made.
  virtual std::unique_ptr<CWnd> CreateControl(const DialogItem& item, DWORD style, const RECT& place);
  // The client background under the controls (below the title bar).
  virtual void PaintBackground(HDC dc, const RECT& client);

 private:
  bool CreateWindowAndControls();
  void ShowAndFocus();
  void FocusFirstTabStop();
  void PlaceOverOwner(int width, int height, RECT* rect) const;
  void PaintTitleBar(HDC dc, const RECT& client);
  RECT CloseBox() const;

  DialogTemplate template_;
  HWND owner_;
  HFONT font_ = nullptr;
  int baseX_ = 6, baseY_ = 13;
  bool modal_ = false;
  bool ended_ = false;
  INT_PTR result_ = -1;
  bool closeHot_ = false;
  bool focusFirst_ = true;
  std::vector<std::unique_ptr<CWnd>> controls_;
};

}  // namespace platform
