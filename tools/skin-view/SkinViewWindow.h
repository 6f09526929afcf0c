// The window of skin-view: a host window that reports what the skin makes
// it do, one line each: "command N", "syscommand N" and the element events
// of its hook ("event click Close").
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "skin/host/HostWindow.h"
#include "tools/skin-view/EventScript.h"

namespace skinview {

// The name an element event is reported with.
const char* EventName(int type);

class SkinViewWindow : public VELL::HostWindow {
 public:
  // `out` receives the lines. With `act_on_syscommands` false the system
  // commands are only reported, so that a script goes on after a close.
  SkinViewWindow(std::FILE* out, bool act_on_syscommands) : out_(out), act_(act_on_syscommands) {}
  ~SkinViewWindow() override;

  // Sends one step of a script through the window's own message handling,
  // then handles what the step posted.
  void Play(const ScriptStep& step);
  // Resizes the window, keeping its top-left corner.
  void Resize(int width, int height);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  void OnElementEvent(int type, const VELL::EventRecord& record) override;
  void OnNcDestroy() override;

 private:
  void Line(const std::string& text);

  std::FILE* out_;
  bool act_;
  // Whether the script holds the left button down.
  bool button_down_ = false;
};

// Handles every message waiting in the calling thread's queue.
void HandlePostedMessages();

// Writes what the window paints (with its child windows) to a PNG file;
// pixels outside a skinned top-level window's shape are left transparent.
bool WriteWindowPng(HWND window, const char* path, std::string* error);

}  // namespace skinview
