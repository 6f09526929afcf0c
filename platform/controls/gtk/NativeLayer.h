// Where the GTK widgets of native controls stand: the pass-through layer of
// the top-level GTK window that shows the placeholder window, at the
// placeholder's place in that top-level.
#pragma once

#include <gtk/gtk.h>

#include "platform/window/WindowTypes.h"

namespace platform {
class ImageList;
}

namespace platform::gtk {

// Whether widgets can be made on this thread (the display runs here).
bool NativeWidgetsAvailable();

// Puts `widget` (not yet in a container) on the layer of the top-level that
// shows `placeholder`, or moves it there; then follows the placeholder's
// place, size, visibility and enabling. False while the top-level is not on
// the screen (the widget then waits, hidden).
bool SyncNativeWidget(GtkWidget* widget, HWND placeholder);

// Takes a widget off its layer and destroys it.
void DestroyNativeWidget(GtkWidget* widget);

// Gives the placeholder the keys that belong to the dialog around it (Tab,
// Esc, and Enter when `enter_to_dialog`), so that a focused widget does not
// swallow them, and keeps the window core's focus on the placeholder while
// the widget has the keyboard.
void ConnectDialogKeys(GtkWidget* widget, HWND placeholder, bool enter_to_dialog);

// A pixbuf of an image list's image `index`; null for none.
GdkPixbuf* PixbufOfImage(const ImageList* images, int index);

// A flat look for widgets on skins: 1-pixel border, no shadow.
void ApplyFlatStyle(GtkWidget* widget);

}  // namespace platform::gtk
