// Tree views on the screen: a GtkTreeView over a tree store. An item that
// says it has children but has not been asked for them gets an empty child
// row, so that GTK shows its expander; opening it asks the control, whose
// parent then inserts the real children.
#include <gtk/gtk.h>

#include <map>

#include "platform/controls/TreeCtrl.h"
#include "platform/controls/gtk/NativeLayer.h"
#include "platform/draw/ImageList.h"

namespace platform {
using gtk::PixbufOfImage;

namespace {

// Store columns. kItemColumn holds the item's handle, and nullptr there marks the empty child row
// that stands for children not yet asked for.
enum { kImageColumn, kTextColumn, kItemColumn, kColumnCount };

// rows_ maps each handle to a row reference, which keeps pointing at its row as other rows are
// added or removed, unlike a path or iter.
class GtkTree final : public INativeTree {
 public:
  explicit GtkTree(CTreeCtrl* tree) : tree_(tree) {
    store_ = gtk_tree_store_new(kColumnCount, GDK_TYPE_PIXBUF, G_TYPE_STRING, G_TYPE_POINTER);
    view_ = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store_));
    gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(view_), FALSE);
    GtkTreeViewColumn* column = gtk_tree_view_column_new();
    GtkCellRenderer* image = gtk_cell_renderer_pixbuf_new();
    gtk_tree_view_column_pack_start(column, image, FALSE);
    gtk_tree_view_column_add_attribute(column, image, "pixbuf", kImageColumn);
    GtkCellRenderer* text = gtk_cell_renderer_text_new();
    gtk_tree_view_column_pack_start(column, text, TRUE);
    gtk_tree_view_column_add_attribute(column, text, "text", kTextColumn);
    gtk_tree_view_append_column(GTK_TREE_VIEW(view_), column);
    widget_ = gtk_scrolled_window_new(nullptr, nullptr);
    // The vertical bar always shows; the horizontal one only when needed.
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(widget_), GTK_POLICY_AUTOMATIC, GTK_POLICY_ALWAYS);
    gtk_container_add(GTK_CONTAINER(widget_), view_);
    g_object_ref_sink(widget_);
    GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(view_));
    selectionHandler_ = g_signal_connect(selection, "changed", G_CALLBACK(OnSelection), this);
    // A handler of test-expand-row that returns TRUE keeps the row closed.
    g_signal_connect(view_, "test-expand-row", G_CALLBACK(OnTestExpand), this);
    g_signal_connect(view_, "row-collapsed", G_CALLBACK(OnCollapsed), this);
    gtk::ApplyFlatStyle(widget_);
    gtk::ConnectDialogKeys(view_, tree->m_hWnd, true);
    Sync();
  }
  ~GtkTree() override {
    // Row references are freed before the store they point into.
    for (auto& [item, row] : rows_) gtk_tree_row_reference_free(row);
    g_object_unref(store_);
    gtk::DestroyNativeWidget(widget_);
  }

  void ItemInserted(HTREEITEM item) override {
    const CTreeCtrl::Item* data = tree_->Find(item);
    if (!data) return;
    GtkTreeIter parent_iter, iter;
    // Parents get rows before their children (Native and InsertItem see to this). An item whose
    // parent has no row goes to the top level.
    const bool has_parent = data->parent && IterOf(data->parent, &parent_iter);
    // The parent's empty row goes before the first real child is appended.
    if (has_parent) RemoveDummy(&parent_iter);
    gtk_tree_store_append(store_, &iter, has_parent ? &parent_iter : nullptr);
    GtkTreePath* path = gtk_tree_model_get_path(GTK_TREE_MODEL(store_), &iter);
    rows_[item] = gtk_tree_row_reference_new(GTK_TREE_MODEL(store_), path);
    gtk_tree_path_free(path);
    Fill(item, &iter);
  }

  void ItemRemoved(HTREEITEM item) override {
    GtkTreeIter iter;
    if (!IterOf(item, &iter)) return;
    // Forget finds descendants through the control, so this must run while the control still holds
    // them. Removing the row removes its descendant rows from the store.
    Forget(item);
    gtk_tree_store_remove(store_, &iter);
  }

  void ItemChanged(HTREEITEM item) override {
    GtkTreeIter iter;
    if (IterOf(item, &iter)) Fill(item, &iter);
  }

  void ShowExpanded(HTREEITEM item, bool expanded) override {
    GtkTreeIter iter;
    if (!IterOf(item, &iter)) return;
    GtkTreePath* path = gtk_tree_model_get_path(GTK_TREE_MODEL(store_), &iter);
    // expanding_ keeps OnTestExpand from calling UserExpanding, because the control has already
    // set the state being shown.
    expanding_ = true;
    if (expanded) {
      gtk_tree_view_expand_row(GTK_TREE_VIEW(view_), path, FALSE);
    } else {
      gtk_tree_view_collapse_row(GTK_TREE_VIEW(view_), path);
    }
    expanding_ = false;
    gtk_tree_path_free(path);
  }

  void ShowSelection(HTREEITEM item) override {
    GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(view_));
    g_signal_handler_block(selection, selectionHandler_);
    GtkTreeIter iter;
    // A null or unknown item clears the selection.
    if (item && IterOf(item, &iter)) {
      gtk_tree_selection_select_iter(selection, &iter);
    } else {
      gtk_tree_selection_unselect_all(selection);
    }
    g_signal_handler_unblock(selection, selectionHandler_);
  }

  void EnsureVisible(HTREEITEM item) override {
    GtkTreeIter iter;
    if (!IterOf(item, &iter)) return;
    GtkTreePath* path = gtk_tree_model_get_path(GTK_TREE_MODEL(store_), &iter);
    gtk_tree_view_scroll_to_cell(GTK_TREE_VIEW(view_), path, nullptr, FALSE, 0, 0);
    gtk_tree_path_free(path);
  }

  void Focus() override {
    if (!gtk_widget_has_focus(view_)) gtk_widget_grab_focus(view_);
  }
  void Sync() override { gtk::SyncNativeWidget(widget_, tree_->m_hWnd); }

 private:
  bool IterOf(HTREEITEM item, GtkTreeIter* iter) const {
    auto at = rows_.find(item);
    // False when there is no reference or its row is gone.
    if (at == rows_.end() || !gtk_tree_row_reference_valid(at->second)) return false;
    GtkTreePath* path = gtk_tree_row_reference_get_path(at->second);
    bool found = gtk_tree_model_get_iter(GTK_TREE_MODEL(store_), iter, path);
    gtk_tree_path_free(path);
    return found;
  }

  void Forget(HTREEITEM item) {
    if (const CTreeCtrl::Item* data = tree_->Find(item)) {
      for (HTREEITEM child : data->children) Forget(child);
    }
    auto at = rows_.find(item);
    if (at == rows_.end()) return;
    gtk_tree_row_reference_free(at->second);
    rows_.erase(at);
  }

  // The item must still be in the control, because data is used without a check.
  void Fill(HTREEITEM item, GtkTreeIter* iter) {
    const CTreeCtrl::Item* data = tree_->Find(item);
    GdkPixbuf* pixbuf = PixbufOfImage(tree_->GetImageList(), data->image);
    gtk_tree_store_set(store_, iter, kImageColumn, pixbuf, kTextColumn, data->text.c_str(), kItemColumn, item, -1);
    if (pixbuf) g_object_unref(pixbuf);
    // Example: SetItemHasChildren(true) on a fresh item appends an empty row. After the first
    // expansion sets asked and the row is refreshed, wants_dummy is false and the empty row is
    // removed.
    const bool wants_dummy = data->children.empty() && data->hasChildren && !data->asked;
    const bool has_dummy = HasDummy(iter);
    if (wants_dummy && !has_dummy) {
      GtkTreeIter dummy;
      gtk_tree_store_append(store_, &dummy, iter);
    } else if (!wants_dummy && has_dummy) {
      RemoveDummy(iter);
    }
  }

  // Only the first child is checked. An empty row is only ever a sole child, because ItemInserted
  // removes it before appending a real one.
  bool HasDummy(GtkTreeIter* parent) {
    GtkTreeIter child;
    if (!gtk_tree_model_iter_children(GTK_TREE_MODEL(store_), &child, parent)) return false;
    gpointer id = nullptr;
    gtk_tree_model_get(GTK_TREE_MODEL(store_), &child, kItemColumn, &id, -1);
    return id == nullptr;
  }

  void RemoveDummy(GtkTreeIter* parent) {
    GtkTreeIter child;
    if (!gtk_tree_model_iter_children(GTK_TREE_MODEL(store_), &child, parent)) return;
    gpointer id = nullptr;
    gtk_tree_model_get(GTK_TREE_MODEL(store_), &child, kItemColumn, &id, -1);
    if (id == nullptr) gtk_tree_store_remove(store_, &child);
  }

  static HTREEITEM ItemAt(GtkTreeModel* model, GtkTreeIter* iter) {
    gpointer id = nullptr;
    gtk_tree_model_get(model, iter, kItemColumn, &id, -1);
    // nullptr for the empty child row.
    return static_cast<HTREEITEM>(id);
  }

  static gboolean OnTestExpand(GtkTreeView*, GtkTreeIter* iter, GtkTreePath*, gpointer self) {
    auto* tree = static_cast<GtkTree*>(self);
    if (tree->expanding_) return FALSE;
    HTREEITEM item = ItemAt(GTK_TREE_MODEL(tree->store_), iter);
    // May send TVN_ITEMEXPANDING. Children the parent inserts meanwhile replace the empty row
    // before GTK opens the row.
    tree->tree_->UserExpanding(item);
    // Nothing to open: keep it closed (the plus sign has gone with the empty row).
    return tree->tree_->IsExpanded(item) ? FALSE : TRUE;
  }

  static void OnCollapsed(GtkTreeView*, GtkTreeIter* iter, GtkTreePath*, gpointer self) {
    auto* tree = static_cast<GtkTree*>(self);
    // Only the model is updated. Collapsing sends nothing to the parent.
    tree->tree_->UserCollapsed(ItemAt(GTK_TREE_MODEL(tree->store_), iter));
  }

  static void OnSelection(GtkTreeSelection* selection, gpointer self) {
    GtkTreeModel* model = nullptr;
    GtkTreeIter iter;
    HTREEITEM item = gtk_tree_selection_get_selected(selection, &model, &iter) ? ItemAt(model, &iter) : nullptr;
    // A cleared selection, or the empty row (nullptr), is not reported, so the control keeps its
    // selected_.
    if (item) static_cast<GtkTree*>(self)->tree_->UserSelected(item);
  }

  CTreeCtrl* tree_;
  GtkTreeStore* store_ = nullptr;
  GtkWidget* widget_ = nullptr;
  GtkWidget* view_ = nullptr;
  std::map<HTREEITEM, GtkTreeRowReference*> rows_;
  gulong selectionHandler_ = 0;
  bool expanding_ = false;
};

}  // namespace

std::unique_ptr<INativeTree> CreateNativeTree(CTreeCtrl* tree) {
  // Without native widgets, no widget is made.
  if (!gtk::NativeWidgetsAvailable()) return nullptr;
  return std::make_unique<GtkTree>(tree);
}

}  // namespace platform
