// Spindle's progress bar: it paints itself (the light system colour, the
// filled part in green, the status text in white over it) and takes status
// texts from the work thread, which may set them at any time.
#pragma once

#include <mutex>
#include <string>

#include "platform/controls/ProgressCtrl.h"
#include "updater/WorkThread.h"

namespace updater {

class CUpdaterProgressBar : public platform::CProgressCtrl, public IStatusText {
 public:
  static constexpr UINT kId = 1000;

  // Any thread: the text shows at the next paint (the window repaints when told).
  void SetStatusText(const std::string& text) override;
  std::string StatusText() const;

 protected:
  void Paint(platform::HDC dc, const platform::RECT& client) override;

 private:
  mutable std::mutex lock_;
  std::string text_;
};

}  // namespace updater
