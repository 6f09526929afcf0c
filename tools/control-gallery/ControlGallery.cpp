#include "tools/control-gallery/ControlGallery.h"

#include <string>

#include "platform/controls/Button.h"
#include "platform/controls/ControlLook.h"
#include "platform/controls/ProgressCtrl.h"
#include "platform/controls/ScrollBar.h"
#include "platform/controls/Static.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/Shapes.h"
#include "platform/draw/SystemIcons.h"
#include "platform/window/Messaging.h"
#include "platform/window/Painting.h"
#include "platform/window/WindowState.h"

namespace gallery {

using namespace platform;

namespace {

std::unique_ptr<CWnd> MakeButton(const char* text, DWORD style, RECT rect, HWND parent, UINT id) {
  auto button = std::make_unique<CButton>();
  button->Create(text, style | WS_VISIBLE | WS_TABSTOP, rect, parent, id);
  return button;
}

std::unique_ptr<CWnd> MakeText(const char* text, DWORD style, RECT rect, HWND parent) {
  auto label = std::make_unique<CStatic>();
  label->Create(text, style | WS_VISIBLE, rect, parent, 0xFFFF);
  return label;
}

}  // namespace

CControlGallery::CControlGallery() = default;

CControlGallery::~CControlGallery() {
  DestroyWindow();
  controls_.clear();
}

HWND CControlGallery::Add(std::unique_ptr<CWnd> control) {
  controls_.push_back(std::move(control));
  return controls_.back()->m_hWnd;
}

bool CControlGallery::Create() {
  if (!CreateEx(0, RegisterWndClass(0), "控件一览", WS_POPUP, RECT{80, 80, 80 + kWidth, 80 + kHeight}, nullptr,
                0)) {
    return false;
  }
  Add(MakeText("按钮：默认、悬停、按下、禁用", SS_LEFT, RECT{12, 10, 360, 28}, m_hWnd));
  Add(MakeButton("确定", BS_DEFPUSHBUTTON, RECT{12, 32, 92, 56}, m_hWnd, 1));
  HWND hover = Add(MakeButton("取消", BS_PUSHBUTTON, RECT{100, 32, 180, 56}, m_hWnd, 2));
  HWND pressed = Add(MakeButton("是(&Y)", BS_PUSHBUTTON, RECT{188, 32, 268, 56}, m_hWnd, 6));
  HWND disabled = Add(MakeButton("否(&N)", BS_PUSHBUTTON, RECT{276, 32, 356, 56}, m_hWnd, 7));
  Add(MakeText("复选框与单选按钮", SS_LEFT, RECT{12, 70, 360, 88}, m_hWnd));
  HWND checked = Add(MakeButton("自动登录", BS_AUTOCHECKBOX, RECT{12, 92, 122, 112}, m_hWnd, 10));
  Add(MakeButton("记住密码", BS_AUTOCHECKBOX, RECT{130, 92, 240, 112}, m_hWnd, 11));
  HWND disabled_box = Add(MakeButton("保留原图", BS_AUTOCHECKBOX, RECT{248, 92, 358, 112}, m_hWnd, 12));
  HWND radio = Add(MakeButton("加密", BS_AUTORADIOBUTTON | WS_GROUP, RECT{12, 118, 122, 138}, m_hWnd, 104));
  HWND hover_radio = Add(MakeButton("不加密", BS_AUTORADIOBUTTON, RECT{130, 118, 240, 138}, m_hWnd, 105));
  Add(MakeText("进度条与静态文本", SS_LEFT, RECT{12, 152, 360, 170}, m_hWnd));
  auto bar = std::make_unique<CProgressCtrl>();
  bar->Create(WS_VISIBLE, RECT{12, 174, 358, 190}, m_hWnd, 1000);
  bar->SetPos(40);
  Add(std::move(bar));
  Add(MakeText("已下载1.50KB(30%).", SS_LEFT, RECT{12, 196, 200, 214}, m_hWnd));
  auto icon = std::make_unique<CStatic>();
  icon->Create("", SS_ICON | WS_VISIBLE, RECT{322, 210, 354, 242}, m_hWnd, 0xFFFE);
  icon->SetIcon(LoadSystemIcon(IDI_INFORMATION));
  Add(std::move(icon));
  Add(MakeText("禁用的文本", SS_LEFT | WS_DISABLED, RECT{12, 220, 200, 238}, m_hWnd));
  auto scroll = std::make_unique<CScrollBar>();
  scroll->Create(SBS_VERT | WS_VISIBLE, RECT{366, 8, 376, 252}, m_hWnd, 1001);
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMax = 999;
  info.nPage = 250;
  info.nPos = 300;
  scroll->SetScrollInfo(info);
  Add(std::move(scroll));

  // The states: what a pointer and a keyboard would have done.
  platform::SendMessage(hover, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  platform::SendMessage(pressed, BM_SETSTATE, 1);  // pushed, without holding the mouse capture
  EnableWindow(disabled, false);
  platform::SendMessage(checked, BM_SETCHECK, BST_CHECKED);
  platform::SendMessage(disabled_box, BM_SETCHECK, BST_CHECKED);
  EnableWindow(disabled_box, false);
  platform::SendMessage(radio, BM_SETCHECK, BST_CHECKED);
  platform::SendMessage(hover_radio, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  return true;
}

LRESULT CControlGallery::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) return 1;
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    if (HDC dc = BeginPaint(m_hWnd, &paint)) {
      RECT client;
      GetClientRect(m_hWnd, &client);
      FillSolidRect(dc, client, look::kWindow);
      Draw3dRect(dc, client, look::kBorder, look::kBorder);
    }
    EndPaint(m_hWnd, &paint);
    return 0;
  }
  if (message == WM_NCHITTEST) return HTCAPTION;  // dragging anywhere moves the window
  return CWnd::WindowProc(message, wParam, lParam);
}

}  // namespace gallery
