// Skins at their working sizes:
// - BM_LoadDocument: reading and initialising a generated document of 200
//   elements (nine panels of texts, images and rectangles, and buttons made
//   from a style template), its pictures decoded from files;
// - BM_RepaintAgainstMemcpy: one full repaint of a 1280 × 800 skinned host
//   window (a background picture drawn as a frame, 100 pictures, 60 texts,
//   20 template buttons) as WM_PAINT does it (the tree into the off-screen
//   bitmap, then one copy to the window's context), against one memcpy of
//   the window's 1280 × 800 × 4 bytes in the same iterations. The target is
//   a repaint of at most 8 times the copy; the counters report both and
//   their ratio.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "codec/Picture.h"
#include "platform/controls/PrintWindow.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/DrawObjects.h"
#include "platform/window/WindowState.h"
#include "skin/Document.h"
#include "skin/host/HostRender.h"
#include "skin/host/HostWindow.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;

// A folder of its own with the skins and their pictures, removed at exit;
// BENCH_SKIN_FOLDER names one to keep instead (to look at the scene with
// skin-view --png).
class BenchFolder {
 public:
  BenchFolder() {
    char name[] = "/tmp/bench-skin-XXXXXX";
    if (const char* keep = std::getenv("BENCH_SKIN_FOLDER")) {
      path_ = keep;
      keep_ = true;
      std::filesystem::create_directories(path_);
    } else {
      path_ = mkdtemp(name) ? name : "/tmp";
    }
    WritePicture("background.png", 240, 180, 0);
    WritePicture("button.png", 180, 28, 40);
    for (int i = 0; i < 5; ++i) WritePicture("picture" + std::to_string(i) + ".png", 96, 72, 60 * i);
    Write("load.xml", LoadSkin());
    Write("window.xml", WindowSkin());
  }
  ~BenchFolder() {
    if (keep_) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  void Write(const std::string& name, const std::string& text) { std::ofstream(File(name)) << text; }

  // A picture with some structure, so that nothing is a flat colour.
  void WritePicture(const std::string& name, int width, int height, int seed) {
    Picture p(kImagePng);
    p.Create(width, height, 24);
    for (int y = 0; y < height; ++y) {
      uint8_t* row = p.Row(y);
      for (int x = 0; x < width; ++x) {
        row[x * 3] = static_cast<uint8_t>(x * 2 + seed);
        row[x * 3 + 1] = static_cast<uint8_t>(y * 3 + seed);
        row[x * 3 + 2] = static_cast<uint8_t>((x ^ y) + seed);
      }
    }
    p.SaveToFile(File(name), kImagePng);
  }

  static std::string Styles() {
    return "<Style ID=\"Face\"><Color Fore=\"#202020\" Back=\"#F0F0F0\" /></Style>\n"
           "<Style ID=\"Btn\"><Button AlignChildren=\"center\" Layout=\"horizontal\" Space=\"4\">"
           "<Image Bind=\"Button.Image\" FrameCount=\"3\" Repeat=\"Frame\" />"
           "<Text Bind=\"Button.Text\" AutoSize=\"true\" Style=\"font-color:#FFFFFF;\" /></Button>"
           "<Action Status=\"MouseHover\" Property=\"FrameIndex\" Value=\"1\" /></Style>\n";
  }

  static std::string Button(int i, int x, int y) {
    return "<Button ID=\"Button" + std::to_string(i) + "\" Point=\"" + std::to_string(x) + "," + std::to_string(y) +
           "\" Style=\"#Btn\" Image=\"button.png\" Text=\"确定 " + std::to_string(i) + "\" Command=\"" +
           std::to_string(32000 + i) + "\" />\n";
  }

  // 1 window, 9 panels of 20 (10 texts, 5 pictures, 5 rectangles), 10 buttons: 200 elements.
  static std::string LoadSkin() {
    std::string xml = "<Vell ID=\"Load\" Version=\"1\">\n" + Styles() +
                      "<Window ID=\"Main\" Width=\"1280\" Height=\"800\" Resize=\"yes\" Style=\"#Face\">\n";
    for (int p = 0; p < 9; ++p) {
      xml += "<Panel ID=\"Panel" + std::to_string(p) + "\" Rect=\"" + std::to_string(10 + (p % 3) * 420) + "," +
             std::to_string(10 + (p / 3) * 250) + ",400,240\" Align=\"center\">\n";
      for (int i = 0; i < 10; ++i)
        xml += "<Text Rect=\"10," + std::to_string(10 + i * 20) + ",200,18\" Style=\"font-color:#333333;\">标题 " +
               std::to_string(i) + " caption</Text>\n";
      for (int i = 0; i < 5; ++i)
        xml += "<Image Point=\"220," + std::to_string(10 + i * 40) + "\" Source=\"picture" + std::to_string(i) +
               ".png\" />\n";
      for (int i = 0; i < 5; ++i)
        xml += "<Rectangle Rect=\"320," + std::to_string(10 + i * 40) +
               ",60,30\" Style=\"background-color:#C0D0E0;border-color:#607080;border-width:1;\" />\n";
      xml += "</Panel>\n";
    }
    for (int i = 0; i < 10; ++i) xml += Button(i, 10 + i * 120, 760);
    return xml + "</Window>\n</Vell>\n";
  }

  // The repaint scene: background frame, 100 pictures, 60 texts, 20 buttons.
  static std::string WindowSkin() {
    std::string xml = "<Vell ID=\"Window\" Version=\"1\">\n" + Styles() +
                      "<Window ID=\"Main\" Left=\"0\" Top=\"0\" Width=\"1280\" Height=\"800\" "
                      "ImageBackground=\"background.png\" Style=\"#Face\">\n";
    for (int i = 0; i < 100; ++i)
      xml += "<Image Rect=\"" + std::to_string(20 + (i % 10) * 124) + "," + std::to_string(20 + (i / 10) * 56) +
             ",112,48\" Source=\"picture" + std::to_string(i % 5) + ".png\" Enable=\"false\" />\n";
    for (int i = 0; i < 60; ++i)
      xml += "<Text Rect=\"" + std::to_string(20 + (i % 6) * 206) + "," + std::to_string(590 + (i / 6) * 15) +
             ",196,15\" Style=\"font-color:#303030;\">上传的照片 IMG_" + std::to_string(20260000 + i) +
             "_holiday.jpg</Text>\n";
    for (int i = 0; i < 20; ++i) xml += Button(i, 20 + (i % 10) * 124, 745 + (i / 10) * 26);
    return xml + "</Window>\n</Vell>\n";
  }

  std::string path_;
  bool keep_ = false;
};

const BenchFolder& Folder() {
  static BenchFolder folder;
  return folder;
}

// A view without a window: the document's commands go nowhere.
class NoWindowView : public VELL::IAbstractView {
 public:
  HWND GetHostWindow() override { return nullptr; }
};

void BM_LoadDocument(benchmark::State& state) {
  NoWindowView view;
  const std::string path = Folder().File("load.xml");
  for (auto _ : state) {
    VELL::Document document(&view);
    if (!document.Load(path)) state.SkipWithError(document.LastError().c_str());
    benchmark::DoNotOptimize(document.Root());
  }
}
BENCHMARK(BM_LoadDocument)->Unit(benchmark::kMicrosecond);

// The host window at 1280 × 800 and a memory context its paint goes into.
struct PaintedWindow {
  PaintedWindow() {
    ok = window.Create(Folder().File("window.xml"), 0, WS_POPUP, nullptr);
    if (!ok) return;
    platform::SetWindowPos(window.m_hWnd, nullptr, 0, 0, kWidth, kHeight, SWP_NOZORDER);
    dc = platform::CreateCompatibleDC(nullptr);
    frame = platform::CreateCompatibleBitmap(dc, kWidth, kHeight);
    old = platform::SelectObject(dc, frame);
    Repaint();  // the first paint makes the off-screen bitmap and lays out the texts
  }
  ~PaintedWindow() {
    if (!dc) return;
    platform::SelectObject(dc, old);
    platform::DeleteObject(frame);
    platform::DeleteDC(dc);
  }
  void Repaint() {
    platform::PrintWindowTree(window.m_hWnd, dc);
    platform::FlushBitmap(frame);
  }
  VELL::HostWindow window;
  bool ok = false;
  platform::HDC dc = nullptr;
  platform::HBITMAP frame = nullptr, old = nullptr;
};

std::vector<uint8_t>& Source() {
  static std::vector<uint8_t> bytes(size_t{kWidth} * kHeight * 4, 0x5A);
  return bytes;
}

void BM_MemcpyFrame(benchmark::State& state) {
  std::vector<uint8_t> target(Source().size());
  for (auto _ : state) {
    std::memcpy(target.data(), Source().data(), target.size());
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMicrosecond);

void BM_SkinnedWindowRepaint(benchmark::State& state) {
  PaintedWindow painted;
  if (!painted.ok) state.SkipWithError(painted.window.LoadError().c_str());
  for (auto _ : state) painted.Repaint();
}
BENCHMARK(BM_SkinnedWindowRepaint)->Unit(benchmark::kMicrosecond);

// The element tree alone into the memory context, without the window's
// paint message and its copy: what the repaint spends outside the painter.
void BM_TreeOnly(benchmark::State& state) {
  PaintedWindow painted;
  if (!painted.ok) state.SkipWithError(painted.window.LoadError().c_str());
  for (auto _ : state) {
    VELL::RenderWindowElement(*painted.window.GetWindowElement(), painted.dc, kWidth, kHeight);
    platform::FlushBitmap(painted.frame);
  }
}
BENCHMARK(BM_TreeOnly)->Unit(benchmark::kMicrosecond);

// Thread CPU time, so that time the thread spends preempted on a busy
// machine counts for neither side.
double ThreadSeconds() {
  timespec now;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

void BM_RepaintAgainstMemcpy(benchmark::State& state) {
  PaintedWindow painted;
  if (!painted.ok) state.SkipWithError(painted.window.LoadError().c_str());
  std::vector<uint8_t> target(Source().size());
  double copy_total = 0, paint_total = 0, copy_best = 1e9, paint_best = 1e9;
  for (auto _ : state) {
    const double t0 = ThreadSeconds();
    std::memcpy(target.data(), Source().data(), target.size());
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
    const double t1 = ThreadSeconds();
    painted.Repaint();
    const double t2 = ThreadSeconds();
    copy_total += t1 - t0;
    paint_total += t2 - t1;
    copy_best = std::min(copy_best, t1 - t0);
    paint_best = std::min(paint_best, t2 - t1);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["memcpy_us"] = copy_total / n * 1e6;
  state.counters["repaint_us"] = paint_total / n * 1e6;
  state.counters["ratio"] = paint_total / copy_total;
  state.counters["best_memcpy_us"] = copy_best * 1e6;
  state.counters["best_repaint_us"] = paint_best * 1e6;
  state.counters["best_ratio"] = paint_best / copy_best;
}
BENCHMARK(BM_RepaintAgainstMemcpy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
