// VellHostDialog: a skinned window run as a modal dialog. Its owner is
// disabled while it runs; commands 1 and 2 confirm and dismiss it, the skin's
// close button and the window's closing end it with -1, and the dialog
// keyboard moves between its bound controls (Tab) and gives Enter and Esc as
// commands 1 and 2.
#pragma once

#include <string>

#include "skin/host/HostWindow.h"

namespace VELL {

class VellHostDialog : public HostWindow {
 public:
  // The result while the dialog runs, and when it is closed or cannot be made.
  static constexpr int kNoResult = -1;

  VellHostDialog(HWND parent, std::string location);
  ~VellHostDialog() override;

  // Runs the dialog modally; the code given to EndModal, or -1.
  int RunModal();
  // Ends the modal loop with `code`.
  virtual void EndModal(int code);
  bool IsRunning() const { return running_; }
  HWND Parent() const { return parent_; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Sees every message of the modal loop before it is dispatched; true
  // consumes it. By default the dialog keyboard's keys (Tab, Enter, Esc).
  virtual bool PreTranslateMessage(platform::MSG& msg);

 protected:
  // The window style the dialog is created with (clip styles are added).
  virtual DWORD CreationStyle() const { return WS_POPUP; }

  // Command 1 and command 2; by default they end the dialog with 1 and 2.
  virtual void OnConfirm();
  virtual void OnDismiss();
  // A command of the dialog (WM_COMMAND); true when handled. Commands 1 and
  // 2 run OnConfirm and OnDismiss.
  virtual bool OnCommand(UINT id, UINT code, HWND control);
  // Closing the window (the skin's close button, the window manager) ends it with -1.
  void OnClose() override;
  void OnDestroy() override;

 private:
  // The top-level window disabled while the dialog runs: the parent's, else
  // the application's main window.
  HWND FindOwner() const;
  void CentreOnParent();
  // Hands a command the dialog did not handle to the parent window, or to
  // the application's main window when there is no parent.
  void OfferCommand(WPARAM wParam, LPARAM lParam);

  HWND parent_;
  int result_ = kNoResult;
  bool ended_ = false;
  bool running_ = false;
};

}  // namespace VELL
