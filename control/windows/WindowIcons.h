// The program icons of the control's windows, decoded from the library's PNG
// resources.
#pragma once

#include "platform/window/WindowTypes.h"

namespace window_icons {

// The large and the small window icon.
constexpr unsigned kLargeIcon = 1;
constexpr unsigned kSmallIcon = 215;

// Decodes PNG resource `id` of the control library as an icon; null when it
// cannot be decoded. The caller owns the icon (platform::DeleteObject) and
// keeps it while a window shows it.
platform::HICON LoadIconPicture(unsigned id);

}  // namespace window_icons
