// The pointer's shape. Cursors are the display's named system cursors; a
// window sets one in answer to WM_SETCURSOR.
#pragma once

#include "platform/window/WindowTypes.h"

using HCURSOR = struct HCURSOR__*;

// System cursor ids.
constexpr int IDC_ARROW = 32512;
constexpr int IDC_IBEAM = 32513;
constexpr int IDC_WAIT = 32514;
constexpr int IDC_CROSS = 32515;
constexpr int IDC_SIZENWSE = 32642;
constexpr int IDC_SIZENESW = 32643;
constexpr int IDC_SIZEWE = 32644;
constexpr int IDC_SIZENS = 32645;
constexpr int IDC_SIZEALL = 32646;
constexpr int IDC_NO = 32648;
constexpr int IDC_HAND = 32649;
constexpr int IDC_APPSTARTING = 32650;

namespace platform {

// A system cursor by id (instance must be null); null for unknown ids.
HCURSOR LoadCursor(void* instance, int id);
// The system cursor id behind a cursor handle, or 0.
int CursorId(HCURSOR cursor);
// Shows `cursor` over the calling thread's windows; answers the previous one.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

}  // namespace platform
