/*
 * Paints a static control's text as an underlined link and opens an address when it is clicked.
 * Every link opens through OpenAddress, which uses the one process-wide opener from SetShellOpener
 * or, when none is set, the shell. The text styles are painted here with a cached underlined font;
 * other static types are left to CStatic.
 */
#include "control/widgets/StaticLink.h"

#include "platform/display/Display.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/DrawObjects.h"
#include "platform/draw/Font.h"
#include "platform/draw/Text.h"
#include "platform/system/Process.h"
#include "platform/window/Cursor.h"
#include "platform/window/Painting.h"
#include "platform/window/Window.h"

using namespace platform;

namespace static_link {
namespace {

// One function-local opener shared by all links; it stays empty until SetShellOpener stores one.
ShellOpener& Opener() {
  static ShellOpener opener;
  return opener;
}

}  // namespace

void SetShellOpener(ShellOpener opener) { Opener() = std::move(opener); }

bool OpenAddress(const std::string& address) {
  // An empty opener, including one reset with nullptr, falls through to the shell.
  if (Opener()) return Opener()(address);
  return platform::ShellOpen(address, "", true, nullptr);
}

}  // namespace static_link

CStaticLink::~CStaticLink() {
  DestroyWindow();
  if (underlined_) DeleteObject(underlined_);
}

std::string CStaticLink::Address() const { return link_.empty() ? GetWindowText() : link_; }

HFONT CStaticLink::UnderlinedFont() {
  // The copy is made once and reused until WM_SETFONT clears it.
  if (underlined_) return underlined_;
  HFONT base = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  LOGFONT description;
  // A control with no font of its own underlines the stock default font. On failure nothing is
  // cached, so the next paint tries again.
  if (!GetLogFont(base ? base : GetStockDefaultFont(), &description)) return nullptr;
  description.lfUnderline = true;
  underlined_ = CreateFontIndirect(description);
  return underlined_;
}

void CStaticLink::Paint(HDC dc, const RECT& client) {
  const DWORD style = static_cast<DWORD>(GetWindowLong(m_hWnd, GWL_STYLE));
  const DWORD type = style & SS_TYPEMASK;
  if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT) {
    CStatic::Paint(dc, client);  // pictures draw as they always do
    return;
  }
  UINT format = DT_WORDBREAK;
  if (type == SS_CENTER) format |= DT_CENTER;
  if (type == SS_RIGHT) format |= DT_RIGHT;
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  // Vertical centring needs a single line, so word breaking is dropped; SS_RIGHT with
  // SS_CENTERIMAGE gives DT_RIGHT | DT_SINGLELINE | DT_VCENTER.
  if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
  HFONT old = SelectObject(dc, UnderlinedFont());
  SetBkMode(dc, TRANSPARENT);
  platform::SetTextColor(dc, colour_);
  RECT rect = client;
  DrawText(dc, GetWindowText(), &rect, format);
  SelectObject(dc, old);
}

void CStaticLink::OnClicked() {
  // A failed open beeps and keeps the normal colour; a success turns the link visited for good.
  if (!static_link::OpenAddress(Address())) {
    MessageBeep();
    return;
  }
  colour_ = kVisitedColour;
  InvalidateRect(m_hWnd, nullptr, true);
}

LRESULT CStaticLink::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCHITTEST:
      return HTCLIENT;  // a link takes its clicks whatever its style
    case WM_SETCURSOR:
      SetCursor(LoadCursor(nullptr, IDC_HAND));
      // Returning nonzero stops the default handling from setting its own cursor again.
      return 1;
    case WM_LBUTTONUP:
      // NOTE: the link handles its own click; the parent is not told.
      OnClicked();
      return 0;
    case WM_SETFONT:
      // The cached underlined font belongs to the old font. It is dropped before CStatic stores
      // the new one, so the next Paint rebuilds it from WM_GETFONT.
      if (underlined_) DeleteObject(underlined_);
      underlined_ = nullptr;
      break;
    default:
      break;
  }
  return CStatic::WindowProc(message, wParam, lParam);
}
