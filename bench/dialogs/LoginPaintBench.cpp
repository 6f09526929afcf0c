// The login window's first complete paint on a private X server:
// - BM_LoginWindowFirstPaint: from the call that runs the window (its skin
//   loaded, its five controls made and bound, their GTK widgets placed) until
//   the window is mapped, has drawn, and the X server has everything;
// - BM_GtkDialogFirstPaint: the same for a plain GTK dialog holding two
//   entries, a check box and two buttons, made by the same program.
// The target: the login window takes at most 1.2 times the GTK dialog.
//
// Settings and stored credentials go to a temporary HOME of the run.
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "control/dialogs/UserLoginWnd.h"
#include "control/session/SessionState.h"
#include "tools/testsupport/DisplayTest.h"

namespace {

using Clock = std::chrono::steady_clock;

class BenchView : public IClientViewLink {
 public:
  BenchView() { session_.InitConfig(); }
  HWND ClientViewWindow() const override { return nullptr; }
  CSessionState& Session() override { return session_; }
  void UpdateToolBars() override {}
  void ClearUploadQueue() override {}
  void RedrawPanels() override {}
  HWND QuotaPanel() override { return nullptr; }
  HWND HostTopLevel() override { return nullptr; }
  bool UploadQueueEmpty() override { return true; }
  void SetUploadChoice(const std::string&, const std::string&, const std::string&, int) override {}

 private:
  CSessionState session_;
};

// The login window that notes when it is first on the screen, then ends.
class TimedLogin : public CUserLoginWnd {
 public:
  explicit TimedLogin(BenchView* view) : CUserLoginWnd(view, nullptr, 0) {}
  Clock::time_point painted;
  Clock::time_point created;

 protected:
  int OnCreate(platform::CREATESTRUCT* create) override {
    const int result = CUserLoginWnd::OnCreate(create);
    if (result == 0) PostMessage(kShown);
    return result;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kShown) {
      created = Clock::now();
      testsupport::ShowAndWait(m_hWnd);
      painted = Clock::now();
      EndModal(2);
      return 0;
    }
    return CUserLoginWnd::WindowProc(message, wParam, lParam);
  }

 private:
  static constexpr UINT kShown = WM_USER + 1;
};

void BM_LoginWindowFirstPaint(benchmark::State& state) {
  BenchView view;
  double creation = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    TimedLogin window(&view);
    window.RunModal();
    state.SetIterationTime(std::chrono::duration<double>(window.painted - start).count());
    creation += std::chrono::duration<double>(window.created - start).count();
  }
  // How much of it the window's creation (skin, controls, bindings) takes.
  state.counters["creation_ms"] = benchmark::Counter(creation * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoginWindowFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

gboolean CountDraw(GtkWidget*, cairo_t*, gpointer count) {
  ++*static_cast<int*>(count);
  return FALSE;
}

void BM_GtkDialogFirstPaint(benchmark::State& state) {
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    GtkWidget* dialog = gtk_dialog_new_with_buttons("用户登录", nullptr, GTK_DIALOG_MODAL, "登录", GTK_RESPONSE_OK,
                                                    "取消", GTK_RESPONSE_CANCEL, nullptr);
    gtk_window_set_default_size(GTK_WINDOW(dialog), 287, 177);
    GtkWidget* grid = gtk_grid_new();
    GtkWidget* name = gtk_entry_new();
    GtkWidget* password = gtk_entry_new();
    gtk_entry_set_visibility(GTK_ENTRY(password), FALSE);
    gtk_grid_attach(GTK_GRID(grid), gtk_label_new("登录名："), 0, 0, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), name, 1, 0, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), gtk_label_new("密　码："), 0, 1, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), password, 1, 1, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), gtk_check_button_new_with_label("自动登录"), 1, 2, 1, 1);
    gtk_container_add(GTK_CONTAINER(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), grid);
    int draws = 0;
    g_signal_connect_after(dialog, "draw", G_CALLBACK(CountDraw), &draws);
    gtk_widget_show_all(dialog);
    while (draws == 0 || !gtk_widget_get_mapped(dialog)) g_main_context_iteration(nullptr, TRUE);
    gdk_display_sync(gdk_display_get_default());
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    gtk_widget_destroy(dialog);
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
  }
}
BENCHMARK(BM_GtkDialogFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
  char home[] = "/tmp/bench-dialogs-XXXXXX";
  if (mkdtemp(home) == nullptr) return 1;
  setenv("HOME", home, 1);
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
    setenv(name, (std::string(home) + "/" + name).c_str(), 1);
  }
  setenv("NO_AT_BRIDGE", "1", 1);
  if (!testsupport::StartTestDisplay()) {
    std::fputs("bench_dialogs: no X server\n", stderr);
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
