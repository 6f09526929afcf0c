// System cursors by id, handed to the display backend.
#include "platform/window/Cursor.h"

#include <cstdint>

#include "platform/window/WindowBackend.h"

namespace platform {
namespace {

// The cursor last set on each thread. Every thread starts with none, and GetCursor answers only
// what its own thread set.
thread_local HCURSOR t_cursor = nullptr;

bool IsSystemCursor(int id) {
  switch (id) {
    case IDC_ARROW:
    case IDC_IBEAM:
    case IDC_WAIT:
    case IDC_CROSS:
    case IDC_SIZENWSE:
    case IDC_SIZENESW:
    case IDC_SIZEWE:
    case IDC_SIZENS:
    case IDC_SIZEALL:
    case IDC_NO:
    case IDC_HAND:
    case IDC_APPSTARTING:
      return true;
    default:
      return false;
  }
}

}  // namespace

HCURSOR LoadCursor(void* instance, int id) {
  // A handle is the id itself cast to a pointer, so no cursor object is allocated or freed. A
  // non-null instance or an unknown id gives null.
  if (instance || !IsSystemCursor(id)) return nullptr;
  return reinterpret_cast<HCURSOR>(static_cast<std::uintptr_t>(id));
}

int CursorId(HCURSOR cursor) {
  int id = static_cast<int>(reinterpret_cast<std::uintptr_t>(cursor));
  // Handles that hold no known id, null included, map to 0.
  return IsSystemCursor(id) ? id : 0;
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR previous = t_cursor;
  t_cursor = cursor;
  if (IWindowBackend* backend = GetWindowBackend()) backend->OnSetCursor(CursorId(cursor));
  return previous;
}

HCURSOR GetCursor() { return t_cursor; }

}  // namespace platform
