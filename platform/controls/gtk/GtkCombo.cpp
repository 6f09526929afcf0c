// Drop-down lists on the screen: a GtkComboBoxText whose entries mirror the
// control's; only a choice by the user reaches the control as a selection.
#include <gtk/gtk.h>

#include "platform/controls/ComboBox.h"
#include "platform/controls/gtk/NativeLayer.h"

namespace platform {
namespace {

class GtkCombo final : public INativeCombo {
 public:
  explicit GtkCombo(CComboBox* combo) : combo_(combo) {
    widget_ = gtk_combo_box_text_new();
    g_object_ref_sink(widget_);
    changedHandler_ = g_signal_connect(widget_, "changed", G_CALLBACK(OnChanged), this);
    gtk::ApplyFlatStyle(widget_);
    // NOTE: the theme gives the combo's inner button a padding and a height
    // that a placeholder of 18 pixels cannot hold; the style of a widget does
    // not reach its inner parts, so they get their own.
    gtk_container_forall(GTK_CONTAINER(widget_), CompactPart, nullptr);
    gtk::ConnectDialogKeys(widget_, combo->m_hWnd, true);
    Sync();
  }
  ~GtkCombo() override { gtk::DestroyNativeWidget(widget_); }

  void Refresh(const std::vector<std::string>& texts, int selected) override {
    g_signal_handler_block(widget_, changedHandler_);
    gtk_combo_box_text_remove_all(GTK_COMBO_BOX_TEXT(widget_));
    for (const std::string& text : texts) gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(widget_), text.c_str());
    gtk_combo_box_set_active(GTK_COMBO_BOX(widget_), selected);
    g_signal_handler_unblock(widget_, changedHandler_);
  }
  void Focus() override {
    if (!gtk_widget_has_focus(widget_)) gtk_widget_grab_focus(widget_);
  }
  void Sync() override { gtk::SyncNativeWidget(widget_, combo_->m_hWnd); }

 private:
  static void CompactPart(GtkWidget* part, gpointer) {
    static GtkCssProvider* provider = [] {
      GtkCssProvider* css = gtk_css_provider_new();
      gtk_css_provider_load_from_data(css,
                                      "button { padding: 0px 4px; min-height: 0; font-size: 9pt;"
                                      " border: 1px solid #C3C8CF; border-radius: 2px; box-shadow: none; }"
                                      "arrow, cellview, box { min-height: 0; }",
                                      -1, nullptr);
      return css;
    }();
    gtk_style_context_add_provider(gtk_widget_get_style_context(part), GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    if (GTK_IS_CONTAINER(part)) gtk_container_forall(GTK_CONTAINER(part), CompactPart, nullptr);
  }
  static void OnChanged(GtkComboBox* box, gpointer self) {
    static_cast<GtkCombo*>(self)->combo_->UserSelected(gtk_combo_box_get_active(box));
  }

  CComboBox* combo_;
  GtkWidget* widget_ = nullptr;
  gulong changedHandler_ = 0;
};

}  // namespace

std::unique_ptr<INativeCombo> CreateNativeCombo(CComboBox* combo) {
  if (!gtk::NativeWidgetsAvailable()) return nullptr;
  return std::make_unique<GtkCombo>(combo);
}

}  // namespace platform
