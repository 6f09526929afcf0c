// VoroCrashReport "EXECUTABLE" "DUMP FOLDER": the crash reporter that Tessel's
// fault handler starts. It shows the user the text report ERRORLOG.TXT of the
// dump folder, lets them copy it or open the folder (where CRASH.DMP lies
// beside it), and ends when the window is closed; the crashed process waits
// for that and then ends.
#include <gtk/gtk.h>

#include <string>

namespace {

constexpr const char* kTitle = "程序错误报告";
constexpr int kWidth = 720;
constexpr int kHeight = 520;

struct Reporter {
  std::string executable;
  std::string folder;
  std::string report;
  GtkWidget* window = nullptr;
  GtkWidget* status = nullptr;
  GtkWidget* close = nullptr;
};

// The report as text for the screen: line ends without '\r', bytes that are
// not UTF-8 replaced.
std::string ReadReport(const std::string& folder) {
  std::string path = folder + "/ERRORLOG.TXT";
  gchar* bytes = nullptr;
  gsize length = 0;
  if (!g_file_get_contents(path.c_str(), &bytes, &length, nullptr)) return "（找不到错误报告 " + path + "）";
  std::string text;
  for (gsize i = 0; i < length; ++i)
    if (bytes[i] != '\r') text += bytes[i];
  g_free(bytes);
  gchar* valid = g_utf8_make_valid(text.c_str(), static_cast<gssize>(text.size()));
  std::string result = valid;
  g_free(valid);
  return result;
}

void OnCopy(GtkButton*, gpointer data) {
  auto* reporter = static_cast<Reporter*>(data);
  GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  gtk_clipboard_set_text(clipboard, reporter->report.c_str(), -1);
  // Lets a clipboard manager keep the text after this program has ended.
  gtk_clipboard_store(clipboard);
  gtk_label_set_text(GTK_LABEL(reporter->status), "报告已复制到剪贴板。");
}

void OnOpenFolder(GtkButton*, gpointer data) {
  auto* reporter = static_cast<Reporter*>(data);
  gchar* uri = g_filename_to_uri(reporter->folder.c_str(), nullptr, nullptr);
  GError* error = nullptr;
  if (!uri || !gtk_show_uri_on_window(GTK_WINDOW(reporter->window), uri, GDK_CURRENT_TIME, &error)) {
    std::string text = "无法打开文件夹：" + reporter->folder;
    gtk_label_set_text(GTK_LABEL(reporter->status), text.c_str());
  }
  if (error) g_error_free(error);
  g_free(uri);
}

GtkWidget* ReportView(const std::string& report) {
  GtkWidget* view = gtk_text_view_new();
  gtk_text_view_set_editable(GTK_TEXT_VIEW(view), FALSE);
  gtk_text_view_set_monospace(GTK_TEXT_VIEW(view), TRUE);
  gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)), report.c_str(), -1);
  GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroller), GTK_SHADOW_IN);
  gtk_widget_set_vexpand(scroller, TRUE);
  gtk_container_add(GTK_CONTAINER(scroller), view);
  return scroller;
}

GtkWidget* ButtonRow(Reporter* reporter) {
  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
  reporter->status = gtk_label_new("");
  gtk_label_set_xalign(GTK_LABEL(reporter->status), 0);
  gtk_box_pack_start(GTK_BOX(row), reporter->status, TRUE, TRUE, 0);
  struct {
    const char* label;
    GCallback callback;
  } buttons[] = {
      {"复制报告", G_CALLBACK(OnCopy)}, {"打开所在文件夹", G_CALLBACK(OnOpenFolder)}, {"关闭", nullptr}};
  for (const auto& spec : buttons) {
    GtkWidget* button = gtk_button_new_with_label(spec.label);
    if (spec.callback)
      g_signal_connect(button, "clicked", spec.callback, reporter);
    else
      g_signal_connect_swapped(button, "clicked", G_CALLBACK(gtk_widget_destroy), reporter->window);
    gtk_box_pack_start(GTK_BOX(row), button, FALSE, FALSE, 0);
    reporter->close = button;
  }
  return row;
}

void BuildWindow(Reporter* reporter) {
  reporter->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(reporter->window), kTitle);
  gtk_window_set_default_size(GTK_WINDOW(reporter->window), kWidth, kHeight);
  g_signal_connect(reporter->window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
  gtk_container_set_border_width(GTK_CONTAINER(column), 12);
  gchar* name = g_path_get_basename(reporter->executable.c_str());
  std::string heading = "很抱歉，程序“" + std::string(name) +
                        "”遇到错误，需要关闭。\n下面是错误报告；它和故障转储文件 CRASH.DMP 保存在：" +
                        reporter->folder;
  g_free(name);
  GtkWidget* label = gtk_label_new(heading.c_str());
  gtk_label_set_xalign(GTK_LABEL(label), 0);
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  gtk_box_pack_start(GTK_BOX(column), label, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(column), ReportView(reporter->report), TRUE, TRUE, 0);
  gtk_box_pack_start(GTK_BOX(column), ButtonRow(reporter), FALSE, FALSE, 0);
  gtk_container_add(GTK_CONTAINER(reporter->window), column);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    g_printerr("usage: VoroCrashReport \"EXECUTABLE\" \"DUMP FOLDER\"\n");
    return 2;
  }
  // Without a display there is nobody to show the report to; it stays on disk.
  if (!gtk_init_check(&argc, &argv)) return 1;
  Reporter reporter{argv[1], argv[2], ReadReport(argv[2])};
  BuildWindow(&reporter);
  gtk_widget_show_all(reporter.window);
  // Focus on "close" rather than on the heading, which would show all selected.
  gtk_widget_grab_focus(reporter.close);
  gtk_main();
  return 0;
}
