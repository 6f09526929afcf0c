// The thumbnail grid repaint: 12 × 7 cells of 95 × 115 pixels (an 83 × 83
// picture in a framed box, a one-line caption ending in an ellipsis, a
// selection on every third cell) painted into a 1280 × 800 memory bitmap, as
// a list view paints on every scroll step. The target is at most six times the
// time of one memcpy of the 1280 × 800 × 4 bytes, measured in the same run;
// BM_RepaintAgainstMemcpy reports both and their ratio.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "codec/Picture.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/DrawObjects.h"
#include "platform/draw/Font.h"
#include "platform/draw/Shapes.h"
#include "platform/draw/Text.h"

namespace {

using namespace platform;

constexpr int kFrameWidth = 1280;
constexpr int kFrameHeight = 800;
constexpr int kColumns = 12;
constexpr int kRows = 7;
constexpr int kCellWidth = 95;
constexpr int kCellHeight = 115;
constexpr int kThumb = 83;

// A thumbnail with some structure, different per cell.
Picture MakeThumbnail(int seed) {
  Picture p(kImageJpeg);
  p.Create(kThumb, kThumb, 24);
  for (int y = 0; y < kThumb; ++y) {
    uint8_t* row = p.Row(y);
    for (int x = 0; x < kThumb; ++x) {
      row[x * 3] = static_cast<uint8_t>(x * 3 + seed);
      row[x * 3 + 1] = static_cast<uint8_t>(y * 3 + seed * 7);
      row[x * 3 + 2] = static_cast<uint8_t>((x ^ y) + seed * 13);
    }
  }
  return p;
}

struct Grid {
  Grid() {
    dc = CreateCompatibleDC(nullptr);
    frame = CreateCompatibleBitmap(dc, kFrameWidth, kFrameHeight);
    old_bitmap = SelectObject(dc, frame);
    font = CreateFont(PointsToHeight(8.6, 96), FW_NORMAL, false, false, "Tahoma");
    old_font = SelectObject(dc, font);
    for (int i = 0; i < kColumns * kRows; ++i) {
      thumbnails.push_back(MakeThumbnail(i));
      captions.push_back("IMG_" + std::to_string(20260000 + i) + "_上传的照片_holiday.jpg");
    }
  }
  ~Grid() {
    SelectObject(dc, old_font);
    SelectObject(dc, old_bitmap);
    DeleteObject(font);
    DeleteDC(dc);
    DeleteObject(frame);
  }

  // One cell the way a picture item draws itself.
  void DrawCell(int index, const RECT& cell) {
    FillSolidRect(dc, cell, RGB(0xF1, 0xF1, 0xF1));
    const RECT box{cell.left + 5, cell.top + 5, cell.left + 5 + kThumb + 2, cell.top + 5 + kThumb + 2};
    FillSolidRect(dc, box, RGB(0xBF, 0xBF, 0xBF));
    FillSolidRect(dc, RECT{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, RGB(255, 255, 255));
    thumbnails[index].Paint(dc, box.left + 1, box.top + 1, kThumb, kThumb, nullptr, true);
    if (index % 3 == 0) {
      HBRUSH selection = GetSysColorBrush(COLOR_3DSHADOW);
      FrameRect(dc, RECT{box.left - 1, box.top - 1, box.right + 1, box.bottom + 1}, selection);
      FrameRect(dc, RECT{box.left - 2, box.top - 2, box.right + 2, box.bottom + 2}, selection);
      FillSolidRect(dc, RECT{cell.left + 2, box.bottom + 3, cell.right - 2, cell.bottom - 2},
                    RGB(0xCC, 0xE4, 0xF7));
    }
    RECT caption{cell.left + 4, box.bottom + 4, cell.right - 4, cell.bottom - 4};
    DrawText(dc, captions[index], &caption,
             DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  }

  void Repaint() {
    FillSolidRect(dc, RECT{0, 0, kFrameWidth, kFrameHeight}, RGB(0xF1, 0xF1, 0xF1));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0x59, 0x59, 0x59));
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < kColumns; ++column) {
        const RECT cell{column * kCellWidth, row * kCellHeight, (column + 1) * kCellWidth,
                        (row + 1) * kCellHeight};
        DrawCell(row * kColumns + column, cell);
      }
    }
    FlushBitmap(frame);
  }

  HDC dc;
  HBITMAP frame, old_bitmap;
  HFONT font, old_font;
  std::vector<Picture> thumbnails;
  std::vector<std::string> captions;
};

std::vector<uint8_t>& Source() {
  static std::vector<uint8_t> bytes(size_t{kFrameWidth} * kFrameHeight * 4, 0x5A);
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

void BM_ThumbnailGridRepaint(benchmark::State& state) {
  Grid grid;
  grid.Repaint();  // first paint lays out the captions and converts the pictures
  for (auto _ : state) grid.Repaint();
}
BENCHMARK(BM_ThumbnailGridRepaint)->Unit(benchmark::kMicrosecond);

// Both side by side in every iteration, timed by the thread's CPU clock so
// that time the thread spends preempted on a busy machine counts for neither.
// Reports the mean of each and the ratio of the means, and the fastest of
// each (least disturbed by other processes) and their ratio.
double ThreadSeconds() {
  timespec now;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

void BM_RepaintAgainstMemcpy(benchmark::State& state) {
  Grid grid;
  grid.Repaint();
  std::vector<uint8_t> target(Source().size());
  double copy_total = 0, paint_total = 0, copy_best = 1e9, paint_best = 1e9;
  for (auto _ : state) {
    const double t0 = ThreadSeconds();
    std::memcpy(target.data(), Source().data(), target.size());
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
    const double t1 = ThreadSeconds();
    grid.Repaint();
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
