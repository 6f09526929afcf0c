// A static text that is a hyperlink: underlined, blue until it has been
// opened and purple after, with the hand cursor over it. A click opens the
// address with the shell's "open" verb; when nothing opens it the system beeps.
#pragma once

#include <functional>
#include <string>

#include "platform/controls/Static.h"
#include "platform/draw/DrawTypes.h"

namespace static_link {

// Opens an address; true when something was started for it.
using ShellOpener = std::function<bool(const std::string& address)>;

// Replaces how every link opens its address (tests record the address
// instead of starting a browser); null restores the shell.
void SetShellOpener(ShellOpener opener);
// Opens the address the way links do now.
bool OpenAddress(const std::string& address);

}  // namespace static_link

class CStaticLink : public platform::CStatic {
 public:
  // Platform colour values (0x00BBGGRR): blue, and purple once opened.
  static constexpr platform::COLORREF kNormalColour = 0xFF0000;
  static constexpr platform::COLORREF kVisitedColour = 0x800080;

  CStaticLink() = default;
  ~CStaticLink() override;

  // The address a click opens; when empty, the control's own text is opened.
  void SetLink(const std::string& address) { link_ = address; }
  const std::string& Link() const { return link_; }
  std::string Address() const;
  // The colour the text is drawn in now.
  platform::COLORREF Colour() const { return colour_; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  void Paint(platform::HDC dc, const platform::RECT& client) override;

 private:
  void OnClicked();
  // An underlined copy of the control's font, made again when the font changes.
  platform::HFONT UnderlinedFont();

  std::string link_;
  platform::COLORREF colour_ = kNormalColour;
  platform::HFONT underlined_ = nullptr;
};
