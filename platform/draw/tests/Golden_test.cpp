// Golden images: scenes rendered into memory and compared with committed PNGs
// (testdata/golden). The fonts are pinned (PinnedFonts.h), and every text
// drawn must find its glyphs: a box for a missing glyph fails the scene.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "platform/draw/Bitmap.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/DrawObjects.h"
#include "platform/draw/Font.h"
#include "platform/draw/Region.h"
#include "platform/draw/Shapes.h"
#include "platform/draw/SystemIcons.h"
#include "platform/draw/Text.h"
#include "platform/draw/tests/PinnedFonts.h"
#include "platform/draw/tests/PixelProbe.h"
#include "tools/testsupport/GoldenImage.h"

namespace platform {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
// The grey that TextCell frames every cell with.
constexpr COLORREF kCellFrame = RGB(0xBF, 0xBF, 0xBF);

// Counts glyphs that fell back to a box over a whole scene.
int g_unknown_glyphs = 0;

// The count is read straight after each DrawText, so each call adds its own boxes to the scene
// total. r is a copy, so anything DrawText writes into it stays here.
void Text(HDC dc, const char* text, RECT r, UINT format) {
  DrawText(dc, text, &r, format);
  g_unknown_glyphs += LastUnknownGlyphCount();
}

// A framed cell with text laid out in it by the flags.
void TextCell(HDC dc, const RECT& r, const char* text, UINT format) {
  // The brush is freed as soon as the frame is drawn, before the text goes in.
  HBRUSH frame = CreateSolidBrush(kCellFrame);
  FrameRect(dc, r, frame);
  DeleteObject(frame);
  Text(dc, text, r, format);
}

void SceneTextLayout(HDC dc) {
  // The height comes from 9 points at 96 per inch.
  HFONT font = CreateFont(PointsToHeight(9, 96), FW_NORMAL, false, false, "Tahoma");
  HFONT old = SelectObject(dc, font);
  // TRANSPARENT mode stops the text from painting a background over its cell and frame.
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0x59, 0x59, 0x59));
  const UINT single = DT_SINGLELINE;
  // One alignment per column. Column i spans x 4 + 132i to 132 + 132i, so column 1 is 136..264.
  const UINT aligns[3] = {DT_LEFT | DT_TOP, DT_CENTER | DT_VCENTER, DT_RIGHT | DT_BOTTOM};
  for (int i = 0; i < 3; ++i) {
    TextCell(dc, RECT{4 + i * 132, 4, 132 + i * 132, 34}, "Upload photos", single | aligns[i]);
    TextCell(dc, RECT{4 + i * 132, 38, 132 + i * 132, 68}, "上传照片到相册", single | aligns[i]);
    // Masking with DT_CENTER | DT_RIGHT keeps only the horizontal choice of aligns[i] and drops
    // its vertical flag. Here DT_VCENTER is set explicitly; the word-break row below gets no
    // vertical flag at all.
    TextCell(dc, RECT{4 + i * 132, 72, 132 + i * 132, 92}, "上传照片 Upload all pictures to the album",
             single | DT_VCENTER | DT_END_ELLIPSIS | (aligns[i] & (DT_CENTER | DT_RIGHT)));
    TextCell(dc, RECT{4 + i * 132, 96, 132 + i * 132, 150}, "请选择要上传的照片 and press the start button",
             DT_WORDBREAK | (aligns[i] & (DT_CENTER | DT_RIGHT)));
  }
  // The same text with and without DT_NOPREFIX, so ampersand handling can be compared side by side
  // in the two cells.
  TextCell(dc, RECT{4, 154, 132, 174}, "是(&Y)  否(&N)  &&", single | DT_VCENTER);
  TextCell(dc, RECT{136, 154, 264, 174}, "是(&Y)  否(&N)  &&", single | DT_VCENTER | DT_NOPREFIX);
  // The same long line clipped to its cell and, below, allowed past it.
  TextCell(dc, RECT{268, 154, 330, 174}, "clipped 剪裁 text", single | DT_VCENTER);
  TextCell(dc, RECT{268, 178, 330, 198}, "unclipped 文字 text", single | DT_VCENTER | DT_NOCLIP);
  SelectObject(dc, old);
  DeleteObject(font);
  // Bold, italic and underline in turn, each drawn with TextOut at x 4, 90 and 176.
  const struct {
    LONG weight;
    bool italic, underline;
  } styles[3] = {{FW_BOLD, false, false}, {FW_NORMAL, true, false}, {FW_NORMAL, false, true}};
  for (int i = 0; i < 3; ++i) {
    HFONT styled = CreateFont(-12, styles[i].weight, styles[i].italic, styles[i].underline, "宋体");
    old = SelectObject(dc, styled);
    TextOut(dc, 4 + i * 86, 180, "Style 样式");
    // TextOut does not go through Text, so its glyph count is added here.
    g_unknown_glyphs += LastUnknownGlyphCount();
    SelectObject(dc, old);
    DeleteObject(styled);
  }
}

void ScenePens(HDC dc) {
  const int styles[4] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT};
  for (int s = 0; s < 4; ++s) {
    for (int w = 1; w <= 3; ++w) {
      HPEN pen = CreatePen(styles[s], w, RGB(0x23, 0x1B, 0xED));
      HPEN old = SelectObject(dc, pen);
      // Each style and width pair gets its own row, 8 pixels apart. The index s * 3 + (w - 1) runs
      // 0..11, so y runs 6..94; PS_DASH at width 2 is index 4, giving y 38.
      const int y = 6 + (s * 3 + (w - 1)) * 8;
      MoveToEx(dc, 4, y, nullptr);
      LineTo(dc, 120, y);
      // A vertical line of the same pen.
      MoveToEx(dc, 130 + (s * 3 + (w - 1)) * 8, 4, nullptr);
      // The vertical lines use the same index: x = 130 + index × 8, from 130 to 218.
      LineTo(dc, 130 + (s * 3 + (w - 1)) * 8, 100);
      // The old pen goes back in before the delete, since a selected pen cannot be freed.
      SelectObject(dc, old);
      DeleteObject(pen);
    }
  }
  HPEN pen = CreatePen(PS_SOLID, 2, RGB(0x84, 0x84, 0x85));
  HBRUSH brush = CreateSolidBrush(RGB(0xDA, 0xDA, 0xDA));
  HPEN old_pen = SelectObject(dc, pen);
  HBRUSH old_brush = SelectObject(dc, brush);
  Rectangle(dc, 4, 104, 60, 140);
  SelectObject(dc, old_pen);
  SelectObject(dc, old_brush);
  DeleteObject(pen);
  DeleteObject(brush);
  // The two nested 3D rectangles make a two-pixel bevel: the outer ring uses highlight and shadow,
  // the inner one light and dark shadow.
  Draw3dRect(dc, RECT{70, 104, 130, 140}, GetSysColor(COLOR_3DHILIGHT), GetSysColor(COLOR_3DSHADOW));
  Draw3dRect(dc, RECT{71, 105, 129, 139}, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
  FillSolidRect(dc, RECT{140, 104, 200, 140}, GetSysColor(COLOR_BTNFACE));
  DrawFocusRect(dc, RECT{144, 108, 196, 136});
  FillSolidRect(dc, RECT{210, 104, 240, 140}, GetSysColor(COLOR_HIGHLIGHT));
}

// A 4 × 4 source: a checker of red and blue with a white corner.
HBITMAP Checker() {
  std::uint8_t* bits = nullptr;
  int stride = 0;
  // CreateBitmap32 hands back a pointer to the pixels and the row stride, and the pixels are
  // written directly as 32-bit words.
  HBITMAP b = CreateBitmap32(4, 4, &bits, &stride);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      // Cells with x + y odd take 0xFFFF0000 and even cells take 0xFF0000FF, so (0,0) and (1,0)
      // differ. (3,0) is then overwritten with white.
      std::uint32_t px = ((x + y) % 2) ? 0xFFFF0000u : 0xFF0000FFu;
      if (x == 3 && y == 0) px = 0xFFFFFFFFu;
      std::memcpy(bits + y * stride + x * 4, &px, 4);
    }
  }
  // MarkBitmapDirty follows the direct writes and comes before the bitmap is selected or drawn, as
  // it does for the ramp below.
  MarkBitmapDirty(b);
  return b;
}

void SceneBlits(HDC dc) {
  HDC src = CreateCompatibleDC(dc);
  HBITMAP checker = Checker();
  HBITMAP old = SelectObject(src, checker);
  // The 4 × 4 source is copied 1:1, then stretched tenfold to 40 × 40, once with COLORONCOLOR and
  // once with HALFTONE, side by side.
  BitBlt(dc, 4, 4, 4, 4, src, 0, 0, SRCCOPY);
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchBlt(dc, 12, 4, 40, 40, src, 0, 0, 4, 4, SRCCOPY);
  SetStretchBltMode(dc, HALFTONE);
  StretchBlt(dc, 56, 4, 40, 40, src, 0, 0, 4, 4, SRCCOPY);
  SelectObject(src, old);

  // Alpha over colour: a horizontal ramp of white with alpha 0 to 255 over red.
  std::uint8_t* bits = nullptr;
  int stride = 0;
  HBITMAP ramp = CreateBitmap32(64, 16, &bits, &stride);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 64; ++x) {
      // Integer division spreads 0..63 over 0..255: x 0 gives 0, x 32 gives 129 and x 63 gives
      // 255.
      const std::uint32_t a = x * 255 / 63;
      const std::uint32_t px = (a << 24) | (a << 16) | (a << 8) | a;  // premultiplied white
      std::memcpy(bits + y * stride + x * 4, &px, 4);
    }
  }
  MarkBitmapDirty(ramp);
  FillSolidRect(dc, RECT{4, 50, 132, 90}, RGB(200, 0, 0));
  SelectObject(src, ramp);
  // The three blends use per-pixel alpha at full constant alpha, per-pixel alpha scaled by a
  // constant 128, and constant 128 alone with no AC_SRC_ALPHA. The last one is stretched to 128
  // wide.
  AlphaBlend(dc, 4, 52, 64, 16, src, 0, 0, 64, 16, BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
  AlphaBlend(dc, 68, 52, 64, 16, src, 0, 0, 64, 16, BLENDFUNCTION{AC_SRC_OVER, 0, 128, AC_SRC_ALPHA});
  AlphaBlend(dc, 4, 72, 128, 16, src, 0, 0, 64, 16, BLENDFUNCTION{AC_SRC_OVER, 0, 128, 0});
  SelectObject(src, old);

  // Magenta-keyed transparent transfer: a 16 × 16 green disc on magenta.
  HBITMAP keyed = CreateCompatibleBitmap(dc, 16, 16);
  SelectObject(src, keyed);
  FillSolidRect(src, RECT{0, 0, 16, 16}, RGB(255, 0, 255));
  FillSolidRect(src, RECT{4, 0, 12, 16}, RGB(0, 160, 0));
  FillSolidRect(src, RECT{0, 4, 16, 12}, RGB(0, 160, 0));
  FillSolidRect(dc, RECT{100, 4, 160, 44}, RGB(0xF1, 0xF1, 0xF1));
  // Magenta pixels are left out, so the corners keep the grey beneath; the second copy doubles the
  // source to 32 × 32.
  TransparentBlt(dc, 104, 8, 16, 16, src, 0, 0, 16, 16, RGB(255, 0, 255));
  TransparentBlt(dc, 124, 8, 32, 32, src, 0, 0, 16, 16, RGB(255, 0, 255));
  // The old bitmap goes back into src before src is deleted, and the three bitmaps are deleted
  // only after that.
  SelectObject(src, old);
  DeleteDC(src);
  DeleteObject(checker);
  DeleteObject(ramp);
  DeleteObject(keyed);
}

void SceneRegionClip(HDC dc) {
  HRGN ring = CreateRectRgn(4, 4, 60, 60);
  HRGN hole = CreateRectRgn(20, 20, 44, 44);
  // Destination and source may be the same region. The ring becomes the 4..60 square less the
  // 20..44 hole, and the dot at 70..90 × 10..30 is then added.
  CombineRgn(ring, ring, hole, RGN_DIFF);
  HRGN dot = CreateRectRgn(70, 10, 90, 30);
  CombineRgn(ring, ring, dot, RGN_OR);
  SelectClipRgn(dc, ring);
  // The fill and the white text show only inside the ring and the dot.
  FillSolidRect(dc, RECT{0, 0, 100, 64}, RGB(0x09, 0x8D, 0x18));
  HFONT font = CreateFont(-16, FW_BOLD, false, false, "Tahoma");
  HFONT old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kWhite);
  TextOut(dc, 0, 8, "剪裁 Clip 剪裁");
  g_unknown_glyphs += LastUnknownGlyphCount();
  // The clip is cleared before its region is deleted; the test above shows the context keeps its
  // own copy.
  SelectClipRgn(dc, nullptr);
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteObject(ring);
  DeleteObject(hole);
  DeleteObject(dot);
}

void SceneIcons(HDC dc) {
  const int ids[4] = {IDI_INFORMATION, IDI_QUESTION, IDI_ERROR, IDI_WARNING};
  for (int i = 0; i < 4; ++i) DrawIcon(dc, 4 + i * 40, 4, LoadSystemIcon(ids[i]));
}

// name picks both the test name and the golden PNG; width and height size the canvas and must
// match that image.
struct Scene {
  const char* name;
  int width;
  int height;
  std::function<void(HDC)> draw;
};

// gtest prints a Scene by its name in test output, not as raw bytes.
void PrintTo(const Scene& scene, std::ostream* out) { *out << scene.name; }

class GoldenTest : public ::testing::TestWithParam<Scene> {};

TEST_P(GoldenTest, RendersAsCommitted) {
  const Scene& scene = GetParam();
  MemoryCanvas canvas(scene.width, scene.height, kWhite);
  // The counter is global, so each scene starts it at zero.
  g_unknown_glyphs = 0;
  scene.draw(canvas.dc);
  EXPECT_EQ(g_unknown_glyphs, 0) << "a glyph fell back to a box";
  int stride = 0;
  // The canvas pixels are compared, row stride included, with
  // TESSEL_TESTDATA_DIR/golden/<name>.png.
  const std::uint8_t* bits = GetBitmapBits(canvas.bitmap, &stride);
  EXPECT_TRUE(
      testsupport::MatchesGoldenImage(bits, scene.width, scene.height, stride,
                                      std::string(TESSEL_TESTDATA_DIR "/golden/") + scene.name + ".png"));
}

INSTANTIATE_TEST_SUITE_P(Scenes, GoldenTest,
                         ::testing::Values(Scene{"text_layout", 404, 204, SceneTextLayout},
                                           Scene{"pens_and_frames", 250, 144, ScenePens},
                                           Scene{"blits", 164, 94, SceneBlits},
                                           Scene{"region_clip", 100, 64, SceneRegionClip},
                                           Scene{"system_icons", 164, 40, SceneIcons}),
                         [](const ::testing::TestParamInfo<Scene>& info) {
                           // Test names come from the scene names, e.g.
                           // Scenes/GoldenTest.RendersAsCommitted/blits, so each name must stay a
                           // valid gtest name: letters, digits and underscores.
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace platform
