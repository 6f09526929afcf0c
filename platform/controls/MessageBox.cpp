/*
 * Builds a message box at run time as a dialog template sized to its text. The type's low bits
 * pick the buttons and its icon bits pick the icon. The text is measured wrapped at 220 dialog
 * units, then the icon, text and a right-aligned row of buttons are laid out below the margins,
 * and a CMessageBoxDialog is run modally. That dialog sets the icon when it starts, calls the
 * shared observer once it is shown, and ends with the id of the pressed button.
 */
#include "platform/controls/MessageBox.h"

#include <algorithm>

#include "platform/controls/Dialog.h"
#include "platform/controls/Static.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/DrawObjects.h"
#include "platform/draw/Font.h"
#include "platform/draw/SystemIcons.h"
#include "platform/draw/Text.h"
#include "platform/window/Messaging.h"
#include "platform/window/Window.h"

namespace platform {
namespace {

// A function-local static, so one observer is shared by every box and exists before its first use.
MessageBoxObserver& Observer() {
  static MessageBoxObserver observer;
  return observer;
}

constexpr UINT kIconId = 0xFFF0;
constexpr int kButtonWidth = 50;   // dialog units
constexpr int kButtonHeight = 14;
constexpr int kMargin = 7;

int IconFor(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
      return IDI_ERROR;
    case MB_ICONQUESTION:
      return IDI_QUESTION;
    case MB_ICONWARNING:
      return IDI_WARNING;
    case MB_ICONINFORMATION:
      return IDI_INFORMATION;
    default:
      return 0;
  }
}

// The text's size in dialog units when wrapped at most `max_width` units wide.
void MeasureText(const CDialog& probe, const std::string& text, int max_width, int* width, int* height) {
  // The probe maps 4×8 dialog units to pixels, giving the factors that convert widths and heights
  // both ways; for example, with 6 pixels per 4 units, the 220-unit limit becomes 330 pixels.
  RECT unit = probe.MapDialogRect(0, 0, 4, 8);
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = CreateFont(PointsToHeight(8, 96), 400, false, false, "MS Sans Serif");
  HFONT old = SelectObject(dc, font);
  // Only the width limit is set; DT_CALCRECT grows the bottom to the wrapped text's height.
  RECT rect{0, 0, max_width * unit.right / 4, 0};
  DrawText(dc, text, &rect, DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
  *width = std::max(1, static_cast<int>((rect.right - rect.left) * 4 / std::max<LONG>(1, unit.right)) + 2);
  *height = std::max(8, static_cast<int>((rect.bottom - rect.top) * 8 / std::max<LONG>(1, unit.bottom)) + 1);
}

class CMessageBoxDialog : public CDialog {
 public:
  CMessageBoxDialog(DialogTemplate dialogTemplate, HWND owner, UINT type, std::string text)
      : CDialog(std::move(dialogTemplate), owner), type_(type), text_(std::move(text)) {}

 protected:
  // The icon is loaded only when the type names one and the template holds the icon control, which
  // MessageBox adds under the same condition.
  bool OnInitDialog() override {
    if (int icon = IconFor(type_)) {
      if (HWND holder = GetDlgItem(kIconId)) {
        icon_ = LoadSystemIcon(icon);
        SendMessageTo(holder, STM_SETICON, reinterpret_cast<WPARAM>(icon_));
      }
    }
    return true;
  }
  void OnShownModal() override {
    if (Observer()) Observer()(m_hWnd, text_, type_);
  }
  // Any other id, including IDOK and IDCANCEL outside a Yes/No box, returns false and is left to
  // the default handling.
  bool OnCommand(UINT id, UINT, HWND) override {
    if (id == IDYES || id == IDNO) {
      EndDialog(static_cast<INT_PTR>(id));
      return true;
    }
    // Esc and the close box mean "no" where there is no Cancel button.
    if (id == IDCANCEL && (type_ & MB_TYPEMASK) == MB_YESNO) {
      EndDialog(IDNO);
      return true;
    }
    return false;
  }

 private:
  static void SendMessageTo(HWND hwnd, UINT message, WPARAM wParam) { platform::SendMessage(hwnd, message, wParam); }

  UINT type_;
  std::string text_;
  HICON icon_ = nullptr;
};

}  // namespace

void SetMessageBoxObserver(MessageBoxObserver observer) { Observer() = std::move(observer); }

// Example: with an icon and text measured at 202×17 units, the box is max(7+28+202+7, 104+14) =
// 244 units wide and 7+22+7+14+7 = 57 high.
int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
  struct ButtonSpec {
    const char* text;
    UINT id;
  };
  std::vector<ButtonSpec> buttons;
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      buttons = {{"确定", IDOK}, {"取消", IDCANCEL}};
      break;
    case MB_YESNO:
      buttons = {{"是(&Y)", static_cast<UINT>(IDYES)}, {"否(&N)", static_cast<UINT>(IDNO)}};
      break;
    default:
      buttons = {{"确定", IDOK}};
      break;
  }
  DialogTemplate probe_template;
  // The probe is built from an empty template only so that MeasureText can map dialog units; it is
  // never shown.
  CDialog probe(probe_template, nullptr);
  const bool has_icon = IconFor(type) != 0;
  const int text_left = kMargin + (has_icon ? 28 : 0);
  int text_width = 0, text_height = 0;
  MeasureText(probe, text, 220, &text_width, &text_height);
  // Buttons are 50 units wide with 4-unit gaps, so two buttons need 2×54−4 = 104 units.
  const int buttons_width = static_cast<int>(buttons.size()) * (kButtonWidth + 4) - 4;
  const int width = std::max(text_left + text_width + kMargin, buttons_width + 2 * kMargin);
  // With an icon the content row is at least 22 units high, so a short text does not crop the
  // 20-unit icon.
  const int content_height = std::max(text_height, has_icon ? 22 : 0);

  DialogTemplate box;
  box.title = caption;
  box.width = width;
  box.height = kMargin + content_height + kMargin + kButtonHeight + kMargin;
  if (has_icon) box.items.push_back({DialogControl::kStatic, "", kIconId, SS_ICON, kMargin, kMargin, 20, 20});
  // Centres the text against the icon row; for example, text 17 high in a 22-unit row starts at
  // 7+2 = 9.
  const int text_top = kMargin + std::max(0, (content_height - text_height) / 2);
  box.items.push_back({DialogControl::kStatic, text, 0xFFFF, SS_NOPREFIX, text_left, text_top, text_width,
                       text_height});
  // Starts the row so that the last button ends one margin from the right edge.
  int x = width - kMargin - buttons_width;
  for (size_t i = 0; i < buttons.size(); ++i) {
    // The first button is the default and opens the tab group; the others are plain push buttons.
    DWORD style = WS_TABSTOP | (i == 0 ? BS_DEFPUSHBUTTON | WS_GROUP : BS_PUSHBUTTON);
    box.items.push_back({DialogControl::kButton, buttons[i].text, buttons[i].id, style, x,
                         box.height - kMargin - kButtonHeight, kButtonWidth, kButtonHeight});
    x += kButtonWidth + 4;
  }
  CMessageBoxDialog dialog(std::move(box), owner, type, text);
  return static_cast<int>(dialog.DoModal());
}

}  // namespace platform
