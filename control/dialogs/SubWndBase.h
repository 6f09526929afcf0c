// What the login, album and new-album windows need from their skinned
// dialog base and from the client view, in one place, so that the windows do
// not depend on which of the two supplies it.
#pragma once

#include <string>
#include <vector>

#include "platform/draw/DrawTypes.h"
#include "skin/host/VellHostDialog.h"

class CSessionState;

// The parts of the client view that the dialogs reach: the session record,
// the upload queue, the quota panel and the tool bars. The client view
// implements it; tools and tests give their own.
class IClientViewLink {
 public:
  virtual ~IClientViewLink() = default;
  virtual CSessionState& Session() = 0;
  // Empties the upload queue (and the dispatcher's thumbnail queue with it).
  virtual void ClearUploadQueue() = 0;
  // Redraws the quota panel and the local picture list.
  virtual void RedrawPanels() = 0;
  virtual void UpdateToolBar() = 0;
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

// The skinned sub window: a status line in three colours, a focus ring for
// Tab and the client view it belongs to.
class CSubWndBase : public VELL::VellHostDialog {
 public:
  // Platform colours (0x00BBGGRR).
  static constexpr platform::COLORREF kNormalColour = 0x5F5F5F;
  static constexpr platform::COLORREF kNormalColourWithoutParent = 0x383838;
  static constexpr platform::COLORREF kInformationColour = 0x098D18;
  static constexpr platform::COLORREF kErrorColour = 0x231BED;

  CSubWndBase(IClientViewLink* view, HWND parent, std::string location);

  IClientViewLink* ClientView() const { return view_; }
  platform::COLORREF NormalColour() const { return normal_colour_; }

  // Sets the skin's "Status" text in `colour`; nothing when the skin has none.
  void SetStatus(const std::string& text, platform::COLORREF colour);
  void SetStatus(const std::string& text) { SetStatus(text, normal_colour_); }
  // The status line as shown: its text and its colour ("" and 0 without one).
  std::string StatusText() const;
  platform::COLORREF StatusColour() const { return status_colour_; }

  // The style text of a status colour: "font-color:#RRGGBB".
  static std::string StatusStyle(platform::COLORREF colour);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  // Windows in Tab order, filled by the derived window.
  std::vector<HWND> focus_ring_;
  // Called after Tab gave the focus to `chosen`.
  virtual void OnFocusStep(HWND chosen);
  // The window the next Tab moves to, or null when the ring is empty.
  HWND NextInRing(HWND focused) const;

 private:
  IClientViewLink* view_;
  platform::COLORREF normal_colour_;
  platform::COLORREF status_colour_ = 0;
};
