/*
 * A self-drawn push, check box and radio button window. WindowProc turns mouse, keyboard, focus
 * and enable messages into calls on behavior_, and Apply repaints on every outcome but kNothing
 * and runs Clicked on a click. Clicked toggles an auto check box, or checks an auto radio button
 * and unchecks the rest of its group, then sends the parent WM_COMMAND with BN_CLICKED. The check
 * and pressed state live in behavior_, and the BM_ messages read and write them there. Painting
 * goes to the parent through WM_DRAWITEM for owner-draw buttons and to the look functions
 * otherwise. RadioGroupOf finds a radio's group by the WS_GROUP style.
 */
#include "platform/controls/Button.h"

#include <algorithm>

#include "platform/controls/ControlLook.h"
#include "platform/draw/Font.h"
#include "platform/window/Messaging.h"
#include "platform/window/Painting.h"
#include "platform/window/Window.h"
#include "platform/window/WindowState.h"

namespace platform {

CButton::~CButton() { DestroyWindow(); }

bool CButton::Create(const std::string& text, DWORD style, const RECT& rect, HWND parent, UINT id) {
  // WS_CHILD is added to any style given, so the button is always a child of `parent`.
  return CreateEx(0, RegisterWndClass(0), text.c_str(), style | WS_CHILD, rect, parent, id);
}

// The button kind is the style's low bits under BS_TYPEMASK; the other style bits are ignored.
DWORD CButton::Type() const { return static_cast<DWORD>(GetWindowLong(m_hWnd, GWL_STYLE)) & BS_TYPEMASK; }

bool CButton::IsCheckType() const {
  DWORD type = Type();
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX;
}

bool CButton::IsRadioType() const {
  DWORD type = Type();
  return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

DWORD CButton::GetButtonStyle() const { return Type(); }

// The 1 asks BM_SETSTYLE to repaint.
void CButton::SetButtonStyle(DWORD type) { SendMessage(BM_SETSTYLE, type, 1); }

void CButton::SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }

// Built from behavior_, not from stored bits: checked or unchecked, plus pushed, focus and hot as
// they apply.
UINT CButton::GetState() const {
  const ClickState& state = behavior_.State();
  UINT bits = state.checked ? BST_CHECKED : BST_UNCHECKED;
  if (state.pressed) bits |= BST_PUSHED;
  if (state.focused) bits |= BST_FOCUS;
  if (state.hovered) bits |= BST_HOT;
  return bits;
}

void CButton::SetState(bool pushed) { SendMessage(BM_SETSTATE, pushed ? 1 : 0); }

void CButton::Apply(ClickBehavior::Outcome outcome) {
  if (outcome == ClickBehavior::Outcome::kNothing) return;
  // Any outcome but kNothing changed something visible, so the whole client area is repainted.
  InvalidateRect(m_hWnd, nullptr, false);
  if (outcome == ClickBehavior::Outcome::kClick) Clicked();
}

bool CButton::PointInside(LPARAM lParam) const {
  RECT client;
  GetClientRect(m_hWnd, &client);
  // Coordinates are client-relative; the right and bottom edges count as outside.
  const LONG x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
  return x >= client.left && x < client.right && y >= client.top && y < client.bottom;
}

void CButton::Clicked() {
  HWND self = m_hWnd;
  // An auto check box flips between checked and unchecked before the parent is told.
  if (Type() == BS_AUTOCHECKBOX) SetCheck(GetCheck() ? BST_UNCHECKED : BST_CHECKED);
  if (Type() == BS_AUTORADIOBUTTON) {
    for (HWND other : RadioGroupOf(m_hWnd)) {
      // Only the other members of the group are unchecked; this button is checked after the loop.
      if (other != m_hWnd) platform::SendMessage(other, BM_SETCHECK, BST_UNCHECKED);
    }
    SetCheck(BST_CHECKED);
  }
  const auto id = static_cast<int>(GetWindowLong(self, GWL_ID));
  // The parent receives the control id and BN_CLICKED in wParam and the button's handle in lParam.
  platform::SendMessage(platform::GetParent(self), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                        reinterpret_cast<LPARAM>(self));
}

void CButton::MoveInRadioGroup(bool forward) {
  std::vector<HWND> group = RadioGroupOf(m_hWnd);
  auto at = std::find(group.begin(), group.end(), m_hWnd);
  // With fewer than two members, or with this button outside its group, nothing moves.
  if (group.size() < 2 || at == group.end()) return;
  size_t index = static_cast<size_t>(at - group.begin());
  for (size_t step = 1; step < group.size(); ++step) {
    // Wraps in both directions: in a group of 4 at index 0, going back one step gives (0 + 3) % 4
    // = 3.
    size_t next = (index + (forward ? step : group.size() - step)) % group.size();
    // Disabled or hidden members are skipped, and the first suitable one takes the focus.
    if (!IsWindowEnabled(group[next]) || !IsWindowVisible(group[next])) continue;
    platform::SetFocus(group[next]);
    // The arrow keys move the check along with the focus, as a click would.
    if ((static_cast<DWORD>(GetWindowLong(group[next], GWL_STYLE)) & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
      platform::SendMessage(group[next], BM_CLICK);
    }
    return;
  }
}

// Runs only for owner-draw buttons whose parent returned 0 to WM_DRAWITEM; it draws nothing.
void CButton::DrawItem(DRAWITEMSTRUCT*) {}

void CButton::Paint(HDC dc, const RECT& client) {
  // Without a font set by WM_SETFONT, the stock default font is used.
  HFONT font = font_ ? font_ : GetStockDefaultFont();
  const std::string text = GetWindowText();
  if (IsCheckType() || IsRadioType()) {
    look::PaintCheckButton(dc, client, behavior_.State(), IsRadioType(), text, font);
  } else {
    look::PaintPushButton(dc, client, behavior_.State(), Type() == BS_DEFPUSHBUTTON, text, font);
  }
}

void CButton::OnPaintMessage() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(m_hWnd, &paint);
  if (dc != nullptr) {
    RECT client;
    GetClientRect(m_hWnd, &client);
    // Owner-draw buttons get their item state from behavior_, mapped bit by bit to ODS_ flags.
    if (Type() == BS_OWNERDRAW) {
      const ClickState& state = behavior_.State();
      DRAWITEMSTRUCT item;
      item.CtlType = ODT_BUTTON;
      item.CtlID = static_cast<UINT>(GetWindowLong(m_hWnd, GWL_ID));
      item.itemAction = ODA_DRAWENTIRE;
      item.itemState = (state.pressed ? ODS_SELECTED : 0) | (state.enabled ? 0 : ODS_DISABLED) |
                       (state.checked ? ODS_CHECKED : 0) | (state.focused ? ODS_FOCUS : 0) |
                       (state.hovered ? ODS_HOTLIGHT : 0);
      item.hwndItem = m_hWnd;
      item.hDC = dc;
      item.rcItem = client;
      if (platform::SendMessage(platform::GetParent(m_hWnd), WM_DRAWITEM, item.CtlID,
                                reinterpret_cast<LPARAM>(&item)) == 0) {
        DrawItem(&item);
      }
    } else {
      Paint(dc, client);
    }
  }
  // EndPaint is called even when BeginPaint gave no device context.
  EndPaint(m_hWnd, &paint);
}

LRESULT CButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  using Outcome = ClickBehavior::Outcome;
  switch (message) {
    case WM_CREATE:
      // The enabled state is taken from WS_DISABLED once at creation; the default handler still
      // runs after the break.
      behavior_.MutableState().enabled = (GetWindowLong(m_hWnd, GWL_STYLE) & WS_DISABLED) == 0;
      break;
    case WM_PAINT:
      OnPaintMessage();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // The button paints all it covers; check boxes show the parent through.
    case WM_MOUSEMOVE: {
      bool inside = PointInside(lParam);
      // Leave tracking is asked for once, on the first move inside, and WM_MOUSELEAVE clears the
      // flag so the next move inside asks again.
      if (inside && !leaveTracked_) {
        TRACKMOUSEEVENT track;
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = m_hWnd;
        leaveTracked_ = TrackMouseEvent(&track);
      }
      Apply(behavior_.PointerMoved(inside));
      return 0;
    }
    case WM_MOUSELEAVE:
      leaveTracked_ = false;
      Apply(behavior_.PointerLeft());
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // A disabled button ignores presses; otherwise it takes focus and capture, so the button-up
      // arrives even outside it.
      if (!behavior_.State().enabled) return 0;
      platform::SetFocus(m_hWnd);
      platform::SetCapture(m_hWnd);
      Apply(behavior_.ButtonDown());
      return 0;
    case WM_LBUTTONUP: {
      // The outcome is taken before the capture is released, and PointInside decides whether
      // releasing over the button counts.
      Outcome outcome = behavior_.ButtonUp(PointInside(lParam));
      if (GetCapture() == m_hWnd) ReleaseCapture();
      Apply(outcome);
      return 0;
    }
    case WM_CAPTURECHANGED:
      Apply(behavior_.CaptureLost());
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE) {
        Apply(behavior_.SpaceDown());
      } else if (wParam == VK_RETURN && !IsCheckType() && !IsRadioType() && behavior_.State().enabled) {
        Clicked();
      } else if (IsRadioType() && (wParam == VK_DOWN || wParam == VK_RIGHT || wParam == VK_UP || wParam == VK_LEFT)) {
        // Down and Right move forward, Up and Left move back.
        MoveInRadioGroup(wParam == VK_DOWN || wParam == VK_RIGHT);
      }
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE) Apply(behavior_.SpaceUp());
      return 0;
    case WM_SETFOCUS:
      Apply(behavior_.FocusChanged(true));
      return 0;
    case WM_KILLFOCUS:
      Apply(behavior_.FocusChanged(false));
      return 0;
    case WM_ENABLE:
      Apply(behavior_.EnabledChanged(wParam != 0));
      return 0;
    case WM_SETTEXT: {
      // The default handler stores the text first, so the repaint shows the new text.
      LRESULT result = CWnd::WindowProc(message, wParam, lParam);
      InvalidateRect(m_hWnd, nullptr, false);
      return result;
    }
    case WM_SETFONT:
      // Only the handle is kept; lParam says whether to repaint now.
      font_ = reinterpret_cast<HFONT>(wParam);
      if (lParam) InvalidateRect(m_hWnd, nullptr, false);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_GETDLGCODE:
      if (IsRadioType()) return DLGC_BUTTON | DLGC_RADIOBUTTON;
      if (IsCheckType()) return DLGC_BUTTON;
      return DLGC_BUTTON | (Type() == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case BM_GETCHECK:
      return behavior_.State().checked;
    case BM_SETCHECK:
      // Any nonzero wParam is stored as BST_CHECKED, and nothing repaints when the stored value
      // already equals wParam.
      if (behavior_.State().checked != static_cast<int>(wParam)) {
        behavior_.MutableState().checked = static_cast<int>(wParam) != 0 ? BST_CHECKED : BST_UNCHECKED;
        InvalidateRect(m_hWnd, nullptr, false);
      }
      return 0;
    case BM_GETSTATE:
      return GetState();
    case BM_SETSTATE:
      behavior_.MutableState().pressed = wParam != 0;
      InvalidateRect(m_hWnd, nullptr, false);
      return 0;
    case BM_SETSTYLE: {
      DWORD style = static_cast<DWORD>(GetWindowLong(m_hWnd, GWL_STYLE));
      // Only the type bits are replaced; the other style bits stay as they were.
      SetWindowLong(m_hWnd, GWL_STYLE, static_cast<LONG>((style & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK)));
      if (lParam) InvalidateRect(m_hWnd, nullptr, false);
      return 0;
    }
    case BM_CLICK:
      // A disabled button ignores BM_CLICK, so the arrow keys cannot click it.
      if (behavior_.State().enabled) Clicked();
      return 0;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

std::vector<HWND> RadioGroupOf(HWND radio) {
  std::vector<HWND> siblings = GetChildWindows(platform::GetParent(radio));
  auto at = std::find(siblings.begin(), siblings.end(), radio);
  // A window not among its parent's children forms a group of itself alone.
  if (at == siblings.end()) return {radio};
  auto is_group_start = [](HWND h) { return (GetWindowLong(h, GWL_STYLE) & WS_GROUP) != 0; };
  auto first = at;
  while (first != siblings.begin() && !is_group_start(*first)) --first;
  std::vector<HWND> group;
  for (auto it = first; it != siblings.end(); ++it) {
    // The group ends before the next WS_GROUP sibling; from there on, only radio-type siblings
    // that have a permanent CWnd object are collected.
    if (it != first && is_group_start(*it)) break;
    DWORD type = static_cast<DWORD>(GetWindowLong(*it, GWL_STYLE)) & BS_TYPEMASK;
    if ((type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) && CWnd::FromHandlePermanent(*it) != nullptr) {
      group.push_back(*it);
    }
  }
  return group;
}

}  // namespace platform
