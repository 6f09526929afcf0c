// Commands of clicked elements go to the host window like menu commands.
#include "platform/window/Messaging.h"
#include "platform/window/WindowMessages.h"
#include "skin/Document.h"
#include "skin/Drawable.h"

namespace VELL {
namespace {

constexpr UINT kFirstSystemCommand = 0xF000;
constexpr UINT kCloseCommand = 0xF060;

}  // namespace

void Drawable::DoCommand(int command) {
  // Command ids are 16-bit numbers.
  const UINT id = static_cast<UINT>(command) & 0xFFFF;
  if (id == 0 || document_ == nullptr || document_->OwnerView() == nullptr) return;
  HWND host = document_->OwnerView()->GetHostWindow();
  if (id >= kFirstSystemCommand) {
    // Closing is posted: the window goes away only after the click that
    // asked for it has been fully routed through its elements.
    if (id == kCloseCommand) platform::PostMessage(host, WM_SYSCOMMAND, id, 0);
    else platform::SendMessage(host, WM_SYSCOMMAND, id, 0);
    return;
  }
  platform::SendMessage(host, WM_COMMAND, MAKEWPARAM(static_cast<int>(id), 0), 0);
}

}  // namespace VELL
