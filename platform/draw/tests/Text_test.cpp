// Fonts and text measuring: creation semantics, metrics, extents, layout flags.
#include "platform/draw/Text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/draw/Font.h"
#include "platform/draw/tests/PinnedFonts.h"
#include "platform/draw/tests/PixelProbe.h"

namespace platform {
namespace {

// Selects a font into a device context for one scope. The destructor puts the previous font back
// first, so the font is no longer selected when it is deleted.
struct FontScope {
  FontScope(HDC dc, HFONT font) : dc(dc), font(font), previous(SelectObject(dc, font)) {}
  ~FontScope() {
    SelectObject(dc, previous);
    DeleteObject(font);
  }
  HDC dc;
  HFONT font;
  HFONT previous;
};

// Expects height = -(points * dpi / 72) as a whole number: 9 pt at 96 dpi is 12 pixels, 8.6 pt
// gives 11.47 and becomes 11, and 9 pt at 120 dpi is 15. A negative size measures like its
// magnitude, and 0 stays 0.
TEST(FontTest, PointSizesBecomeNegativeCharacterHeights) {
  struct Case {
    double points;
    int dpi;
    LONG height;
  } cases[] = {{9, 96, -12}, {8.6, 96, -11}, {12, 96, -16}, {9, 120, -15}, {-9, 96, -12}, {0, 96, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(PointsToHeight(c.points, c.dpi), c.height) << c.points << " pt at " << c.dpi;
}

TEST(FontTest, FaceNamesAreCutTo31BytesWithoutSplittingACharacter) {
  LOGFONT font;
  // A 40-byte plain name keeps its first 31 bytes, which leaves room for the terminator.
  SetFaceName(font, std::string(40, 'a'));
  EXPECT_EQ(std::string(font.lfFaceName), std::string(31, 'a'));
  // 10 Chinese characters are 30 bytes; the 11th would need bytes 31-33.
  std::string chinese;
  for (int i = 0; i < 11; ++i) chinese += "黑";
  SetFaceName(font, chinese);
  EXPECT_EQ(std::string(font.lfFaceName), chinese.substr(0, 30));
}

TEST(FontTest, CharacterHeightSetsTheEmAndBoldWidensText) {
  MemoryCanvas canvas(10, 10, 0);
  SIZE plain{}, bold{}, big{};
  TEXTMETRIC metrics;
  {
    // Each block deletes its font before the next one is created, so every measurement uses
    // exactly one freshly selected font.
    FontScope f(canvas.dc, CreateFont(-12, FW_NORMAL, false, false, "Tahoma"));
    GetTextMetrics(canvas.dc, &metrics);
    GetTextExtentPoint32(canvas.dc, "Upload pictures", &plain);
  }
  {
    FontScope f(canvas.dc, CreateFont(-12, FW_BOLD, false, false, "Tahoma"));
    GetTextExtentPoint32(canvas.dc, "Upload pictures", &bold);
  }
  {
    FontScope f(canvas.dc, CreateFont(-24, FW_NORMAL, false, false, "Tahoma"));
    GetTextExtentPoint32(canvas.dc, "Upload pictures", &big);
  }
  // The cell is taller than the character height by the internal leading.
  EXPECT_GE(metrics.tmHeight, 12);
  EXPECT_LE(metrics.tmHeight, 16);
  EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, 12);
  EXPECT_GT(bold.cx, plain.cx);
  // Doubling the character height from 12 to 24 should double the extent, within 4 pixels.
  EXPECT_NEAR(big.cx, 2 * plain.cx, 4);
  EXPECT_EQ(LastUnknownGlyphCount(), 0);
}

// Skins create a font for every text they draw and delete it afterwards.
TEST(FontTest, FontsCreatedAlikeMeasureAlikeAndOutliveEachOther) {
  MemoryCanvas canvas(10, 10, 0);
  HFONT first = CreateFont(-13, FW_BOLD, false, true, "Tahoma");
  HFONT second = CreateFont(-13, FW_BOLD, false, true, "Tahoma");
  SIZE a{}, b{}, other{};
  // old keeps the canvas's starting font, so first can be deselected before it is deleted.
  HFONT old = SelectObject(canvas.dc, first);
  GetTextExtentPoint32(canvas.dc, "上传 Upload", &a);
  SelectObject(canvas.dc, old);
  // Deleting the first of two identically described fonts must succeed and leave the second usable
  // for measuring.
  EXPECT_TRUE(DeleteObject(first));
  SelectObject(canvas.dc, second);
  GetTextExtentPoint32(canvas.dc, "上传 Upload", &b);
  EXPECT_EQ(a.cx, b.cx);
  HFONT plain = CreateFont(-13, FW_NORMAL, false, true, "Tahoma");
  SelectObject(canvas.dc, plain);
  GetTextExtentPoint32(canvas.dc, "上传 Upload", &other);
  EXPECT_LT(other.cx, b.cx) << "a different description is not taken from the cache";
  // The starting font goes back in before second and plain are deleted, so neither is selected
  // when it is deleted.
  SelectObject(canvas.dc, old);
  DeleteObject(second);
  DeleteObject(plain);
}

TEST(FontTest, PositiveHeightIsTheCellHeight) {
  MemoryCanvas canvas(10, 10, 0);
  FontScope f(canvas.dc, CreateFont(20, FW_NORMAL, false, false, "Tahoma"));
  TEXTMETRIC metrics;
  GetTextMetrics(canvas.dc, &metrics);
  // A positive 20 is matched against the whole cell height, internal leading included, within 1
  // pixel.
  EXPECT_NEAR(metrics.tmHeight, 20, 1);
}

TEST(FontTest, AliasTableMapsWindowsFacesToInstalledOnes) {
  // The test's fonts are DejaVu and WenQuanYi only, so the Noto choices fall
  // through to WenQuanYi as on a machine without Noto.
  struct Case {
    const char* face;
    const char* family;
  } cases[] = {{"Tahoma", "DejaVu Sans"},
               {"default", "DejaVu Sans"},
               {"", "DejaVu Sans"},
               {"Arial", "DejaVu Sans"},
               {"MS Sans Serif", "DejaVu Sans"},
               {"黑体", "WenQuanYi Micro Hei"},
               {"SimHei", "WenQuanYi Micro Hei"},
               {"宋体", "WenQuanYi Micro Hei"},
               {"微软雅黑", "WenQuanYi Micro Hei"},
               {"Microsoft YaHei", "WenQuanYi Micro Hei"}};
  // Each face gets its own font, which is checked through GetResolvedFamily and deleted straight
  // after. The empty and "default" faces must resolve like Tahoma.
  for (const Case& c : cases) {
    HFONT font = CreateFont(-12, FW_NORMAL, false, false, c.face);
    EXPECT_EQ(GetResolvedFamily(font), c.family) << c.face;
    DeleteObject(font);
  }
}

TEST(FontTest, ChineseAndLatinFacesAllCoverMixedText) {
  MemoryCanvas canvas(10, 10, 0);
  // The list mixes Latin, Chinese and unmatched face names. For each one, the mixed words must
  // measure wider than 60 pixels and LastUnknownGlyphCount must stay 0.
  for (const char* face : {"default", "", "Tahoma", "宋体", "黑体", "微软雅黑", "No Such Face"}) {
    FontScope f(canvas.dc, CreateFont(-12, FW_NORMAL, false, false, face));
    SIZE size;
    // ASSERT stops the test at the first face that cannot be measured, since size would then be
    // unset.
    ASSERT_TRUE(GetTextExtentPoint32(canvas.dc, "上传 Upload 照片 photos", &size));
    EXPECT_GT(size.cx, 60) << face;
    EXPECT_EQ(LastUnknownGlyphCount(), 0) << face;
  }
}

TEST(DrawTextTest, CalcRectMeasuresWithoutDrawing) {
  MemoryCanvas canvas(200, 100, RGB(255, 255, 255));
  FontScope f(canvas.dc, CreateFont(-12, FW_NORMAL, false, false, "Tahoma"));
  SIZE line;
  GetTextExtentPoint32(canvas.dc, "one two three four five", &line);

  // The 1-by-1 starting rectangle shows that DT_CALCRECT widens it to the text instead of clipping
  // to it. The return value is the measured height.
  RECT single{10, 10, 11, 11};
  int height = DrawText(canvas.dc, "one two three four five", &single, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(single.right - single.left, line.cx);
  EXPECT_EQ(single.bottom - single.top, height);

  // Only the width of 60 constrains the layout: the text must wrap to at least three lines while
  // the right edge stays at 60.
  RECT wrapped{0, 0, 60, 0};
  const int wrapped_height =
      DrawText(canvas.dc, "one two three four five", &wrapped, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_GE(wrapped_height, 3 * height) << "a narrow rectangle wraps at words";
  EXPECT_EQ(wrapped.right, 60);
  EXPECT_EQ(canvas.At(10, 10), RGB(255, 255, 255)) << "measuring draws nothing";
}

TEST(DrawTextTest, PrefixesAreNotShownUnlessDisabled) {
  MemoryCanvas canvas(200, 40, RGB(255, 255, 255));
  FontScope f(canvas.dc, CreateFont(-12, FW_NORMAL, false, false, "Tahoma"));
  RECT with{0, 0, 1, 1}, without{0, 0, 1, 1}, plain{0, 0, 1, 1};
  DrawText(canvas.dc, "&Yes", &with, DT_SINGLELINE | DT_CALCRECT);
  DrawText(canvas.dc, "&Yes", &without, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
  DrawText(canvas.dc, "Yes", &plain, DT_SINGLELINE | DT_CALCRECT);
  // Without DT_NOPREFIX the ampersand is hidden, so "&Yes" measures like "Yes". With DT_NOPREFIX
  // the ampersand is drawn and adds width.
  EXPECT_EQ(with.right, plain.right);
  EXPECT_GT(without.right, plain.right);
  RECT doubled{0, 0, 1, 1}, amp{0, 0, 1, 1};
  DrawText(canvas.dc, "a&&b", &doubled, DT_SINGLELINE | DT_CALCRECT);
  DrawText(canvas.dc, "a&b", &amp, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
  EXPECT_EQ(doubled.right, amp.right) << "&& shows one ampersand";
}

TEST(DrawTextTest, TextIsCutAtTheCharacterLimit) {
  MemoryCanvas canvas(10, 10, 0);
  FontScope f(canvas.dc, CreateFont(-12, FW_NORMAL, false, false, "Tahoma"));
  // kMaxDrawTextChars narrow 'i' glyphs fill the limit, so 100 wide 'W' glyphs beyond it would
  // clearly widen the extent if they were measured.
  std::string at_limit(kMaxDrawTextChars, 'i');
  SIZE limit{}, over{};
  GetTextExtentPoint32(canvas.dc, at_limit, &limit);
  GetTextExtentPoint32(canvas.dc, at_limit + std::string(100, 'W'), &over);
  EXPECT_EQ(limit.cx, over.cx);
}

TEST(DrawTextTest, OpaqueBackgroundFillsBehindTheTextAndTransparentDoesNot) {
  MemoryCanvas canvas(100, 30, RGB(255, 255, 255));
  FontScope f(canvas.dc, CreateFont(-12, FW_NORMAL, false, false, "Tahoma"));
  SetBkColor(canvas.dc, RGB(0, 0, 255));
  SetBkMode(canvas.dc, OPAQUE);
  // Dots sit low in the cell, so its top-left pixel at (0,0) shows background rather than ink.
  TextOut(canvas.dc, 0, 0, "..");
  EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 255));
  SetBkMode(canvas.dc, TRANSPARENT);
  TextOut(canvas.dc, 50, 0, "..");
  EXPECT_EQ(canvas.At(50, 0), RGB(255, 255, 255));
}

TEST(DrawTextTest, OpaqueBackgroundFollowsAlignedText) {
  MemoryCanvas canvas(200, 30, RGB(255, 255, 255));
  FontScope f(canvas.dc, CreateFont(-12, FW_NORMAL, false, false, "Tahoma"));
  SetBkColor(canvas.dc, RGB(0, 0, 255));
  RECT r{0, 0, 200, 30};
  // No SetBkMode call precedes this, so the blue fill relies on the fresh canvas starting in
  // opaque mode.
  DrawText(canvas.dc, "..", &r, DT_RIGHT | DT_WORDBREAK);
  EXPECT_EQ(canvas.At(199, 0), RGB(0, 0, 255)) << "behind right-aligned text";
  EXPECT_EQ(canvas.At(0, 0), RGB(255, 255, 255)) << "not where the text would start unaligned";
}

}  // namespace
}  // namespace platform
