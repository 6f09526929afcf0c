// Plain dialogs described in code: a title, a size and controls placed in
// dialog units of the dialog's font (a quarter of the average character width
// across, an eighth of the character height down), as resource dialogs are.
#pragma once

#include <string>
#include <vector>

#include "platform/window/WindowTypes.h"

namespace platform {

enum class DialogControl { kButton, kStatic, kProgress, kEdit };

struct DialogItem {
  DialogControl kind = DialogControl::kStatic;
  std::string text;
  UINT id = 0;
  // Control styles (BS_*, SS_*, ES_*, WS_TABSTOP, WS_GROUP, WS_DISABLED); WS_CHILD
  // and WS_VISIBLE are added.
  DWORD style = 0;
  int x = 0, y = 0, width = 0, height = 0;
};

struct DialogTemplate {
  std::string title;
  // Size of the client area in dialog units.
  int width = 0, height = 0;
  std::string fontFace = "MS Sans Serif";
  int pointSize = 8;
  // Tool window: no task-bar entry.
  bool toolWindow = false;
  std::vector<DialogItem> items;
};

}  // namespace platform
