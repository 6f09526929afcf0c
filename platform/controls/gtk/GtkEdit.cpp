// Edit boxes on the screen: a GtkEntry (single-line and password) or a
// GtkTextView in a scrolled window (multi-line). Every insertion, typed,
// pasted or from an input method, is cut to the edit's limit in GBK bytes.
#include <gtk/gtk.h>

#include <string>

#include "platform/controls/Edit.h"
#include "platform/controls/gtk/NativeLayer.h"

namespace platform {
namespace {

// Mirrors a CEdit in GTK. widget_ is the outer widget that is placed and destroyed, while view_ is
// the one that is edited and focused. In a single-line edit the two are the same widget.
class GtkEdit final : public INativeEdit {
 public:
  explicit GtkEdit(CEdit* edit) : edit_(edit) {
    const bool multiline = (edit->Style() & ES_MULTILINE) != 0;
    if (multiline) {
      view_ = gtk_text_view_new();
      gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view_), GTK_WRAP_WORD_CHAR);
      widget_ = gtk_scrolled_window_new(nullptr, nullptr);
      // Lines wrap, so there is never a horizontal bar; the vertical bar always shows.
      gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(widget_), GTK_POLICY_NEVER, GTK_POLICY_ALWAYS);
      gtk_container_add(GTK_CONTAINER(widget_), view_);
      GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view_));
      // The handler id is kept so it can be blocked while the fitted text is inserted again.
      insertHandler_ = g_signal_connect(buffer, "insert-text", G_CALLBACK(OnBufferInsert), this);
      g_signal_connect(buffer, "changed", G_CALLBACK(OnChanged), this);
      gtk::ApplyFlatStyle(view_);
    } else {
      widget_ = view_ = gtk_entry_new();
      gtk_entry_set_has_frame(GTK_ENTRY(view_), TRUE);
      // NOTE: an entry asks for about twenty characters of width by default,
      // which would spill over whatever stands right of a narrow placeholder;
      // the placeholder's size is the size.
      gtk_entry_set_width_chars(GTK_ENTRY(view_), 1);
      if (edit->Style() & ES_PASSWORD) {
        gtk_entry_set_visibility(GTK_ENTRY(view_), FALSE);
        gtk_entry_set_invisible_char(GTK_ENTRY(view_), 0x25CF);
        gtk_entry_set_input_purpose(GTK_ENTRY(view_), GTK_INPUT_PURPOSE_PASSWORD);
      }
      insertHandler_ = g_signal_connect(view_, "insert-text", G_CALLBACK(OnEntryInsert), this);
      g_signal_connect(view_, "changed", G_CALLBACK(OnChanged), this);
    }
    if (edit->Style() & ES_READONLY) gtk_editable_set_editable(GTK_EDITABLE(view_), FALSE);
    // Takes ownership of the floating reference, so the widget lives until DestroyNativeWidget,
    // whether or not it is in a container.
    g_object_ref_sink(widget_);
    gtk::ApplyFlatStyle(widget_);
    // Passes false only for a multi-line edit with ES_WANTRETURN.
    gtk::ConnectDialogKeys(view_, edit->m_hWnd, !multiline || !(edit->Style() & ES_WANTRETURN));
    Sync();
  }

  ~GtkEdit() override { gtk::DestroyNativeWidget(widget_); }

  std::string Text() const override {
    if (GTK_IS_ENTRY(view_)) return gtk_entry_get_text(GTK_ENTRY(view_));
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view_));
    GtkTextIter start, end;
    gtk_text_buffer_get_bounds(buffer, &start, &end);
    // FALSE leaves out hidden characters. The returned copy is freed after it is copied into out.
    gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
    std::string out = text ? text : "";
    g_free(text);
    return out;
  }

  // The insert handlers let everything through while settingText_ is set. The "changed" handler is
  // not guarded, so EN_CHANGE still reaches the parent.
  void SetText(const std::string& text) override {
    // NOTE: setting the text from the program is not typing: no limit, as
    // with the platform's edit boxes.
    settingText_ = true;
    if (GTK_IS_ENTRY(view_)) {
      gtk_entry_set_text(GTK_ENTRY(view_), text.c_str());
    } else {
      gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view_)), text.c_str(), -1);
    }
    settingText_ = false;
  }

  // Unlike SetText, this goes through the insert-text handlers, so the byte limit applies. In the
  // entry, position ends after whatever was actually inserted.
  void ReplaceSelection(const std::string& text) override {
    if (GTK_IS_ENTRY(view_)) {
      GtkEditable* editable = GTK_EDITABLE(view_);
      gtk_editable_delete_selection(editable);
      gint position = gtk_editable_get_position(editable);
      gtk_editable_insert_text(editable, text.c_str(), static_cast<gint>(text.size()), &position);
      gtk_editable_set_position(editable, position);
    } else {
      GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view_));
      gtk_text_buffer_delete_selection(buffer, TRUE, TRUE);
      gtk_text_buffer_insert_at_cursor(buffer, text.c_str(), static_cast<gint>(text.size()));
    }
  }

  void Focus() override {
    if (!gtk_widget_has_focus(view_)) gtk_widget_grab_focus(view_);
  }

  void Sync() override { gtk::SyncNativeWidget(widget_, edit_->m_hWnd); }

 private:
  // The text that stays beside an insertion (GTK removes the selection first).
  static void OnEntryInsert(GtkEditable* editable, const gchar* text, gint length, gint* position,
                            gpointer self) {
    auto* edit = static_cast<GtkEdit*>(self);
    if (edit->settingText_) return;
    // A negative length means the text ends at its NUL.
    std::string insertion(text, length < 0 ? std::char_traits<char>::length(text) : static_cast<size_t>(length));
    std::string fitted = edit->edit_->FitInsertion(gtk_entry_get_text(GTK_ENTRY(editable)), insertion);
    // The insertion fits whole, so GTK's own insertion goes ahead.
    if (fitted.size() == insertion.size()) return;
    // Too long: the default insertion is stopped. Only the fitted part is inserted, with this
    // handler blocked so that part is not cut again. Example: if the fitted part is empty, nothing
    // is inserted.
    g_signal_stop_emission_by_name(editable, "insert-text");
    if (fitted.empty()) return;
    g_signal_handler_block(editable, edit->insertHandler_);
    gtk_editable_insert_text(editable, fitted.c_str(), static_cast<gint>(fitted.size()), position);
    g_signal_handler_unblock(editable, edit->insertHandler_);
  }

  static void OnBufferInsert(GtkTextBuffer* buffer, GtkTextIter* where, const gchar* text, gint length,
                             gpointer self) {
    auto* edit = static_cast<GtkEdit*>(self);
    if (edit->settingText_) return;
    std::string insertion(text, length < 0 ? std::char_traits<char>::length(text) : static_cast<size_t>(length));
    // Fits against the whole buffer's current text, which also goes through Text().
    std::string fitted = edit->edit_->FitInsertion(edit->Text(), insertion);
    if (fitted.size() == insertion.size()) return;
    g_signal_stop_emission_by_name(buffer, "insert-text");
    if (fitted.empty()) return;
    g_signal_handler_block(buffer, edit->insertHandler_);
    gtk_text_buffer_insert(buffer, where, fitted.c_str(), static_cast<gint>(fitted.size()));
    g_signal_handler_unblock(buffer, edit->insertHandler_);
  }

  // Serves both the entry and the buffer, so the sender is left untyped. Every change sends
  // EN_CHANGE, including changes made by the program.
  static void OnChanged(gpointer, gpointer self) {
    auto* edit = static_cast<GtkEdit*>(self);
    edit->edit_->NotifyParent(EN_CHANGE);
  }

  CEdit* edit_;
  GtkWidget* widget_ = nullptr;
  GtkWidget* view_ = nullptr;
  gulong insertHandler_ = 0;
  bool settingText_ = false;
};

}  // namespace

std::unique_ptr<INativeEdit> CreateNativeEdit(CEdit* edit) {
  // Without native widgets, no widget is made.
  if (!gtk::NativeWidgetsAvailable()) return nullptr;
  return std::make_unique<GtkEdit>(edit);
}

}  // namespace platform
