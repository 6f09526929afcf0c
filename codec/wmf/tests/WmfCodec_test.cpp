/*
 * Builds small metafiles in memory with WmfBuilder, plays them through WmfCodec::Decode and checks
 * single pixels of the result. Play turns a decode into a Picture that stays invalid on failure.
 * At packs a pixel as 0xRRGGBB so it compares directly with the colour constants. Frame gives a
 * 100 × 50 pixel canvas whose current pen and brush draw fills with no outline. The cases cover
 * frame sizing, shapes, pens, brushes, the object table, saved states, bitmaps, text backgrounds,
 * malformed input and the headers that must be refused.
 */
#include "codec/wmf/WmfCodec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "codec/MemoryPictureFile.h"
#include "codec/wmf/tests/WmfBuilder.h"
#include "tools/testsupport/TempDir.h"

namespace {

using wmftest::WmfBuilder;

// Colours use the same 0xRRGGBB packing that At returns; white is what every unpainted pixel reads
// as in these tests.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0x0000FF;

// Plays a metafile; an invalid picture when it does not decode.
Picture Play(const std::string& bytes) {
  MemoryPictureFile file(bytes.data(), bytes.size());
  WmfCodec codec;
  Picture picture;
  // Swap hands the decoded pixels to the returned Picture; on a failed decode the default Picture
  // comes back and HasPixels is false for it.
  if (codec.Decode(file)) picture.Swap(codec);
  return picture;
}

uint32_t At(const Picture& picture, int x, int y) {
  uint8_t rgba[4];
  picture.PixelRgba(x, y, rgba);
  // Alpha is dropped: a pixel of (255, 0, 0, any) gives 0xFF0000, equal to kRed.
  return static_cast<uint32_t>(rgba[0]) << 16 | rgba[1] << 8 | rgba[2];
}

// A 100 × 50 pixel frame at one logical unit a pixel, with the defaults
// replaced by a null pen and a solid brush of the given colour.
WmfBuilder Frame(uint32_t brush = kRed) {
  WmfBuilder b;
  // The null pen lands in object slot 0 and the brush in slot 1, so callers that create more
  // objects select them from slot 2 onward.
  b.Placeable(0, 0, 100, 50, 96).Pen(5, 0, 0).Brush(0, brush).Select(0).Select(1);
  return b;
}

struct Probe {
  int x, y;
  uint32_t colour;
};

// A failed ASSERT returns from this helper only, so the probes are skipped but the calling test
// goes on; each probe's message names its pixel.
void ExpectPixels(const Picture& picture, std::initializer_list<Probe> probes) {
  ASSERT_TRUE(picture.HasPixels());
  for (const Probe& p : probes) {
    EXPECT_EQ(At(picture, p.x, p.y), p.colour) << "at " << p.x << "," << p.y;
  }
}

TEST(WmfCodec, PlaceableFrameGivesTheSizeAtScreenResolution) {
  // 2 × 1 inches at 1440 units an inch: 192 × 96 pixels.
  Picture picture = Play(WmfBuilder().Placeable(0, 0, 2880, 1440, 1440).Build());
  ASSERT_TRUE(picture.HasPixels());
  EXPECT_EQ(picture.Width(), 192);
  EXPECT_EQ(picture.Height(), 96);
  EXPECT_EQ(picture.BitsPerPixel(), 24);
  // Nothing is drawn, so even the centre pixel reads as the white ground.
  EXPECT_EQ(At(picture, 100, 50), kWhite);
}

TEST(WmfCodec, SizeWithoutPlaceableHeader) {
  // Without a placeable header the window extent sets the size; its arguments are height then
  // width, so {120, 300} gives 300 × 120.
  Picture windowed = Play(WmfBuilder().Record(wmftest::kSetWindowExt, {120, 300}).Build());
  ASSERT_TRUE(windowed.HasPixels());
  EXPECT_EQ(windowed.Width(), 300);
  EXPECT_EQ(windowed.Height(), 120);
  // With neither a placeable header nor a window extent the size falls back to 640 × 480.
  Picture plain = Play(WmfBuilder().Rectangle(0, 0, 5, 5).Build());
  ASSERT_TRUE(plain.HasPixels());
  EXPECT_EQ(plain.Width(), 640);
  EXPECT_EQ(plain.Height(), 480);
}

TEST(WmfCodec, HugeFramesAreScaledDownToTheLimit) {
  // The frame is 60000 × 15000 units, a 4:1 shape far past the limit; the long side is clamped to
  // kMaxSide and the short side shrinks by the same factor to kMaxSide / 4.
  Picture picture = Play(WmfBuilder().Placeable(-30000, 0, 30000, 15000, 96).Build());
  ASSERT_TRUE(picture.HasPixels());
  EXPECT_EQ(picture.Width(), WmfCodec::kMaxSide);
  EXPECT_EQ(picture.Height(), WmfCodec::kMaxSide / 4);
}

TEST(WmfCodec, RectangleFillsPixelCentresInside) {
  // Only pixels whose centres lie inside are filled: columns 10 to 29 and rows 10 to 19, so column
  // 30, row 20 and column 9 stay white.
  ExpectPixels(Play(Frame().Rectangle(10, 10, 30, 20).Build()),
               {{10, 10, kRed}, {29, 19, kRed}, {30, 15, kWhite}, {15, 20, kWhite}, {9, 15, kWhite}});
}

TEST(WmfCodec, WindowMapsLogicalUnitsOntoTheFrame) {
  // The frame is 1000 × 500 units at 960 an inch (100 × 50 pixels); the
  // window then moves the origin and doubles the scale.
  WmfBuilder b;
  // The origin record's arguments are y then x, giving an origin of (200, 100); a 500 × 250 unit
  // window over 100 × 50 pixels is 5 units a pixel. The rectangle (200, 100) to (250, 150) then
  // maps to pixels (0, 0) to (10, 10), filling 0 to 9.
  b.Placeable(0, 0, 1000, 500, 960)
      .Record(wmftest::kSetWindowOrg, {100, 200})
      .Record(wmftest::kSetWindowExt, {250, 500})
      .Pen(5, 0, 0)
      .Brush(0, kBlue)
      .Select(0)
      .Select(1)
      .Rectangle(200, 100, 250, 150);
  ExpectPixels(Play(b.Build()), {{0, 0, kBlue}, {9, 9, kBlue}, {10, 10, kWhite}});
}

TEST(WmfCodec, PenDrawsLinesAndNullPenDoesNot) {
  WmfBuilder b;
  b.Placeable(0, 0, 100, 50, 96).Pen(0, 1, kBlack).Select(0);
  // MoveTo and LineTo take y then x, so this is a line along row 5 from column 10 to 60.
  b.Record(wmftest::kMoveTo, {5, 10}).Record(wmftest::kLineTo, {5, 60});
  // Polyline points are x, y pairs after the count: (10, 20) to (50, 20) to (50, 40).
  b.Record(wmftest::kPolyline, {3, 10, 20, 50, 20, 50, 40});
  // The null pen goes to slot 1, and the line along row 30 it draws leaves (40, 30) and (20, 30)
  // white.
  b.Pen(5, 0, 0).Select(1).Record(wmftest::kMoveTo, {30, 10}).Record(wmftest::kLineTo, {30, 60});
  ExpectPixels(Play(b.Build()), {{10, 5, kBlack},
                                 {40, 5, kBlack},
                                 {60, 5, kWhite},  // last point left out
                                 {30, 20, kBlack},
                                 {50, 30, kBlack},
                                 {40, 30, kWhite},
                                 {20, 30, kWhite}});
}

TEST(WmfCodec, RectangleOutlineHasNoGaps) {
  WmfBuilder b;
  b.Placeable(0, 0, 100, 60, 96).Brush(1, 0).Select(0).Rectangle(3, 0, 50, 50);  // default pen, no fill
  Picture picture = Play(b.Build());
  ASSERT_TRUE(picture.HasPixels());
  // The outline lies on the right and bottom coordinates themselves, column 50 and row 50, whereas
  // a fill stops short of them; 3 + i * 47 / 50 walks the bottom edge from x = 3 to x = 49.
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(At(picture, 50, i), kBlack) << "right edge at " << i;
    EXPECT_EQ(At(picture, 3 + i * 47 / 50, 50), kBlack) << "bottom edge at " << i;
  }
  EXPECT_EQ(At(picture, 25, 25), kWhite);
}

TEST(WmfCodec, WidePenCoversItsWidth) {
  WmfBuilder b;
  b.Placeable(0, 0, 100, 50, 96).Pen(0, 6, kGreen).Select(0);
  b.Record(wmftest::kMoveTo, {25, 10}).Record(wmftest::kLineTo, {25, 90});
  // The six-pixel pen centred on row 25 covers rows 22 to 27; rows 20 and 29 stay white.
  ExpectPixels(Play(b.Build()), {{50, 22, kGreen}, {50, 27, kGreen}, {50, 29, kWhite}, {50, 20, kWhite}});
}

TEST(WmfCodec, PolyPolygonFillModes) {
  // Two squares, the inner one inside the outer, both the same way round:
  // alternate filling leaves a hole, winding fills it.
  auto file = [](int mode) {
    return Frame(kBlue)
        .Record(wmftest::kSetPolyFillMode, {mode})
        .Record(wmftest::kPolyPolygon,
                {2, 4, 4, 10, 10, 40, 10, 40, 40, 10, 40, 20, 20, 30, 20, 30, 30, 20, 30})
        .Build();
  };
  // (15, 15) is in the outer square only, (25, 25) in both and (45, 25) in neither.
  ExpectPixels(Play(file(1)), {{15, 15, kBlue}, {25, 25, kWhite}, {45, 25, kWhite}});
  ExpectPixels(Play(file(2)), {{15, 15, kBlue}, {25, 25, kBlue}, {45, 25, kWhite}});
}

TEST(WmfCodec, PolygonAndEllipse) {
  WmfBuilder b = Frame(kGreen);
  // The triangle (60, 10), (90, 10), (60, 40): (88, 35) lies beyond its long side.
  b.Record(wmftest::kPolygon, {3, 60, 10, 90, 10, 60, 40});
  b.Record(wmftest::kEllipse, {40, 50, 10, 10});  // bottom, right, top, left
  // The ellipse fills its box (10, 10)–(50, 40) around the centre (30, 25) but not the box corner
  // at (11, 11).
  ExpectPixels(Play(b.Build()), {{65, 15, kGreen}, {88, 35, kWhite}, {30, 25, kGreen}, {11, 11, kWhite}});
}

TEST(WmfCodec, PieAndArcRunCounterClockwiseFromStartToEnd) {
  WmfBuilder b = Frame(kBlue);
  // end y, end x, start y, start x, box bottom, right, top, left: from the
  // right (3 o'clock) round to the top, the upper right quarter.
  b.Record(wmftest::kPie, {10, 30, 30, 50, 50, 50, 10, 10});
  // The black pen goes to slot 2. The arc's box is (50, 10)–(90, 50) centred on (70, 30); running
  // counter-clockwise from the top to the right covers three quarters, so the left, top, right and
  // bottom points are black while (84, 16), on the circle in the upper right, stays white.
  b.Pen(0, 1, kBlack)
      .Select(2)
      .Record(wmftest::kArc, {30, 90, 10, 70, 50, 90, 10, 50});  // from the top to the right
  ExpectPixels(Play(b.Build()), {{40, 20, kBlue},
                                 {20, 20, kWhite},
                                 {20, 40, kWhite},
                                 {40, 40, kWhite},
                                 {50, 30, kBlack},
                                 {70, 10, kBlack},
                                 {89, 30, kBlack},
                                 {70, 49, kBlack},
                                 {84, 16, kWhite}});
}

TEST(WmfCodec, HatchedBrushPaintsLinesAndTheBackgroundWhenOpaque) {
  auto file = [](int background_mode) {
    WmfBuilder b;
    b.Placeable(0, 0, 100, 50, 96).Pen(5, 0, 0).Select(0);
    b.Brush(0, kGreen).Select(1).Rectangle(0, 0, 100, 50);  // a green ground under the hatch
    b.Record(wmftest::kSetBkMode, {background_mode})
        .Record(wmftest::kSetBkColor, {WmfBuilder::Low(kBlue), WmfBuilder::High(kBlue)});
    // Row 8 lies on a hatch line and row 9 between lines: background mode 2 paints the gaps in the
    // blue background colour, while mode 1 leaves the green ground showing.
    b.Brush(2, kRed, 0).Select(2).Rectangle(0, 0, 100, 50);
    return b.Build();
  };
  ExpectPixels(Play(file(2)), {{5, 8, kRed}, {5, 9, kBlue}});
  ExpectPixels(Play(file(1)), {{5, 8, kRed}, {5, 9, kGreen}});
}

TEST(WmfCodec, ObjectTableReusesTheLowestFreeSlot) {
  WmfBuilder b;
  b.Placeable(0, 0, 100, 50, 96);
  b.Pen(5, 0, 0).Record(wmftest::kCreateFontIndirect, {12, 0, 0, 0, 400}).Brush(0, kRed);  // slots 0, 1, 2
  b.Select(0).Select(2).Rectangle(0, 0, 10, 10);
  // Deleting slot 1 leaves a hole, and the blue brush created next takes it instead of slot 3, so
  // Select(1) picks blue.
  b.Record(wmftest::kDeleteObject, {1}).Brush(0, kBlue);  // the font's slot 1
  b.Select(1).Rectangle(20, 0, 30, 10);
  b.Brush(0, kGreen).Select(3).Rectangle(40, 0, 50, 10);
  b.Brush(0, kBlack).Select(4).Rectangle(60, 0, 70, 10);  // past the header's four slots
  ExpectPixels(Play(b.Build()), {{5, 5, kRed}, {25, 5, kBlue}, {45, 5, kGreen}, {65, 5, kBlack}});
}

TEST(WmfCodec, RestoreDcBringsBackTheBrushAndTheClip) {
  WmfBuilder b = Frame(kRed);
  b.Record(wmftest::kSaveDc, {});
  // The clip arguments run bottom, right, top, left, so only (0, 0)–(20, 20) can be painted until
  // the restore.
  b.Brush(0, kBlue).Select(2).Record(wmftest::kIntersectClipRect, {20, 20, 0, 0});
  b.Rectangle(0, 0, 100, 50);  // clipped to 20 × 20
  // RestoreDc with -1 goes back to the state saved last: the red brush and no clip, so this
  // rectangle is red.
  b.Record(wmftest::kRestoreDc, {-1}).Rectangle(50, 30, 60, 40);
  ExpectPixels(Play(b.Build()), {{10, 10, kBlue}, {30, 10, kWhite}, {10, 30, kWhite}, {55, 35, kRed}});
}

TEST(WmfCodec, StretchDibitsScalesAndMirrors) {
  // A 2 × 2 bitmap, red and green on top, blue and black below; stretched to 20 × 20, each source
  // pixel covers 10 × 10.
  std::string dib = wmftest::Dib24({{kRed, kGreen}, {kBlue, kBlack}});
  WmfBuilder b;
  b.Placeable(0, 0, 100, 50, 96);
  // rop, usage, source h, w, y, x, destination h, w, y, x
  b.Record(wmftest::kStretchDib, {0x0020, 0x00CC, 0, 2, 2, 0, 0, 20, 20, 0, 0}, dib);
  // A width of -20 at x = 60 fills columns 40 to 59 with the columns reversed, so green comes
  // before red; column 20 lies between the two copies.
  b.Record(wmftest::kStretchDib, {0x0020, 0x00CC, 0, 2, 2, 0, 0, 20, -20, 0, 60}, dib);  // mirrored
  ExpectPixels(Play(b.Build()), {{5, 5, kRed},
                                 {15, 5, kGreen},
                                 {5, 15, kBlue},
                                 {15, 15, kBlack},
                                 {45, 5, kGreen},
                                 {55, 5, kRed},
                                 {20, 5, kWhite}});
}

// Sixteen-bit bitmaps (5-5-5 by default, 5-6-5 through bit fields) widen
// their channels by repeating the bits: level 4 of 31 is 0x21, not 0x20.
TEST(WmfCodec, SixteenBitBitmapsWidenChannelsByRepeatingBits) {
  struct Case {
    const char* name;
    uint32_t compression;
    std::vector<uint32_t> masks;
    uint16_t pixel;
    uint32_t colour;
  };
  // Each channel widens as (v << 3) | (v >> 2) for five bits and (v << 2) | (v >> 4) for six: red
  // 4 gives 0x21, green 9 of 63 gives 0x24 and blue 30 gives 0xF7.
  const std::vector<Case> cases = {
      {"five_five_five", 0, {}, 4 << 10 | 4 << 5 | 4, 0x212121},
      {"bit_fields_565", 3, {0xF800, 0x07E0, 0x001F}, 4 << 11 | 9 << 5 | 30, 0x2124F7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string dib;
    // A 40-byte info header for a 2 × 1 picture at 16 bits; the five zero fields close the header,
    // and the masks follow it only for the bit-fields case.
    wmftest::PutLe32(dib, 40);
    wmftest::PutLe32(dib, 2);
    wmftest::PutLe32(dib, 1);
    wmftest::PutLe16(dib, 1);
    wmftest::PutLe16(dib, 16);
    wmftest::PutLe32(dib, c.compression);
    for (int i = 0; i < 5; ++i) wmftest::PutLe32(dib, 0);
    for (uint32_t mask : c.masks) wmftest::PutLe32(dib, mask);
    // Two 2-byte pixels make a 4-byte row, already a multiple of four, so no row padding is
    // written.
    for (int i = 0; i < 2; ++i) wmftest::PutLe16(dib, c.pixel);
    WmfBuilder b;
    b.Placeable(0, 0, 100, 50, 96);
    b.Record(wmftest::kStretchDib, {0x0020, 0x00CC, 0, 1, 2, 0, 0, 20, 20, 0, 0}, dib);
    ExpectPixels(Play(b.Build()), {{5, 5, c.colour}});
  }
}

TEST(WmfCodec, PaletteBitmapsThroughDibStretchBltAndSetDibitsToDevice) {
  std::string dib = wmftest::Dib8({kRed, kGreen, kBlue}, {{0, 1, 2}});
  WmfBuilder b;
  b.Placeable(0, 0, 100, 50, 96);
  // rop, source h, w, y, x, destination h, w, y, x
  b.Record(wmftest::kDibStretchBlt, {0x0020, 0x00CC, 1, 3, 0, 0, 10, 30, 0, 0}, dib);
  // usage, scan count, start scan, source y, x, h, w, destination y, x
  b.Record(wmftest::kSetDibToDev, {0, 1, 0, 0, 0, 1, 3, 20, 40}, dib);
  ExpectPixels(Play(b.Build()), {{5, 5, kRed},
                                 {15, 5, kGreen},
                                 {25, 5, kBlue},
                                 {35, 5, kWhite},
                                 {40, 20, kRed},
                                 {41, 20, kGreen},
                                 {42, 20, kBlue},
                                 {43, 20, kWhite}});
}

TEST(WmfCodec, PatternBrushTilesItsBitmap) {
  std::string dib = wmftest::Dib24({{kRed, kGreen}});
  WmfBuilder b;
  b.Placeable(0, 0, 100, 50, 96).Pen(5, 0, 0).Select(0);
  // Slot 0 holds the null pen, so the pattern brush is slot 1; the 2 × 1 pattern repeats from the
  // origin, making even columns red and odd columns green on every row.
  b.Record(wmftest::kDibCreatePatternBrush, {5, 0}, dib).Select(1).Rectangle(0, 0, 10, 10);
  ExpectPixels(Play(b.Build()), {{0, 0, kRed}, {1, 0, kGreen}, {2, 3, kRed}, {9, 9, kGreen}});
}

TEST(WmfCodec, OpaqueTextBackgroundIsPaintedButTextIsNot) {
  WmfBuilder b;
  b.Placeable(0, 0, 100, 50, 96)
      .Record(wmftest::kSetBkColor, {WmfBuilder::Low(kGreen), WmfBuilder::High(kGreen)});
  // y, x, length, options (opaque), box left, top, right, bottom, "Hi"
  b.Record(wmftest::kExtTextOut, {10, 10, 2, 2, 5, 5, 40, 20}, "Hi");
  // The opaque box spans (5, 5) to (40, 20), so its inside is green and (41, 10) stays white; no
  // glyph colour is expected anywhere.
  ExpectPixels(Play(b.Build()), {{6, 6, kGreen}, {39, 19, kGreen}, {41, 10, kWhite}});
}

TEST(WmfCodec, MalformedRecordsEndPlaybackButKeepThePicture) {
  WmfBuilder b = Frame(kRed);
  b.Rectangle(0, 0, 10, 10);
  b.Record(wmftest::kPolygon, {30000, 1, 2});  // claims far more points than it holds
  b.Record(wmftest::kStretchDib, {0x0020, 0x00CC, 0, 2, 2, 0, 0, 20, 20, 0, 0}, "short bitmap");
  std::string bytes = b.Build();
  // The last six bytes of the built file are swapped for a record header whose size runs past the
  // end.
  bytes.resize(bytes.size() - 6);                       // no end record, but
  bytes += std::string("\xFF\xFF\x00\x10\x1B\x04", 6);  // a record longer than the file
  Picture picture = Play(bytes);
  // Decoding still succeeds: playback stops at the bad records, what was drawn before is kept, and
  // nothing reaches (50, 25).
  ExpectPixels(picture, {{5, 5, kRed}, {50, 25, kWhite}});
}

TEST(WmfCodec, EndlessFillsStopAtTheWorkBudget) {
  WmfBuilder b;
  b.Placeable(0, 0, 2048, 2048, 96).Pen(5, 0, 0).Brush(0, kRed).Select(0).Select(1);
  // Each full-frame fill adds to the codec's work; the test only asks that playback ends and
  // returns pixels.
  for (int i = 0; i < 20000; ++i) b.Rectangle(0, 0, 2048, 2048);
  EXPECT_TRUE(Play(b.Build()).HasPixels());
}

struct RefusedCase {
  const char* name;
  std::string bytes;
};

class WmfRefuses : public testing::TestWithParam<RefusedCase> {};

// Each case must make Decode fail, leave no pixels and set a non-empty error message.
TEST_P(WmfRefuses, WithAnErrorAndNoPixels) {
  MemoryPictureFile file(GetParam().bytes.data(), GetParam().bytes.size());
  WmfCodec codec;
  EXPECT_FALSE(codec.Decode(file));
  EXPECT_FALSE(codec.HasPixels());
  EXPECT_FALSE(codec.LastError().empty());
}

// The string is taken by value, so kValid itself is never changed.
std::string Patched(std::string bytes, size_t at, char value) {
  bytes[at] = value;
  return bytes;
}

// kValid has no placeable header, so records start right after its 18-byte header; the cases below
// cut or patch its bytes at fixed offsets, byte 20 falling inside the first record's size.
const std::string kValid = WmfBuilder().Rectangle(0, 0, 5, 5).Build();

INSTANTIATE_TEST_SUITE_P(
    Headers, WmfRefuses,
    testing::Values(RefusedCase{"empty", ""}, RefusedCase{"short", kValid.substr(0, 10)},
                    RefusedCase{"bad_type", Patched(kValid, 0, 3)},
                    RefusedCase{"bad_header_size", Patched(kValid, 2, 8)},
                    RefusedCase{"bad_version", Patched(kValid, 5, 2)},
                    RefusedCase{"no_records", kValid.substr(0, 18)},
                    RefusedCase{"first_record_too_long", Patched(kValid, 20, 0x7F)},
                    RefusedCase{"empty_frame", WmfBuilder().Placeable(10, 0, 10, 50, 96).Build()},
                    RefusedCase{"text", std::string("Just some words in a text file, nothing more.\n")}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST(WmfCodec, SavingAsWmfIsNotSupported) {
  Picture picture = Play(kValid);
  ASSERT_TRUE(picture.HasPixels());
  std::vector<uint8_t> out;
  // Saving to the metafile format is refused with this exact message.
  EXPECT_FALSE(picture.SaveToMemory(out, kImageWmf));
  EXPECT_EQ(picture.LastError(), "Save WMF not supported");
}

TEST(WmfCodec, DetectionFindsAMetafile) {
  std::string bytes = Frame().Rectangle(10, 10, 30, 20).Build();
  Picture picture;
  // kImageUnknown makes LoadFromMemory find the format from the bytes themselves.
  ASSERT_TRUE(picture.LoadFromMemory(bytes.data(), bytes.size(), kImageUnknown)) << picture.LastError();
  EXPECT_EQ(picture.Width(), 100);
  EXPECT_EQ(At(picture, 15, 15), kRed);
}

// Inputs that once crashed the decoder under the fuzzer; each must be refused
// or decoded cleanly.
TEST(WmfCodec, FuzzerRegressionsDecodeOrFailCleanly) {
  int replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(TESSEL_TESTDATA_DIR "/regressions")) {
    std::string bytes = testsupport::ReadFileBytes(entry.path());
    MemoryPictureFile file(bytes.data(), bytes.size());
    WmfCodec codec;
    // A decode may succeed or fail, but a failure must carry a message.
    if (!codec.Decode(file)) {
      EXPECT_FALSE(codec.LastError().empty()) << entry.path();
    }
    ++replayed;
  }
  // A count above zero keeps an empty directory from passing with nothing checked.
  EXPECT_GT(replayed, 0);
}

}  // namespace
