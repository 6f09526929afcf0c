// What the login, album and new-album windows need beyond the sub-window
// base: the further parts of the client view they reach (the upload queue,
// the quota panel, the host window) and a status line that can be read back.
#pragma once

#include <string>

#include "control/windows/BaseSubWnd.h"
#include "control/windows/IClientView.h"

// The client view as these dialogs see it. The client view implements it;
// tools and tests give their own.
class IClientViewLink : public IClientView {
 public:
  // Empties the upload queue (and the dispatcher's thumbnail queue with it).
  virtual void ClearUploadQueue() = 0;
  // Redraws the quota panel and the local picture list.
  virtual void RedrawPanels() = 0;
  // The quota panel's window, null when there is none.
  virtual HWND QuotaPanel() = 0;
  // The top-level window that hosts the client view, null when none.
  virtual HWND HostTopLevel() = 0;
  // Whether the upload queue holds no picture.
  virtual bool UploadQueueEmpty() = 0;
  // Hands the album window's choice to the quota panel.
  virtual void SetUploadChoice(const std::string& album_id, const std::string& album_name,
                               const std::string& tags, int is_public) = 0;
};

// The sub window of these dialogs: remembers the status line's colour.
class CSubWndBase : public CBaseSubWnd {
 public:
  CSubWndBase(IClientViewLink* view, HWND parent, std::string location)
      : CBaseSubWnd(view, parent, std::move(location)), link_(view) {}

  IClientViewLink* Link() const { return link_; }

  void SetStatus(const std::string& text, platform::COLORREF colour) {
    status_colour_ = colour;
    CBaseSubWnd::SetStatus(text, colour);
  }
  void SetStatus(const std::string& text) { SetStatus(text, NormalColour()); }
  // The status line as shown now ("" without one) and the colour it was last given.
  std::string StatusText() const;
  platform::COLORREF StatusColour() const { return status_colour_; }

 private:
  IClientViewLink* link_;
  platform::COLORREF status_colour_ = 0;
};
