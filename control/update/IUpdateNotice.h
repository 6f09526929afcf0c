// The seam through which the update check tells the user that the updater
// cannot be started; the windows layer shows it as a message box.
#pragma once

#include <string>

class IUpdateNotice {
 public:
  virtual ~IUpdateNotice() = default;
  // Shows an error message box without owner: `text` under `caption`.
  virtual void ShowError(const std::string& text, const std::string& caption) = 0;
};
