// A progress bar: a range (0–100 by default), a position and a step.
// Painted in our look; windows that draw their own bar override Paint.
#pragma once

#include "platform/controls/ControlMessages.h"
#include "platform/window/Wnd.h"

namespace platform {

class CProgressCtrl : public CWnd {
 public:
  CProgressCtrl() = default;
  ~CProgressCtrl() override;

  bool Create(DWORD style, const RECT& rect, HWND parent, UINT id);
  void SetRange(int low, int high) { SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(low), high); }
  void GetRange(int* low, int* high) const {
    *low = low_;
    *high = high_;
  }
  // Returns the previous position.
  int SetPos(int pos) { return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(pos))); }
  int GetPos() const { return pos_; }
  int SetStep(int step) { return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(step))); }
  int StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT)); }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  virtual void Paint(HDC dc, const RECT& client);

 private:
  int ChangePos(int pos);

  int low_ = 0;
  int high_ = 100;
  int pos_ = 0;
  int step_ = 10;
};

}  // namespace platform
