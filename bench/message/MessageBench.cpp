// Message-queue benchmarks: how many posted messages per second one thread
// can hand to a window on another thread (counted once the receiver has
// handled them all), and the round-trip time of a cross-thread SendMessage
// (median and 90th percentile over every send of the run), and the latency
// from a post to its handling on an idle receiver. The post cases run twice:
// on a plain thread, and on an interface thread with the display running (a
// shown GTK window, the message wait on GLib). The display needs an X server:
//   xvfb-run -a -s '-screen 0 1280x800x24' bench_message
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <vector>

#include "platform/display/Display.h"
#include "platform/window/Event.h"
#include "platform/window/Messaging.h"
#include "platform/window/WinThread.h"
#include "platform/window/WindowState.h"
#include "platform/window/Wnd.h"

namespace {

constexpr UINT kCount = WM_USER + 1;
constexpr UINT kDone = WM_USER + 2;
constexpr UINT kEcho = WM_USER + 3;
constexpr UINT kStamp = WM_USER + 4;

using Clock = std::chrono::steady_clock;

// The receiving window: counts posts, signals at the end marker, echoes sends.
class ReceiverWnd : public platform::CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kCount) {
      ++handled;
      return 0;
    }
    if (message == kDone) {
      drained.Set();
      return 0;
    }
    if (message == kEcho) return static_cast<LRESULT>(wParam) + 1;
    if (message == kStamp) {
      auto posted = Clock::time_point(Clock::duration(static_cast<Clock::rep>(lParam)));
      latencyMicros = std::chrono::duration<double, std::micro>(Clock::now() - posted).count();
      drained.Set();
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  long handled = 0;
  double latencyMicros = 0;
  platform::CEvent drained{platform::EventReset::kAuto};
};

// A thread that owns one receiver window.
// With `display`, the thread starts the display and shows its window, so that
// its message wait runs on GLib.
class ReceiverThread : public platform::CWinThread {
 public:
  explicit ReceiverThread(bool display = false) : display_(display) {
    CreateThread();
    ready = WaitForInit();
  }
  bool ready = false;
  ~ReceiverThread() override {
    platform::PostMessage(hwnd_, WM_CLOSE);
    JoinThread();
  }
  HWND hwnd() const { return hwnd_; }
  ReceiverWnd window;

 protected:
  bool InitInstance() override {
    if (!window.CreateEx(0, platform::CWnd::RegisterWndClass(0), "receiver", WS_OVERLAPPED, platform::RECT{},
                         nullptr, 0))
      return false;
    m_pMainWnd = &window;
    hwnd_ = window.m_hWnd;
    if (!display_) return true;
    if (!platform::StartDisplay()) return false;
    platform::MoveWindow(hwnd_, 10, 10, 200, 100);
    platform::ShowWindow(hwnd_, SW_SHOWNA);
    return true;
  }

 private:
  bool display_;
  HWND hwnd_ = nullptr;
};

// Adds the median and 90th percentile of the samples to the benchmark's counters.
void ReportMedianAndP90(benchmark::State& state, std::vector<double>& micros) {
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p90_us"] = micros[micros.size() * 9 / 10];
}

void BM_PostAcrossThreads(benchmark::State& state) {
  ReceiverThread receiver(state.range(1) != 0);
  if (!receiver.ready) {
    state.SkipWithError("the display did not start (no X server?)");
    return;
  }
  HWND target = receiver.hwnd();
  const int batch = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < batch; ++i) platform::PostMessage(target, kCount, static_cast<WPARAM>(i));
    // Posted after the batch, so it arrives once every message before it was handled.
    platform::PostMessage(target, kDone);
    receiver.window.drained.Wait();
  }
  state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_PostAcrossThreads)
    ->ArgNames({"batch", "display"})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// One post at a time to a receiver that is idle (waiting) when it arrives:
// the time from the post to the start of its handling.
void BM_IdlePostLatency(benchmark::State& state) {
  ReceiverThread receiver(state.range(0) != 0);
  if (!receiver.ready) {
    state.SkipWithError("the display did not start (no X server?)");
    return;
  }
  HWND target = receiver.hwnd();
  std::vector<double> micros;
  micros.reserve(1 << 16);
  for (auto _ : state) {
    platform::PostMessage(target, kStamp, 0, static_cast<LPARAM>(Clock::now().time_since_epoch().count()));
    receiver.window.drained.Wait();
    micros.push_back(receiver.window.latencyMicros);
  }
  ReportMedianAndP90(state, micros);
}
BENCHMARK(BM_IdlePostLatency)
    ->ArgName("display")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

void BM_SendRoundTrip(benchmark::State& state) {
  ReceiverThread receiver;
  HWND target = receiver.hwnd();
  std::vector<double> micros;
  micros.reserve(1 << 20);
  WPARAM value = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    LRESULT answer = platform::SendMessage(target, kEcho, value);
    auto end = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(answer);
    ++value;
    micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  ReportMedianAndP90(state, micros);
}
BENCHMARK(BM_SendRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
