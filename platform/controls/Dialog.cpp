/*
 * Builds and runs a dialog from a DialogTemplate. Dialog units become pixels through the base
 * units of the template font, and the window is centred over its owner. Each item becomes a child
 * control placed below a title bar that the dialog paints itself, and WM_INITDIALOG then decides
 * the initial focus. Create shows the dialog modelessly, while DoModal disables the owner and
 * spins a modal loop until EndDialog sets ended_ or the window goes. WindowProc routes commands to
 * OnCommand, OnOK and OnCancel and handles the drawn caption and close box.
 */
#include "platform/controls/Dialog.h"

#include <algorithm>

#include "platform/controls/Button.h"
#include "platform/controls/ControlLook.h"
#include "platform/controls/DialogKeyboard.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ProgressCtrl.h"
#include "platform/controls/Static.h"
#include "platform/display/Display.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/DrawObjects.h"
#include "platform/draw/Font.h"
#include "platform/draw/Shapes.h"
#include "platform/draw/Text.h"
#include "platform/window/Messaging.h"
#include "platform/window/Painting.h"
#include "platform/window/Window.h"
#include "platform/window/WindowState.h"

namespace platform {
namespace {

constexpr COLORREF kTitleBar = RGB(0xF3, 0xF5, 0xF8);
constexpr COLORREF kTitleLine = RGB(0xD9, 0xDE, 0xE4);
constexpr COLORREF kCloseHot = RGB(0xE8, 0x4B, 0x3C);
constexpr int kCloseSize = 28;

// Dialog base units of a font: the average width of the Latin letters and
// the line height, as resource dialogs measure them.
void BaseUnits(HFONT font, int* x, int* y) {
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT old = SelectObject(dc, font);
  SIZE size;
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  // Dividing cx by 26 over the 52 letters gives twice the average width; adding 1 and halving
  // rounds it, so cx 364 gives 14, then 7. Both results are at least 1, and each output is left
  // untouched if its measurement fails.
  if (GetTextExtentPoint32(dc, kLetters, &size)) *x = std::max(1, static_cast<int>((size.cx / 26 + 1) / 2));
  TEXTMETRIC metrics;
  if (GetTextMetrics(dc, &metrics)) *y = std::max(1, static_cast<int>(metrics.tmHeight));
  SelectObject(dc, old);
  DeleteDC(dc);
}

}  // namespace

CDialog::CDialog(DialogTemplate dialogTemplate, HWND owner) : template_(std::move(dialogTemplate)), owner_(owner) {
  font_ = CreateFont(PointsToHeight(template_.pointSize, 96), 400, false, false, template_.fontFace);
  BaseUnits(font_, &baseX_, &baseY_);
}

CDialog::~CDialog() {
  // The window and the controls go before the font, which the controls were given through
  // WM_SETFONT.
  DestroyWindow();
  controls_.clear();
  if (font_) DeleteObject(font_);
}

RECT CDialog::MapDialogRect(int x, int y, int width, int height) const {
  RECT rect;
  // Horizontal units are quarters of baseX_ and vertical ones eighths of baseY_: with baseX_ 7, x
  // 10 maps to 70 / 4 = 17.
  rect.left = x * baseX_ / 4;
  rect.top = y * baseY_ / 8;
  rect.right = (x + width) * baseX_ / 4;
  rect.bottom = (y + height) * baseY_ / 8;
  return rect;
}

void CDialog::PlaceOverOwner(int width, int height, RECT* rect) const {
  RECT area = GetWorkArea();
  RECT over = area;
  // A hidden or minimised owner is ignored, and the dialog is centred on the work area instead.
  if (owner_ && IsWindowVisible(owner_) && !(GetWindowLong(owner_, GWL_STYLE) & WS_MINIMIZE)) {
    GetWindowRect(owner_, &over);
  }
  LONG left = over.left + (over.right - over.left - width) / 2;
  LONG top = over.top + (over.bottom - over.top - height) / 2;
  // Inside the work area: never past its right or bottom edge, nor before its origin.
  left = std::max(area.left, std::min(left, area.right - width));
  top = std::max(area.top, std::min(top, area.bottom - height));
  *rect = RECT{left, top, left + width, top + height};
}

bool CDialog::CreateWindowAndControls() {
  RECT client = MapDialogRect(0, 0, template_.width, template_.height);
  RECT rect;
  // The client rectangle starts at 0, so its right and bottom are the size. The title bar is
  // painted inside the window, which is why its height is added.
  PlaceOverOwner(client.right, client.bottom + kTitleHeight, &rect);
  DWORD ex_style = template_.toolWindow ? WS_EX_TOOLWINDOW : 0;
  if (!CreateEx(ex_style, RegisterWndClass(0), template_.title.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU, rect,
                owner_, 0)) {
    return false;
  }
  for (const DialogItem& item : template_.items) {
    RECT place = MapDialogRect(item.x, item.y, item.width, item.height);
    // Items are placed in template coordinates, so each one is shifted below the title bar.
    place.top += kTitleHeight;
    place.bottom += kTitleHeight;
    std::unique_ptr<CWnd> control = CreateControl(item, item.style | WS_CHILD | WS_VISIBLE, place);
    // When a control fails, the ones already made stay in controls_, and the caller decides
    // whether to destroy the window.
    if (!control) return false;
    control->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font_), 0);
    controls_.push_back(std::move(control));
  }
  // A nonzero OnInitDialog result asks for the first tab stop to be focused once the dialog is
  // shown.
  focusFirst_ = SendMessage(WM_INITDIALOG, 0, 0) != 0;
  return true;
}

void CDialog::ShowAndFocus() {
  ShowWindow(m_hWnd, SW_SHOW);
  // NOTE: after showing, since showing a window may move the focus to it.
  if (focusFirst_) FocusFirstTabStop();
}

void CDialog::FocusFirstTabStop() {
  for (const auto& control : controls_) {
    DWORD style = static_cast<DWORD>(GetWindowLong(control->m_hWnd, GWL_STYLE));
    // Controls are tried in template order; if there is no enabled tab stop, the focus is left
    // where it is.
    if ((style & WS_TABSTOP) && !(style & WS_DISABLED)) {
      platform::SetFocus(control->m_hWnd);
      break;
    }
  }
}

bool CDialog::Create() {
  modal_ = false;
  if (!CreateWindowAndControls()) return false;
  ShowAndFocus();
  return true;
}

INT_PTR CDialog::DoModal() {
  modal_ = true;
  // These are reset on every run so that one object can be shown modally again.
  ended_ = false;
  result_ = -1;
  if (!CreateWindowAndControls()) {
    DestroyWindow();
    return -1;
  }
  // Only an owner that was enabled is disabled, and only that owner is re-enabled afterwards.
  const bool owner_was_enabled = owner_ && IsWindowEnabled(owner_);
  if (owner_was_enabled) EnableWindow(owner_, false);
  ShowAndFocus();
  OnShownModal();
  HWND self = m_hWnd;
  MessageLoopHooks hooks;
  hooks.preTranslate = [self](MSG& msg) { return HandleDialogKeys(self, msg); };
  // The loop also ends if the window is destroyed without EndDialog, which leaves result_ at -1.
  RunModalLoop([this] { return !ended_ && IsWindow(); }, hooks);
  // NOTE: the owner comes back before the dialog goes, so that the focus
  // returns to it rather than to another program's window.
  if (owner_was_enabled) EnableWindow(owner_, true);
  DestroyWindow();
  return result_;
}

void CDialog::EndDialog(INT_PTR result) {
  // A modeless dialog is destroyed at once. A modal one only sets the flag and lets DoModal
  // destroy the window after the loop.
  result_ = result;
  ended_ = true;
  if (!modal_) {
    DestroyWindow();
  } else {
    PostMessage(WM_NULL);  // lets the modal loop look at its condition
  }
}

std::unique_ptr<CWnd> CDialog::CreateControl(const DialogItem& item, DWORD style, const RECT& place) {
  bool made = false;
  std::unique_ptr<CWnd> control;
  // Any kind not tested here yields a progress bar.
  if (item.kind == DialogControl::kButton) {
    auto button = std::make_unique<CButton>();
    made = button->Create(item.text, style, place, m_hWnd, item.id);
    control = std::move(button);
  } else if (item.kind == DialogControl::kStatic) {
    auto text = std::make_unique<CStatic>();
    made = text->Create(item.text, style, place, m_hWnd, item.id);
    control = std::move(text);
  } else if (item.kind == DialogControl::kEdit) {
    auto edit = std::make_unique<CEdit>();
    made = edit->Create(style, place, m_hWnd, item.id);
    // An edit's text is set after creation, and only when the template gives one.
    if (made && !item.text.empty()) edit->SetWindowText(item.text);
    control = std::move(edit);
  } else {
    auto bar = std::make_unique<CProgressCtrl>();
    made = bar->Create(style, place, m_hWnd, item.id);
    control = std::move(bar);
  }
  if (!made) return nullptr;
  return control;
}

HWND CDialog::GetDlgItem(UINT id) const {
  for (const auto& control : controls_) {
    if (static_cast<UINT>(GetWindowLong(control->m_hWnd, GWL_ID)) == id) return control->m_hWnd;
  }
  return nullptr;
}

bool CDialog::OnInitDialog() { return true; }

bool CDialog::OnCommand(UINT, UINT, HWND) { return false; }

void CDialog::OnOK() { EndDialog(IDOK); }

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

RECT CDialog::CloseBox() const {
  RECT client;
  GetClientRect(m_hWnd, &client);
  // A strip kCloseSize wide at the right of the title bar, one pixel in from the top and right
  // edges, so the window border drawn at the client edge is not covered.
  return RECT{client.right - kCloseSize - 1, 1, client.right - 1, kTitleHeight};
}

void CDialog::PaintBackground(HDC dc, const RECT& client) {
  FillSolidRect(dc, RECT{0, kTitleHeight, client.right, client.bottom}, look::kWindow);
}

void CDialog::PaintTitleBar(HDC dc, const RECT& client) {
  FillSolidRect(dc, RECT{0, 0, client.right, kTitleHeight}, kTitleBar);
  FillSolidRect(dc, RECT{0, kTitleHeight - 1, client.right, kTitleHeight}, kTitleLine);
  HFONT old = SelectObject(dc, font_);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, look::kText);
  RECT title{10, 0, client.right - kCloseSize - 4, kTitleHeight - 1};
  DrawText(dc, GetWindowText(), &title, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  RECT close = CloseBox();
  // The hot fill stops one pixel short of the box so that the title line at kTitleHeight - 1 stays
  // visible.
  if (closeHot_) FillSolidRect(dc, RECT{close.left, close.top, close.right, close.bottom - 1}, kCloseHot);
  HPEN pen = CreatePen(PS_SOLID, 1, closeHot_ ? look::kWindow : look::kText);
  HPEN old_pen = SelectObject(dc, pen);
  const LONG cx = (close.left + close.right) / 2, cy = (close.top + close.bottom) / 2;
  // LineTo leaves out its end point, so going to +5 draws each diagonal of the cross from -4 to
  // +4.
  MoveToEx(dc, cx - 4, cy - 4, nullptr);
  LineTo(dc, cx + 5, cy + 5);
  MoveToEx(dc, cx + 4, cy - 4, nullptr);
  LineTo(dc, cx - 5, cy + 5);
  SelectObject(dc, old_pen);
  DeleteObject(pen);
  SelectObject(dc, old);
  // The window's edge: windows on the screen have no frame of their own.
  Draw3dRect(dc, client, look::kBorder, look::kBorder);
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return OnInitDialog() ? 1 : 0;
    case WM_COMMAND: {
      const UINT id = LOWORD(wParam), code = HIWORD(wParam);
      // A true result from OnCommand skips the IDOK and IDCANCEL defaults.
      if (OnCommand(id, code, reinterpret_cast<HWND>(lParam))) return 0;
      if (id == IDOK) OnOK();
      if (id == IDCANCEL) OnCancel();
      return 0;
    }
    case WM_CLOSE:
      OnCancel();
      return 0;
    case WM_SETFOCUS:
      // The dialog itself was activated: the focus belongs on a control.
      FocusFirstTabStop();
      return 0;
    case WM_ERASEBKGND:
      // Nothing is erased here because WM_PAINT fills the whole client area itself.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      if (HDC dc = BeginPaint(m_hWnd, &paint)) {
        RECT client;
        GetClientRect(m_hWnd, &client);
        PaintBackground(dc, client);
        PaintTitleBar(dc, client);
      }
      EndPaint(m_hWnd, &paint);
      return 0;
    }
    case WM_NCHITTEST: {
      POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ScreenToClient(m_hWnd, &point);
      RECT close = CloseBox();
      bool in_close = point.x >= close.left && point.x < close.right && point.y >= close.top && point.y < close.bottom;
      // The title band outside the close box answers HTCAPTION, so the dialog can be dragged by
      // it.
      if (point.y >= 0 && point.y < kTitleHeight && !in_close) return HTCAPTION;
      return HTCLIENT;
    }
    case WM_MOUSEMOVE: {
      RECT close = CloseBox();
      LONG x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
      bool hot = x >= close.left && x < close.right && y >= close.top && y < close.bottom;
      if (hot != closeHot_) {
        closeHot_ = hot;
        InvalidateRect(m_hWnd, &close, false);
        // Leave tracking is requested only on becoming hot, so that WM_MOUSELEAVE can clear the
        // highlight when the pointer leaves the window.
        if (hot) {
          TRACKMOUSEEVENT track;
          track.dwFlags = TME_LEAVE;
          track.hwndTrack = m_hWnd;
          TrackMouseEvent(&track);
        }
      }
      return 0;
    }
    case WM_MOUSELEAVE:
      if (closeHot_) {
        closeHot_ = false;
        RECT close = CloseBox();
        InvalidateRect(m_hWnd, &close, false);
      }
      return 0;
    case WM_LBUTTONUP:
      // Closing is posted rather than done here, so it runs after this message returns.
      if (closeHot_) PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

}  // namespace platform
