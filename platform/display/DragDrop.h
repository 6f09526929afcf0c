// Drag and drop between our windows: a drag started from a press carries a
// payload in a named format (such as "Tessel_ImageItem") to the window under
// the pointer that registered a drop target; the target says which effect
// (copy or move) it would apply, and the source learns the effect of the drop.
// An image follows the pointer while the drag goes on.
#pragma once

#include <string>
#include <vector>

#include "platform/draw/DrawTypes.h"
#include "platform/window/WindowMessages.h"

namespace platform {

constexpr DWORD DROPEFFECT_NONE = 0;
constexpr DWORD DROPEFFECT_COPY = 1;
constexpr DWORD DROPEFFECT_MOVE = 2;

// What is dragged: the name of its format and its bytes.
struct DragData {
  std::string format;
  std::string bytes;
};

// A window that takes drops. Each answer is the effect the window would apply
// (one of `allowed`, or DROPEFFECT_NONE to refuse). Points are on the screen.
class IDropTarget {
 public:
  virtual ~IDropTarget() = default;
  virtual DWORD DragEnter(const DragData& data, POINT point, DWORD allowed) = 0;
  virtual DWORD DragOver(POINT point, DWORD allowed) = 0;
  virtual void DragLeave() = 0;
  virtual DWORD Drop(const DragData& data, POINT point, DWORD allowed) = 0;
};

// The format of files dropped from other programs (a file manager): the
// bytes are the files' paths, each ended by a '\0'.
constexpr const char* kFileDropFormat = "FileNames";
// The paths of a file drop.
std::vector<std::string> FilePathsOf(const DragData& data);
// For the display: files from another program were dropped over `hwnd` at a
// point of the screen; the target registered for it (or a parent) gets them.
// Answers the effect it applied.
DWORD DropFiles(HWND hwnd, const std::vector<std::string>& paths, POINT point);

// Makes `hwnd` (and the child windows without a target of their own) take
// drops through `target`, which must outlive the registration.
bool RegisterDragDrop(HWND hwnd, IDropTarget* target);
bool RevokeDragDrop(HWND hwnd);

// Runs a drag until the left button is released (a drop) or Esc is pressed
// (a cancel), with `image` (may be null; not owned) shown at the pointer
// less `hotspot`. Answers the effect of the drop, DROPEFFECT_NONE when
// nothing took it. Call it while handling the press that starts the drag.
DWORD DoDragDrop(const DragData& data, DWORD allowed, HBITMAP image = nullptr, POINT hotspot = {});

}  // namespace platform
