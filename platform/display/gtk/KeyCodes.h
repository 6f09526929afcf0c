// GDK key values as virtual-key codes.
#pragma once

#include "platform/window/WindowTypes.h"

namespace platform::gtk {

// The virtual-key code of a GDK key value; 0 when it has none.
UINT VirtualKeyOf(unsigned keyval);

}  // namespace platform::gtk
