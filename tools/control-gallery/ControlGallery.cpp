/*
 * Builds one top-level popup window holding buttons, check boxes, radio buttons, a progress bar,
 * labels, an icon and a scroll bar, and puts each into a visible state by sending it messages once
 * it exists. The gallery owns every child through controls_. It paints its own background and
 * border, draws the four owner-drawn buttons in WM_DRAWITEM and gives the tooltip its text through
 * WM_NOTIFY. Create also brings up the tooltip over the icon by pumping the message queue until
 * the tip's timer fires. Print must come after Create: it renders the window tree and, when the
 * tip is showing, the tip's own top-level window at its offset from the gallery.
 */
#include "tools/control-gallery/ControlGallery.h"

#include <chrono>
#include <string>
#include <thread>

#include "platform/controls/Button.h"
#include "platform/controls/ControlLook.h"
#include "platform/controls/PrintWindow.h"
#include "platform/controls/ProgressCtrl.h"
#include "platform/controls/ScrollBar.h"
#include "platform/controls/Static.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/DrawObjects.h"
#include "platform/draw/Font.h"
#include "platform/draw/Shapes.h"
#include "platform/draw/SystemIcons.h"
#include "platform/draw/Text.h"
#include "platform/window/Messaging.h"
#include "platform/window/Painting.h"
#include "platform/window/Window.h"
#include "platform/window/WindowState.h"

namespace gallery {

using namespace platform;

namespace {

// Owner-drawn buttons have ids from here on; the window paints them.
constexpr UINT kOwnerDrawnFirst = 30;
// The tooltip's single tool id, which WindowProc matches when a TTN_NEEDTEXT notification asks for
// text.
constexpr UINT_PTR kToolId = 1;
// The icon's place in client coordinates; the icon control, the tooltip's hit test and its tool
// rectangle all use this one value.
constexpr RECT kIconRect{12, 278, 44, 310};

// Every button is made visible and a tab stop; the caller's style only adds the kind of button.
std::unique_ptr<CWnd> MakeButton(const char* text, DWORD style, RECT rect, HWND parent, UINT id) {
  auto button = std::make_unique<CButton>();
  button->Create(text, style | WS_VISIBLE | WS_TABSTOP, rect, parent, id);
  return button;
}

std::unique_ptr<CWnd> MakeText(const char* text, DWORD style, RECT rect, HWND parent) {
  auto label = std::make_unique<CStatic>();
  // All labels share the id 0xFFFF; nothing in WindowProc looks them up by id.
  label->Create(text, style | WS_VISIBLE, rect, parent, 0xFFFF);
  return label;
}

}  // namespace

CControlGallery::CControlGallery() = default;

// The window is destroyed first, and only then are the owned child objects released.
CControlGallery::~CControlGallery() {
  DestroyWindow();
  controls_.clear();
}

// The gallery keeps the control for its own lifetime and hands back the handle, so Create can send
// state messages to it afterwards.
HWND CControlGallery::Add(std::unique_ptr<CWnd> control) {
  controls_.push_back(std::move(control));
  return controls_.back()->m_hWnd;
}

bool CControlGallery::Create() {
  // WS_POPUP gives no frame or caption, so the WM_NCHITTEST answer below is what lets the window
  // be dragged at all.
  if (!CreateEx(0, RegisterWndClass(0), "控件一览", WS_POPUP, RECT{80, 80, 80 + kWidth, 80 + kHeight}, nullptr,
                0)) {
    return false;
  }
  Add(MakeText("按钮：默认、悬停、按下、禁用", SS_LEFT, RECT{12, 10, 360, 28}, m_hWnd));
  Add(MakeButton("确定", BS_DEFPUSHBUTTON, RECT{12, 32, 92, 56}, m_hWnd, 1));
  HWND hover = Add(MakeButton("取消", BS_PUSHBUTTON, RECT{100, 32, 180, 56}, m_hWnd, 2));
  HWND pressed = Add(MakeButton("是(&Y)", BS_PUSHBUTTON, RECT{188, 32, 268, 56}, m_hWnd, 6));
  HWND disabled = Add(MakeButton("否(&N)", BS_PUSHBUTTON, RECT{276, 32, 356, 56}, m_hWnd, 7));
  Add(MakeText("焦点；自绘按钮：常态、悬停、按下、焦点", SS_LEFT, RECT{12, 66, 360, 84}, m_hWnd));
  HWND focused = Add(MakeButton("浏览...", BS_PUSHBUTTON, RECT{12, 88, 76, 112}, m_hWnd, 20));
  // Ids kOwnerDrawnFirst to kOwnerDrawnFirst + 3 are the only ones WM_DRAWITEM draws; an
  // owner-drawn button given any other id would stay unpainted.
  Add(MakeButton("上传", BS_OWNERDRAW, RECT{84, 88, 148, 112}, m_hWnd, kOwnerDrawnFirst));
  HWND drawn_hover = Add(MakeButton("上传", BS_OWNERDRAW, RECT{156, 88, 220, 112}, m_hWnd, kOwnerDrawnFirst + 1));
  HWND drawn_pressed =
      Add(MakeButton("上传", BS_OWNERDRAW, RECT{228, 88, 292, 112}, m_hWnd, kOwnerDrawnFirst + 2));
  HWND drawn_focused =
      Add(MakeButton("上传", BS_OWNERDRAW, RECT{300, 88, 356, 112}, m_hWnd, kOwnerDrawnFirst + 3));
  Add(MakeText("复选框与单选按钮：选中、焦点、禁用", SS_LEFT, RECT{12, 126, 360, 144}, m_hWnd));
  HWND checked = Add(MakeButton("自动登录", BS_AUTOCHECKBOX, RECT{12, 148, 122, 168}, m_hWnd, 10));
  HWND focused_box = Add(MakeButton("记住密码", BS_AUTOCHECKBOX, RECT{130, 148, 240, 168}, m_hWnd, 11));
  HWND disabled_box = Add(MakeButton("保留原图", BS_AUTOCHECKBOX, RECT{248, 148, 358, 168}, m_hWnd, 12));
  // WS_GROUP starts the radio group, so the two auto radio buttons exclude each other.
  HWND radio = Add(MakeButton("加密", BS_AUTORADIOBUTTON | WS_GROUP, RECT{12, 174, 122, 194}, m_hWnd, 104));
  HWND hover_radio = Add(MakeButton("不加密", BS_AUTORADIOBUTTON, RECT{130, 174, 240, 194}, m_hWnd, 105));
  Add(MakeText("进度条、静态文本、图标与提示", SS_LEFT, RECT{12, 208, 360, 226}, m_hWnd));
  auto bar = std::make_unique<CProgressCtrl>();
  bar->Create(WS_VISIBLE, RECT{12, 230, 358, 246}, m_hWnd, 1000);
  bar->SetPos(40);
  Add(std::move(bar));
  Add(MakeText("已下载1.50KB(30%).", SS_LEFT, RECT{12, 252, 200, 270}, m_hWnd));
  Add(MakeText("禁用的文本", SS_LEFT | WS_DISABLED, RECT{210, 252, 358, 270}, m_hWnd));
  auto icon = std::make_unique<CStatic>();
  icon->Create("", SS_ICON | WS_VISIBLE, kIconRect, m_hWnd, 0xFFFE);
  icon->SetIcon(LoadSystemIcon(IDI_INFORMATION));
  Add(std::move(icon));
  auto scroll = std::make_unique<CScrollBar>();
  scroll->Create(SBS_VERT | WS_VISIBLE, RECT{366, 8, 376, kHeight - 8}, m_hWnd, 1001);
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMax = 999;
  info.nPage = 250;
  info.nPos = 300;
  scroll->SetScrollInfo(info);
  Add(std::move(scroll));

  // The states: what a pointer and a keyboard would have done. Focus is
  // given by its message alone, so that more than one control shows it.
  platform::SendMessage(hover, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  platform::SendMessage(pressed, BM_SETSTATE, 1);  // pushed, without holding the mouse capture
  EnableWindow(disabled, false);
  platform::SendMessage(focused, WM_SETFOCUS);
  platform::SendMessage(drawn_hover, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  platform::SendMessage(drawn_pressed, BM_SETSTATE, 1);
  platform::SendMessage(drawn_focused, WM_SETFOCUS);
  platform::SendMessage(checked, BM_SETCHECK, BST_CHECKED);
  platform::SendMessage(focused_box, WM_SETFOCUS);
  platform::SendMessage(disabled_box, BM_SETCHECK, BST_CHECKED);
  EnableWindow(disabled_box, false);
  platform::SendMessage(radio, BM_SETCHECK, BST_CHECKED);
  platform::SendMessage(hover_radio, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  // The tooltip comes last, after every control and state is in place.
  ShowToolTip();
  return true;
}

void CControlGallery::ShowToolTip() {
  // The icon is the one tool; its text comes through TTN_NEEDTEXT like any owner's.
  tip_.Create(m_hWnd, [](POINT point, ToolInfo* tool) {
    if (point.x < kIconRect.left || point.x >= kIconRect.right || point.y < kIconRect.top ||
        point.y >= kIconRect.bottom) {
      return false;
    }
    *tool = ToolInfo{kToolId, kIconRect};
    return true;
  });
  // With no initial delay, the loop below only has to wait for the timer to come due.
  tip_.SetInitialDelay(0);
  MSG move;
  move.hwnd = m_hWnd;
  move.message = WM_MOUSEMOVE;
  // A point inside the icon, 16 and 12 pixels from its corner, is relayed as a pointer move; this
  // is what starts the tip's timer.
  move.lParam = MAKELPARAM(kIconRect.left + 16, kIconRect.top + 12);
  tip_.RelayEvent(move);
  // The tip shows when its timer fires; no display is needed for that.
  for (int i = 0; i < 500 && tip_.ShownText().empty(); ++i) {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(msg);
    if (tip_.ShownText().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void CControlGallery::Print(HDC dc) {
  PrintWindowTree(m_hWnd, dc);
  // Without a shown tip, only the gallery itself is printed.
  if (tip_.ShownText().empty()) return;
  RECT gallery, tip;
  GetWindowRect(m_hWnd, &gallery);
  GetWindowRect(tip_.m_hWnd, &tip);
  // The tip's screen position minus the gallery's gives its place in the picture: a tip at (130,
  // 400) over a gallery at (80, 80) lands at (50, 320).
  PrintWindowTree(tip_.m_hWnd, dc, tip.left - gallery.left, tip.top - gallery.top);
}

void CControlGallery::DrawOwnerButton(const DRAWITEMSTRUCT& item) {
  // A skin's flat accent button: darker when pressed, lighter under the
  // pointer, grey when disabled, the focus ring inside.
  const bool enabled = (item.itemState & ODS_DISABLED) == 0;
  // The cases are checked in order, so disabled wins over pressed, and pressed wins over hover.
  COLORREF face = look::kAccent;
  if (!enabled) {
    face = look::kFaceDisabled;
  } else if (item.itemState & ODS_SELECTED) {
    face = look::kAccentPressed;
  } else if (item.itemState & ODS_HOTLIGHT) {
    face = RGB(0x4A, 0x8F, 0xE2);
  }
  FillSolidRect(item.hDC, item.rcItem, face);
  RECT label = item.rcItem;
  // A pressed button's label moves down one pixel, following its face.
  if (item.itemState & ODS_SELECTED) {
    label.top += 1;
    label.bottom += 1;
  }
  // The previous font is selected back after the text is drawn, so the item's DC is left as it
  // came.
  HFONT old = SelectObject(item.hDC, GetStockDefaultFont());
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, enabled ? look::kWindow : look::kDisabledText);
  DrawText(item.hDC, platform::GetWindowText(item.hwndItem), &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SelectObject(item.hDC, old);
  // The focus ring is inset 3 pixels from each edge and is left off a disabled button.
  if ((item.itemState & ODS_FOCUS) && enabled) {
    const RECT& r = item.rcItem;
    DrawFocusRect(item.hDC, RECT{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3});
  }
}

LRESULT CControlGallery::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Returning 1 reports the background as erased; WM_PAINT fills the whole client area itself.
  if (message == WM_ERASEBKGND) return 1;
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    // The client area is filled with the window colour and framed by a border in one colour on all
    // sides.
    if (HDC dc = BeginPaint(m_hWnd, &paint)) {
      RECT client;
      GetClientRect(m_hWnd, &client);
      FillSolidRect(dc, client, look::kWindow);
      Draw3dRect(dc, client, look::kBorder, look::kBorder);
    }
    EndPaint(m_hWnd, &paint);
    return 0;
  }
  if (message == WM_DRAWITEM) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    // Only button items carrying the four owner-drawn ids are drawn; any other item returns 0 as
    // not handled.
    if (item == nullptr || item->CtlType != ODT_BUTTON || item->CtlID < kOwnerDrawnFirst ||
        item->CtlID >= kOwnerDrawnFirst + 4) {
      return 0;
    }
    DrawOwnerButton(*item);
    return 1;
  }
  if (message == WM_NOTIFY) {
    auto* info = reinterpret_cast<NMTTDISPINFO*>(lParam);
    // Only the icon's tool gets text here; every other notification falls through to CWnd.
    if (info != nullptr && info->hdr.code == TTN_NEEDTEXT && info->hdr.idFrom == kToolId) {
      info->lpszText = "上传前先选择相册";
      return 0;
    }
  }
  if (message == WM_NCHITTEST) return HTCAPTION;  // dragging anywhere moves the window
  return CWnd::WindowProc(message, wParam, lParam);
}

}  // namespace gallery
