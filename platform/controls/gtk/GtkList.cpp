// Report list views on the screen: a GtkTreeView over a list store in a
// scrolled window, the first column with the row's small image.
#include <gtk/gtk.h>

#include <vector>

#include "platform/controls/ListCtrl.h"
#include "platform/controls/gtk/NativeLayer.h"
#include "platform/draw/ImageList.h"

namespace platform {
using gtk::PixbufOfImage;

namespace {

// Mirrors a CListCtrl in a list store whose column 0 holds the row's image and column c + 1 holds
// the text of list column c. The store is created by BuildColumns on the first Rebuild, because
// builtColumns_ starts at -1.
class GtkList final : public INativeList {
 public:
  explicit GtkList(CListCtrl* list) : list_(list) {
    widget_ = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(widget_), GTK_POLICY_AUTOMATIC, GTK_POLICY_AUTOMATIC);
    view_ = gtk_tree_view_new();
    gtk_container_add(GTK_CONTAINER(widget_), view_);
    // Takes the floating reference, so the scrolled window lives until DestroyNativeWidget.
    g_object_ref_sink(widget_);
    GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(view_));
    gtk_tree_selection_set_mode(selection, GTK_SELECTION_SINGLE);
    // The handler id is kept so that changes made by the program do not echo back as UserSelected.
    selectionHandler_ = g_signal_connect(selection, "changed", G_CALLBACK(OnSelection), this);
    g_signal_connect(view_, "row-activated", G_CALLBACK(OnActivated), this);
    gtk::ApplyFlatStyle(widget_);
    gtk::ConnectDialogKeys(view_, list->m_hWnd, true);
    Sync();
  }
  ~GtkList() override {
    // Drops the reference from gtk_list_store_newv. The view holds its own.
    if (store_) g_object_unref(store_);
    gtk::DestroyNativeWidget(widget_);
  }

  // Clears and refills every row from the control. The selection handler is blocked, so clearing
  // does not report a deselection.
  void Rebuild() override {
    const int columns = list_->GetColumnCount();
    // Columns and store are remade only when the count differs from the last build. With the same
    // count, the existing headings and widths stay.
    if (columns != builtColumns_) BuildColumns(columns);
    GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(view_));
    g_signal_handler_block(selection, selectionHandler_);
    gtk_list_store_clear(store_);
    for (int item = 0; item < list_->GetItemCount(); ++item) {
      GtkTreeIter iter;
      gtk_list_store_append(store_, &iter);
      if (GdkPixbuf* pixbuf = PixbufOfImage(list_->GetImageList(), list_->GetItemImage(item))) {
        gtk_list_store_set(store_, &iter, 0, pixbuf, -1);
        // The store holds its own reference to the image, so ours is dropped.
        g_object_unref(pixbuf);
      }
      for (int c = 0; c < columns; ++c) {
        gtk_list_store_set(store_, &iter, c + 1, list_->GetItemText(item, c).c_str(), -1);
      }
    }
    gtk_tree_view_set_grid_lines(GTK_TREE_VIEW(view_), (list_->GetExtendedStyle() & LVS_EX_GRIDLINES)
                                                           ? GTK_TREE_VIEW_GRID_LINES_BOTH
                                                           : GTK_TREE_VIEW_GRID_LINES_NONE);
    g_signal_handler_unblock(selection, selectionHandler_);
  }

  void ShowSelection(int item) override {
    GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(view_));
    g_signal_handler_block(selection, selectionHandler_);
    // A negative item clears the selection. The handler is blocked, so the control hears nothing
    // back.
    if (item < 0) {
      gtk_tree_selection_unselect_all(selection);
    } else {
      GtkTreePath* path = gtk_tree_path_new_from_indices(item, -1);
      gtk_tree_selection_select_path(selection, path);
      gtk_tree_path_free(path);
    }
    g_signal_handler_unblock(selection, selectionHandler_);
  }

  void EnsureVisible(int item) override {
    GtkTreePath* path = gtk_tree_path_new_from_indices(item, -1);
    // FALSE for use_align scrolls only as far as needed to show the row.
    gtk_tree_view_scroll_to_cell(GTK_TREE_VIEW(view_), path, nullptr, FALSE, 0, 0);
    gtk_tree_path_free(path);
  }

  void Focus() override {
    if (!gtk_widget_has_focus(view_)) gtk_widget_grab_focus(view_);
  }
  void Sync() override { gtk::SyncNativeWidget(widget_, list_->m_hWnd); }

 private:
  void BuildColumns(int columns) {
    // Removes every view column. g_list_delete_link frees each list node as it goes.
    for (GList* old = gtk_tree_view_get_columns(GTK_TREE_VIEW(view_)); old; old = g_list_delete_link(old, old)) {
      gtk_tree_view_remove_column(GTK_TREE_VIEW(view_), GTK_TREE_VIEW_COLUMN(old->data));
    }
    // One type per list column plus the image column. Example: 3 columns give pixbuf, string,
    // string, string.
    std::vector<GType> types(static_cast<size_t>(columns) + 1, G_TYPE_STRING);
    types[0] = GDK_TYPE_PIXBUF;
    if (store_) g_object_unref(store_);
    store_ = gtk_list_store_newv(static_cast<gint>(types.size()), types.data());
    gtk_tree_view_set_model(GTK_TREE_VIEW(view_), GTK_TREE_MODEL(store_));
    for (int c = 0; c < columns; ++c) {
      const CListCtrl::Column& spec = list_->GetColumn(c);
      GtkTreeViewColumn* column = gtk_tree_view_column_new();
      gtk_tree_view_column_set_title(column, spec.heading.c_str());
      gtk_tree_view_column_set_sizing(column, GTK_TREE_VIEW_COLUMN_FIXED);
      gtk_tree_view_column_set_fixed_width(column, spec.width);
      gtk_tree_view_column_set_resizable(column, TRUE);
      if (c == 0) {
        GtkCellRenderer* image = gtk_cell_renderer_pixbuf_new();
        gtk_tree_view_column_pack_start(column, image, FALSE);
        gtk_tree_view_column_add_attribute(column, image, "pixbuf", 0);
      }
      GtkCellRenderer* text = gtk_cell_renderer_text_new();
      // LVCFMT_RIGHT gives 1.0 and LVCFMT_CENTER gives 0.5; any other format gives left, 0.0. Long
      // text ends in an ellipsis.
      const float align = spec.format == LVCFMT_RIGHT ? 1.0f : spec.format == LVCFMT_CENTER ? 0.5f : 0.0f;
      g_object_set(text, "xalign", align, "ellipsize", PANGO_ELLIPSIZE_END, nullptr);
      gtk_tree_view_column_pack_start(column, text, TRUE);
      gtk_tree_view_column_add_attribute(column, text, "text", c + 1);
      gtk_tree_view_append_column(GTK_TREE_VIEW(view_), column);
    }
    builtColumns_ = columns;
  }

  // Reports -1 when nothing is selected. Otherwise it reports the row's index, the only index in a
  // flat list's path.
  static void OnSelection(GtkTreeSelection* selection, gpointer self) {
    GtkTreeModel* model = nullptr;
    GtkTreeIter iter;
    int item = -1;
    if (gtk_tree_selection_get_selected(selection, &model, &iter)) {
      GtkTreePath* path = gtk_tree_model_get_path(model, &iter);
      item = gtk_tree_path_get_indices(path)[0];
      gtk_tree_path_free(path);
    }
    static_cast<GtkList*>(self)->list_->UserSelected(item);
  }

  // row-activated comes from a double-click or Enter on a row.
  static void OnActivated(GtkTreeView*, GtkTreePath* path, GtkTreeViewColumn*, gpointer self) {
    static_cast<GtkList*>(self)->list_->UserActivated(gtk_tree_path_get_indices(path)[0]);
  }

  CListCtrl* list_;
  GtkWidget* widget_ = nullptr;
  GtkWidget* view_ = nullptr;
  GtkListStore* store_ = nullptr;
  int builtColumns_ = -1;
  gulong selectionHandler_ = 0;
};

}  // namespace

std::unique_ptr<INativeList> CreateNativeList(CListCtrl* list) {
  if (!gtk::NativeWidgetsAvailable()) return nullptr;
  return std::make_unique<GtkList>(list);
}

}  // namespace platform
