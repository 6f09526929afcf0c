/*
 * Places real GTK widgets on the native layer of the GTK top-level that shows a placeholder
 * window, and keeps them matched to that placeholder. SyncNativeWidget positions, sizes, shows and
 * enables a widget from the placeholder's state, and DestroyNativeWidget takes it down again.
 * ConnectDialogKeys stores the placeholder on the widget as object data. The key and focus
 * handlers read it back to post dialog keys to the placeholder and to move the window core's focus
 * there. PixbufOfImage and ApplyFlatStyle supply images and a shared stylesheet, and
 * ReleaseNativeWidgetFocus clears the GTK focus of a placeholder's top-level.
 */
#include "platform/controls/gtk/NativeLayer.h"

#include <gdk/gdkkeysyms.h>

#include "platform/display/gtk/GtkBackend.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/ImageList.h"
#include "platform/display/gtk/TopLevelWindow.h"
#include "platform/window/Messaging.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"
#include "platform/window/WindowState.h"

namespace platform::gtk {
namespace {

// Object-data keys under which ConnectDialogKeys stores the placeholder and the Enter flag on a
// widget; the handlers read the same keys back.
constexpr const char* kPlaceholderKey = "jq-placeholder";
constexpr const char* kEnterKey = "jq-enter-to-dialog";

// Null when ConnectDialogKeys was never called on the widget; IsWindow then rejects it and the
// handlers leave the key to GTK.
HWND PlaceholderOf(GtkWidget* widget) {
  return static_cast<HWND>(g_object_get_data(G_OBJECT(widget), kPlaceholderKey));
}

gboolean OnKeyPress(GtkWidget* widget, GdkEventKey* event, gpointer) {
  HWND placeholder = PlaceholderOf(widget);
  // Alt with a letter or digit is a mnemonic of the dialog, never text.
  guint upper = gdk_keyval_to_upper(event->keyval);
  // GDK keyvals for A–Z and 0–9 equal their ASCII codes, so the uppercased value posts the same
  // key code a dialog mnemonic such as Alt+Y uses; returning TRUE keeps the widget from also
  // taking the key.
  if ((event->state & GDK_MOD1_MASK) && IsWindow(placeholder) &&
      ((upper >= GDK_KEY_A && upper <= GDK_KEY_Z) || (upper >= GDK_KEY_0 && upper <= GDK_KEY_9))) {
    PostMessage(placeholder, WM_SYSKEYDOWN, upper, 1);
    return TRUE;
  }
  UINT vk = 0;
  switch (event->keyval) {
    case GDK_KEY_Tab:
    // GTK reports Shift+Tab as ISO_Left_Tab, so both map to Tab and the Shift state is replayed
    // below.
    case GDK_KEY_ISO_Left_Tab:
      vk = VK_TAB;
      break;
    case GDK_KEY_Escape:
      vk = VK_ESCAPE;
      break;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
      // The flag is any non-null pointer; without it vk stays 0 and Enter goes to the widget.
      if (g_object_get_data(G_OBJECT(widget), kEnterKey)) vk = VK_RETURN;
      break;
    default:
      break;
  }
  // FALSE lets GTK deliver the key to the widget as usual.
  if (vk == 0 || !IsWindow(placeholder)) return FALSE;
  // Shift is posted as its own down and up around the key, so the placeholder sees Shift+Tab in
  // the same sequence the dialog tests post.
  if (event->state & GDK_SHIFT_MASK) PostMessage(placeholder, WM_KEYDOWN, VK_SHIFT, 1);
  PostMessage(placeholder, WM_KEYDOWN, vk, 1);
  if (event->state & GDK_SHIFT_MASK) PostMessage(placeholder, WM_KEYUP, VK_SHIFT, 1);
  return TRUE;
}

gboolean OnFocusIn(GtkWidget* widget, GdkEvent*, gpointer) {
  HWND placeholder = PlaceholderOf(widget);
  // The comparison avoids a redundant SetFocus each time GTK refocuses the widget; FALSE lets GTK
  // finish its own focus handling.
  if (IsWindow(placeholder) && GetFocus() != placeholder) SetFocus(placeholder);
  return FALSE;
}

}  // namespace

bool NativeWidgetsAvailable() {
  GtkBackend* backend = GtkBackend::Instance();
  // All three must hold, so widgets are made only on the running display thread.
  return backend != nullptr && GtkBackend::Running() && backend->OnDisplayThread();
}

bool SyncNativeWidget(GtkWidget* widget, HWND placeholder) {
  GtkBackend* backend = GtkBackend::Instance();
  // No backend or no top-level for the placeholder means it is not on screen yet; the widget is
  // hidden and the caller can sync again later.
  TopLevelWindow* top = backend ? backend->FindForWindow(placeholder) : nullptr;
  if (top == nullptr) {
    gtk_widget_hide(widget);
    return false;
  }
  GtkWidget* layer = GTK_WIDGET(top->nativeLayer());
  POINT origin{0, 0}, top_origin{0, 0};
  ClientToScreen(placeholder, &origin);
  ClientToScreen(GetTopLevelWindow(placeholder), &top_origin);
  RECT client;
  GetClientRect(placeholder, &client);
  // Both origins are in screen coordinates, so the difference is the placeholder's offset in the
  // top-level's client area. For example, a placeholder client at (310, 240) and a top-level at
  // (300, 200) put the widget at (10, 40).
  const int x = origin.x - top_origin.x, y = origin.y - top_origin.y;
  if (gtk_widget_get_parent(widget) != layer) {
    // A GTK widget has one parent, so it is removed from any previous container before it goes on
    // this layer.
    if (GtkWidget* old = gtk_widget_get_parent(widget)) gtk_container_remove(GTK_CONTAINER(old), widget);
    gtk_fixed_put(GTK_FIXED(layer), widget, x, y);
  } else {
    gtk_fixed_move(GTK_FIXED(layer), widget, x, y);
  }
  // A client rect starts at (0, 0), so right and bottom are its width and height.
  gtk_widget_set_size_request(widget, client.right, client.bottom);
  gtk_widget_set_sensitive(widget, IsWindowEnabled(placeholder));
  if (IsWindowVisible(placeholder)) {
    gtk_widget_show_all(widget);
  } else {
    gtk_widget_hide(widget);
  }
  return true;
}

void DestroyNativeWidget(GtkWidget* widget) {
  // Null is a no-op.
  if (widget == nullptr) return;
  if (GtkWidget* parent = gtk_widget_get_parent(widget)) gtk_container_remove(GTK_CONTAINER(parent), widget);
  gtk_widget_destroy(widget);
  // The unref drops a reference beyond the container's, so the caller must own one for the counts
  // to balance.
  g_object_unref(widget);
}

void ConnectDialogKeys(GtkWidget* widget, HWND placeholder, bool enter_to_dialog) {
  g_object_set_data(G_OBJECT(widget), kPlaceholderKey, placeholder);
  g_object_set_data(G_OBJECT(widget), kEnterKey, enter_to_dialog ? widget : nullptr);
  g_signal_connect(widget, "key-press-event", G_CALLBACK(OnKeyPress), nullptr);
  g_signal_connect(widget, "focus-in-event", G_CALLBACK(OnFocusIn), nullptr);
}

// A pixbuf of image `index` (premultiplied BGRA → straight RGBA); null for none.
GdkPixbuf* PixbufOfImage(const ImageList* images, int index) {
  if (images == nullptr || index < 0 || index >= images->Count()) return nullptr;
  HBITMAP bitmap = images->ImageBitmap(index);
  SIZE size;
  if (!GetBitmapSize(bitmap, &size)) return nullptr;
  // The bitmap is flushed before its bits are read, the same order the tests keep when reading
  // pixels.
  FlushBitmap(bitmap);
  int stride = 0;
  const std::uint8_t* bits = GetBitmapBits(bitmap, &stride);
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, size.cx, size.cy);
  guchar* out = gdk_pixbuf_get_pixels(pixbuf);
  const int out_stride = gdk_pixbuf_get_rowstride(pixbuf);
  // Source and pixbuf rows each use their own stride, since the pixbuf rowstride may include
  // padding.
  for (int y = 0; y < size.cy; ++y) {
    for (int x = 0; x < size.cx; ++x) {
      const std::uint8_t* p = bits + y * stride + x * 4;
      guchar* q = out + y * out_stride + x * 4;
      const int a = p[3];
      // Un-premultiplying swaps B and R and scales by 255/alpha. B 0x20, G 0x40, R 0x80, A 0x80
      // gives R 0x80*255/128 = 255, G 127 and B 63. Fully transparent pixels become zero.
      q[0] = static_cast<guchar>(a ? p[2] * 255 / a : 0);
      q[1] = static_cast<guchar>(a ? p[1] * 255 / a : 0);
      q[2] = static_cast<guchar>(a ? p[0] * 255 / a : 0);
      q[3] = static_cast<guchar>(a);
    }
  }
  return pixbuf;
}

void ApplyFlatStyle(GtkWidget* widget) {
  // The provider is built once, on the first call, and shared by every styled widget for the rest
  // of the program.
  static GtkCssProvider* provider = [] {
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css,
                                    "* { border-radius: 2px; box-shadow: none; }"
                                    "entry, textview, scrolledwindow { border: 1px solid #C3C8CF;"
                                    " background-color: #FFFFFF; color: #262A2F; padding: 1px 4px;"
                                    " min-height: 0; font-size: 9pt; }"
                                    "entry:focus, scrolledwindow:focus-within { border-color: #2F7BD8; }"
                                    "entry:disabled { background-color: #F1F2F4; color: #A0A4A8; }",
                                    -1, nullptr);
    return css;
  }();
  // Application priority puts these rules above the theme's.
  gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(provider),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

}  // namespace platform::gtk

namespace platform {

void ReleaseNativeWidgetFocus(HWND placeholder) {
  gtk::GtkBackend* backend = gtk::GtkBackend::Instance();
  gtk::TopLevelWindow* top = backend ? backend->FindForWindow(placeholder) : nullptr;
  // Clearing the GTK focus takes the keyboard from any native widget of that top-level; with no
  // top-level nothing happens.
  if (top) gtk_window_set_focus(GTK_WINDOW(top->window()), nullptr);
}

}  // namespace platform
