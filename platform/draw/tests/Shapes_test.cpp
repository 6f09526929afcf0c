// Shapes land on the pixels the painting code counts on: right and bottom
// edges exclusive, line end points left out, frames inside their rectangle.
#include "platform/draw/Shapes.h"

#include <gtest/gtest.h>

#include "platform/draw/tests/PixelProbe.h"

namespace platform {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(10, 20, 30);

// Which pixels of a row are ink, as a string of '#' and '.'.
std::string Row(const MemoryCanvas& c, int y, int from, int to) {
  std::string s;
  for (int x = from; x < to; ++x) s += c.At(x, y) == kWhite ? '.' : '#';
  return s;
}
std::string Column(const MemoryCanvas& c, int x, int from, int to) {
  std::string s;
  for (int y = from; y < to; ++y) s += c.At(x, y) == kWhite ? '.' : '#';
  return s;
}

// Each case draws on a fresh canvas. The start pixel is drawn and the end pixel is not: 2 → 7
// covers 2..6, and 7 → 2 covers 7..3.
TEST(ShapesTest, LinesLeaveOutTheirEndPointInEveryDirection) {
  struct Case {
    POINT from, to;
    bool horizontal;
    const char* pixels;  // x or y from 0 to 9 along the line
  } cases[] = {
      {{2, 5}, {7, 5}, true, "..#####..."},
      {{7, 5}, {2, 5}, true, "...#####.."},
      {{5, 2}, {5, 7}, false, "..#####..."},
      {{5, 7}, {5, 2}, false, "...#####.."},
  };
  for (const Case& c : cases) {
    MemoryCanvas canvas(10, 10, kWhite);
    HPEN pen = CreatePen(PS_SOLID, 1, kInk);
    HPEN old = SelectObject(canvas.dc, pen);
    MoveToEx(canvas.dc, c.from.x, c.from.y, nullptr);
    LineTo(canvas.dc, c.to.x, c.to.y);
    EXPECT_EQ(c.horizontal ? Row(canvas, 5, 0, 10) : Column(canvas, 5, 0, 10), c.pixels)
        << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
    // The neighbouring row or column must stay blank.
    EXPECT_EQ(c.horizontal ? Row(canvas, 4, 0, 10) : Column(canvas, 4, 0, 10), "..........")
        << "one pixel thick";
    POINT now;
    // MoveToEx reports the previous position, which is where LineTo ended.
    MoveToEx(canvas.dc, 0, 0, &now);
    EXPECT_EQ(now.x, c.to.x) << "the end point becomes the current position";
    SelectObject(canvas.dc, old);
    DeleteObject(pen);
  }
}

// A line across the full 60 pixels of row 1. Broken styles must show both gaps and ink. PS_NULL
// must show no ink, so its row is all gap.
TEST(ShapesTest, PenStylesBreakTheLineAndNullPenDrawsNothing) {
  struct Case {
    int style;
    bool gaps;
    bool any;
  } cases[] = {{PS_SOLID, false, true},
               {PS_DASH, true, true},
               {PS_DOT, true, true},
               {PS_DASHDOT, true, true},
               {PS_NULL, true, false}};
  for (const Case& c : cases) {
    MemoryCanvas canvas(60, 3, kWhite);
    HPEN pen = CreatePen(c.style, 1, kInk);
    HPEN old = SelectObject(canvas.dc, pen);
    MoveToEx(canvas.dc, 0, 1, nullptr);
    LineTo(canvas.dc, 60, 1);
    const std::string row = Row(canvas, 1, 0, 60);
    EXPECT_EQ(row.find('.') != std::string::npos, c.gaps) << "style " << c.style << ": " << row;
    EXPECT_EQ(row.find('#') != std::string::npos, c.any) << "style " << c.style;
    SelectObject(canvas.dc, old);
    DeleteObject(pen);
  }
}

TEST(ShapesTest, RectangleOutlinesInsideWithThePenAndFillsWithTheBrush) {
  MemoryCanvas canvas(10, 10, kWhite);
  HPEN pen = CreatePen(PS_SOLID, 1, kInk);
  HBRUSH brush = CreateSolidBrush(RGB(200, 0, 0));
  HPEN old_pen = SelectObject(canvas.dc, pen);
  HBRUSH old_brush = SelectObject(canvas.dc, brush);
  // (2,2)-(8,8) covers pixels 2..7. The pen outlines rows and columns 2 and 7, the brush fills
  // 3..6, and nothing reaches row 8.
  Rectangle(canvas.dc, 2, 2, 8, 8);
  EXPECT_EQ(Row(canvas, 2, 0, 10), "..######..");
  EXPECT_EQ(Row(canvas, 7, 0, 10), "..######..");
  EXPECT_EQ(Row(canvas, 8, 0, 10), "..........");
  EXPECT_EQ(canvas.At(2, 5), kInk);
  EXPECT_EQ(canvas.At(7, 5), kInk);
  EXPECT_EQ(canvas.At(3, 3), RGB(200, 0, 0));
  // The returned brush is dropped because old_brush already holds the original for the restore.
  SelectObject(canvas.dc, GetStockNullBrush());
  FillSolidRect(canvas.dc, RECT{0, 0, 10, 10}, kWhite);
  Rectangle(canvas.dc, 2, 2, 8, 8);
  EXPECT_EQ(canvas.At(4, 4), kWhite) << "a null brush leaves the inside";
  SelectObject(canvas.dc, old_pen);
  SelectObject(canvas.dc, old_brush);
  DeleteObject(pen);
  DeleteObject(brush);
}

TEST(ShapesTest, FramesAndThreeDRectanglesStayInsideTheirRectangle) {
  MemoryCanvas canvas(10, 10, kWhite);
  HBRUSH brush = CreateSolidBrush(kInk);
  // The frame is one pixel wide on 1 and 8, inside (1,1)-(9,9); row 9 is untouched.
  FrameRect(canvas.dc, RECT{1, 1, 9, 9}, brush);
  DeleteObject(brush);
  EXPECT_EQ(Row(canvas, 1, 0, 10), ".########.");
  EXPECT_EQ(Row(canvas, 4, 0, 10), ".#......#.");
  EXPECT_EQ(Row(canvas, 9, 0, 10), "..........");

  MemoryCanvas bevel(6, 6, kWhite);
  const COLORREF light = RGB(1, 1, 1), dark = RGB(2, 2, 2);
  // The top and left sides take light and the right and bottom take dark, so light covers x 0..4
  // of the top row and dark takes (5,0).
  Draw3dRect(bevel.dc, RECT{0, 0, 6, 6}, light, dark);
  EXPECT_EQ(bevel.At(0, 0), light);
  EXPECT_EQ(bevel.At(4, 0), light);
  EXPECT_EQ(bevel.At(5, 0), dark) << "the top-right corner belongs to the right side";
  EXPECT_EQ(bevel.At(0, 5), dark) << "the bottom-left corner belongs to the bottom side";
  EXPECT_EQ(bevel.At(0, 4), light);
  EXPECT_EQ(bevel.At(5, 5), dark);
  EXPECT_EQ(bevel.At(2, 2), kWhite);
}

TEST(ShapesTest, FocusRectangleDrawnTwiceLeavesNoTrace) {
  MemoryCanvas canvas(12, 12, RGB(0xF1, 0xF1, 0xF1));
  DrawFocusRect(canvas.dc, RECT{1, 1, 11, 11});
  // 0xFF - 0xF1 = 0x0E: the pixels are inverted, so a second draw restores them.
  EXPECT_EQ(canvas.At(1, 1), RGB(0x0E, 0x0E, 0x0E)) << "pixels are inverted";
  EXPECT_EQ(canvas.At(2, 1), RGB(0xF1, 0xF1, 0xF1)) << "every other pixel";
  DrawFocusRect(canvas.dc, RECT{1, 1, 11, 11});
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) ASSERT_EQ(canvas.At(x, y), RGB(0xF1, 0xF1, 0xF1)) << x << "," << y;
}

// The system colours match the classic scheme. A system brush has its colour and cannot be
// deleted, and an unknown index such as 999 gives nullptr.
TEST(ShapesTest, SystemColoursOfTheClassicScheme) {
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(240, 240, 240));
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
  EXPECT_EQ(GetSysColor(COLOR_GRAYTEXT), RGB(109, 109, 109));
  EXPECT_EQ(GetBrushColor(GetSysColorBrush(COLOR_3DSHADOW)), GetSysColor(COLOR_3DSHADOW));
  EXPECT_FALSE(DeleteObject(GetSysColorBrush(COLOR_BTNFACE))) << "stock brushes are never freed";
  EXPECT_EQ(GetSysColorBrush(999), nullptr);
}

}  // namespace
}  // namespace platform
