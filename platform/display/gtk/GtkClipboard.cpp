// Text on the desktop's clipboard through GTK.
#include <gtk/gtk.h>

#include "platform/display/Clipboard.h"
#include "platform/display/gtk/GtkBackend.h"

namespace platform {
namespace {

GtkClipboard* DesktopClipboard() {
  gtk::GtkBackend* backend = gtk::GtkBackend::Instance();
  if (!backend || !backend->OnDisplayThread()) return nullptr;
  return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
}

}  // namespace

bool SetClipboardText(const std::string& text) {
  GtkClipboard* clipboard = DesktopClipboard();
  if (!clipboard) return false;
  gtk_clipboard_set_text(clipboard, text.data(), static_cast<gint>(text.size()));
  // NOTE: stored so that the text outlives this program's ownership.
  gtk_clipboard_store(clipboard);
  return true;
}

std::optional<std::string> GetClipboardText() {
  GtkClipboard* clipboard = DesktopClipboard();
  if (!clipboard) return std::nullopt;
  gchar* text = gtk_clipboard_wait_for_text(clipboard);
  if (!text) return std::nullopt;
  std::string result(text);
  g_free(text);
  return result;
}

}  // namespace platform
