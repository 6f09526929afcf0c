/*
 * Tests the PCX codec with ImageMagick as the reference reader. The cases are files ImageMagick
 * writes from sample pictures, hand-made headers with crafted data, files this encoder writes and
 * both readers read back, and headers that must be refused with an error and no pixels. Monochrome
 * files and 8-bit files without a palette trailer are checked against fixed colours, because the
 * reference reads them differently.
 */
#include "codec/pcx/PcxCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codec/MemoryPictureFile.h"
#include "tools/testsupport/MagickReference.h"
#include "tools/testsupport/SamplePictures.h"
#include "tools/testsupport/TempDir.h"

namespace {

Picture Plain() { return testsupport::Sample24(); }
Picture Alpha() { return testsupport::SampleWithAlpha(); }
Picture Palette40() { return testsupport::SamplePalette(13, 7, 40); }
Picture Grey() { return testsupport::SampleGrey(); }

// A sample picture and the extra ImageMagick options used to turn it into a PCX file.
struct WrittenCase {
  const char* name;
  Picture (*sample)();
  std::vector<std::string> args;
};

class PcxFromMagick : public testing::TestWithParam<WrittenCase> {};

TEST_P(PcxFromMagick, DecodesTheSamePixels) {
  const WrittenCase& c = GetParam();
  testsupport::TempDir dir;
  magick::WritePam(c.sample(), dir / "in.pam");
  std::vector<std::string> args = {(dir / "in.pam").string()};
  args.insert(args.end(), c.args.begin(), c.args.end());
  // The pcx: prefix makes ImageMagick write PCX whatever the file name.
  args.push_back("pcx:" + (dir / "out.pcx").string());
  int status = -1;
  magick::Run(args, &status);
  ASSERT_EQ(status, 0);

  PcxCodec codec;
  ASSERT_TRUE(magick::DecodeBytes(testsupport::ReadFileBytes(dir / "out.pcx"), codec)) << codec.LastError();
  // Both readers must give the same pixels from the file ImageMagick wrote.
  EXPECT_EQ(magick::Of(codec), magick::Read(dir / "out.pcx"));
}

INSTANTIATE_TEST_SUITE_P(
    Variants, PcxFromMagick,
    testing::Values(WrittenCase{"rgb_planes", Plain, {"-alpha", "off"}},
                    WrittenCase{"rgba_planes", Alpha, {}},
                    WrittenCase{"palette", Palette40, {"-alpha", "off", "-type", "Palette"}},
                    WrittenCase{"two_colours", Plain, {"-alpha", "off", "-colors", "2"}},
                    WrittenCase{"grey", Grey, {"-alpha", "off", "-type", "Grayscale"}}),
    [](const testing::TestParamInfo<WrittenCase>& info) { return std::string(info.param.name); });

// A PCX header; the palette holds up to 16 RGB entries.
std::string Header(int bits, int planes, int width, int height, int bytes_per_line,
                   const std::string& palette = "", int version = 5, int encoding = 1) {
  // Only the low bytes of width - 1, height - 1 and bytes_per_line are set, so sizes stay at most
  // 256 and line lengths below 256. The window starts at 0,0 and both DPI fields stay zero.
  std::string h(128, '\0');
  h[0] = 0x0A;
  h[1] = static_cast<char>(version);
  h[2] = static_cast<char>(encoding);
  h[3] = static_cast<char>(bits);
  h[8] = static_cast<char>(width - 1);
  h[10] = static_cast<char>(height - 1);
  h.replace(16, palette.size(), palette);
  h[65] = static_cast<char>(planes);
  h[66] = static_cast<char>(bytes_per_line);
  h[68] = 1;
  return h;
}

// Sixteen header palette entries of three bytes each, 48 bytes in all, which fills the header's
// palette field.
std::string Palette16() {
  std::string out;
  for (int i = 0; i < 16; ++i)
    out += {static_cast<char>(i * 16), static_cast<char>(255 - i * 16), static_cast<char>(i * 40)};
  return out;
}

struct CraftedCase {
  const char* name;
  std::string bytes;
};

class PcxCrafted : public testing::TestWithParam<CraftedCase> {};

// ImageMagick is the reference reader for these hand-made files.
TEST_P(PcxCrafted, MatchesMagick) {
  const CraftedCase& c = GetParam();
  testsupport::TempDir dir;
  auto path = dir.WriteFile("crafted.pcx", c.bytes);
  PcxCodec codec;
  ASSERT_TRUE(magick::DecodeBytes(c.bytes, codec)) << codec.LastError();
  EXPECT_EQ(magick::Of(codec), magick::Read(path));
}

// In run_across_planes a line is 3 planes of 2 bytes: 0x10 comes first, then 0xC3 repeats 0x20
// into the second red byte and both green bytes, then 0x30 and 0x40 fill blue. The pixels are
// therefore (0x10, 0x20, 0x30) and (0x20, 0x20, 0x40). The ega_planes data has 8 bytes per line,
// with 0xFF and 0xF0 escaped as runs of one.
INSTANTIATE_TEST_SUITE_P(
    Variants, PcxCrafted,
    testing::Values(
        // Sixteen colours in four bit planes, two lines.
        CraftedCase{
            "ega_planes",
            Header(1, 4, 8, 2, 2, Palette16()) +
                std::string("\x0F\x00\x33\x00\x55\x00\xC1\xFF\x00\xC1\xF0\x00\x3C\x00\xAA\x00\x01\x00", 18)},
        // Sixteen colours packed two pixels a byte, not compressed.
        CraftedCase{"four_bit_packed",
                    Header(4, 1, 8, 1, 4, Palette16(), 5, 0) + std::string("\x01\x23\x4A\xBF", 4)},
        // A run that goes on from the red plane into the green one.
        CraftedCase{"run_across_planes", Header(8, 3, 2, 1, 2) + std::string("\x10\xC3\x20\x30\x40", 5)}),
    [](const testing::TestParamInfo<CraftedCase>& info) { return std::string(info.param.name); });

// NOTE: ImageMagick reads every 1-bit file as 0 = white, 1 = black and ignores
// the header palette, so monochrome files are checked against known colours.
TEST(PcxCodec, MonochromeUsesTheHeaderColoursOrBlackAndWhite) {
  struct Case {
    std::string palette;
    std::string expected_first_two;  // RGBA of pixels 0 (bit 0) and 1 (bit 1)
  } cases[] = {
      {std::string("\xFF\x00\x00\x00\xFF\x00", 6), std::string("\xFF\x00\x00\xFF\x00\xFF\x00\xFF", 8)},
      {std::string(6, '\0'), std::string("\x00\x00\x00\xFF\xFF\xFF\xFF\xFF", 8)},
  };
  for (const Case& c : cases) {
    PcxCodec codec;
    // The data byte 0x55 gives pixel 0 bit 0 and pixel 1 bit 1. Distinct header entries are used
    // as they are, while two equal entries leave black and white.
    ASSERT_TRUE(magick::DecodeBytes(Header(1, 1, 8, 1, 2, c.palette) + std::string("\x55\x00", 2), codec));
    EXPECT_EQ(codec.BitsPerPixel(), 1);
    EXPECT_EQ(magick::Of(codec).bytes.substr(0, 8), c.expected_first_two);
  }
}

// ImageMagick shows such a file black; grey keeps the picture visible.
TEST(PcxCodec, EightBitsWithoutTheTrailingPaletteReadAsGrey) {
  PcxCodec codec;
  // Width 3 in a 4-byte line: 0x00, 0x7F, then 0xC1 0xC8 for a single 0xC8, and a zero pad byte.
  // With no 0x0C trailer the indices show as grey levels.
  ASSERT_TRUE(magick::DecodeBytes(Header(8, 1, 3, 1, 4) + std::string("\x00\x7F\xC1\xC8\x00", 5), codec));
  EXPECT_EQ(magick::Of(codec).bytes, std::string("\x00\x00\x00\xFF\x7F\x7F\x7F\xFF\xC8\xC8\xC8\xFF", 12));
}

struct EncodeCase {
  const char* name;
  Picture (*sample)();
};

class PcxToMagick : public testing::TestWithParam<EncodeCase> {};

TEST_P(PcxToMagick, MagickReadsTheSamePixels) {
  PcxCodec codec;
  Picture source = GetParam().sample();
  // The sample is swapped into the codec, so Encode writes it.
  codec.Swap(source);
  MemoryPictureFile sink;
  ASSERT_TRUE(codec.Encode(sink)) << codec.LastError();
  testsupport::TempDir dir;
  auto path = dir.WriteFile("ours.pcx", std::string(sink.Buffer().begin(), sink.Buffer().end()));
  // ImageMagick must read back the same pixels that were encoded.
  EXPECT_EQ(magick::Read(path), magick::Of(codec));

  PcxCodec back;
  ASSERT_TRUE(magick::DecodeBytes(testsupport::ReadFileBytes(path), back)) << back.LastError();
  EXPECT_EQ(magick::Of(back), magick::Of(codec));
}

// Long runs (above the 63-byte limit of one run) and bytes that look like run counts.
Picture Runs() {
  Picture p;
  p.Create(150, 2, 24);
  // Row 1 gets 100 bytes of 0xC5 in one plane line, which need runs of 63 and 37, followed by the
  // values 100 to 149.
  for (int x = 0; x < 150; ++x) p.Row(1)[x * 3] = static_cast<uint8_t>(x < 100 ? 0xC5 : x);
  return p;
}

INSTANTIATE_TEST_SUITE_P(
    Variants, PcxToMagick,
    testing::Values(EncodeCase{"rgb", Plain}, EncodeCase{"rgba", Alpha}, EncodeCase{"palette", Palette40},
                    EncodeCase{"grey", Grey}, EncodeCase{"four_bit", testsupport::SampleFourBit},
                    EncodeCase{"keyed", testsupport::SampleKeyed}, EncodeCase{"runs", Runs}),
    [](const testing::TestParamInfo<EncodeCase>& info) { return std::string(info.param.name); });

TEST(PcxCodec, MonochromeRoundTripKeepsTheColours) {
  Picture p;
  // 11 pixels at 1 bit take 2 bytes a line, which is already even, so the encoder writes
  // bytes_per_line 2 with no extra padding byte.
  p.Create(11, 2, 1);
  p.Palette()[0] = RgbQuad{0, 0, 200, 0};
  p.Palette()[1] = RgbQuad{10, 220, 30, 0};
  p.Row(0)[0] = 0xA5;
  p.Row(1)[1] = 0xE0;
  PcxCodec codec;
  codec.Swap(p);
  MemoryPictureFile sink;
  ASSERT_TRUE(codec.Encode(sink));
  EXPECT_EQ(sink.Buffer()[3], 1);   // one bit a pixel
  EXPECT_EQ(sink.Buffer()[65], 1);  // in one plane
  PcxCodec back;
  ASSERT_TRUE(magick::DecodeBytes(std::string(sink.Buffer().begin(), sink.Buffer().end()), back));
  EXPECT_EQ(magick::Of(back), magick::Of(codec));
}

class PcxRefuses : public testing::TestWithParam<CraftedCase> {};

TEST_P(PcxRefuses, WithAnErrorAndNoPixels) {
  PcxCodec codec;
  EXPECT_FALSE(magick::DecodeBytes(GetParam().bytes, codec));
  EXPECT_FALSE(codec.HasPixels());
  EXPECT_FALSE(codec.LastError().empty());
}

// Each case breaks one check. They are a header cut to 100 bytes, a first byte other than 0x0A,
// version 1, encoding 2, two planes of bytes, 3-byte lines for a 4-pixel 8-bit row, and a reversed
// window. The last two are 48 bytes of plane data with only three encoded bytes behind them, and a
// text whose leading newline matches the signature but whose next byte is not a known version.
INSTANTIATE_TEST_SUITE_P(
    Headers, PcxRefuses,
    testing::Values(CraftedCase{"short", Header(8, 3, 2, 1, 2).substr(0, 100)},
                    CraftedCase{"not_pcx", "\x0B" + Header(8, 3, 2, 1, 2).substr(1) + "abcdef"},
                    CraftedCase{"bad_version", Header(8, 3, 2, 1, 2, "", 1) + "abcdef"},
                    CraftedCase{"bad_encoding", Header(8, 3, 2, 1, 2, "", 5, 2) + "abcdef"},
                    CraftedCase{"two_planes_of_bytes", Header(8, 2, 2, 1, 2) + "abcdef"},
                    CraftedCase{"line_too_short", Header(8, 3, 4, 1, 3) + std::string(12, 'a')},
                    CraftedCase{"window_reversed",
                                [] {
                                  std::string h = Header(8, 1, 2, 1, 2);
                                  h[4] = 5;  // x_min past x_max
                                  return h + "abcdef";
                                }()},
                    CraftedCase{"data_truncated", Header(8, 3, 4, 4, 4) + std::string("\xC5\x01\x02", 3)},
                    CraftedCase{"text", "\nThis is a text file that starts with an empty line.\n" +
                                            std::string(100, 'x')}),
    [](const testing::TestParamInfo<CraftedCase>& info) { return std::string(info.param.name); });

TEST(PcxCodec, ClipsARunPastTheLastLine) {
  PcxCodec codec;
  ASSERT_TRUE(magick::DecodeBytes(Header(8, 3, 1, 1, 1) + std::string("\xFF\x40", 2), codec))
      << codec.LastError();
  // The single 0xFF byte asks for a run of 63 of 0x40, which is clipped to the 3 plane bytes of
  // the one pixel.
  EXPECT_EQ(magick::Of(codec).bytes, std::string("\x40\x40\x40\xFF", 4));
}

TEST(PcxCodec, DetectionFindsPcx) {
  PcxCodec codec;
  Picture source = testsupport::Sample24();
  codec.Swap(source);
  MemoryPictureFile sink;
  ASSERT_TRUE(codec.Encode(sink));
  Picture detected;
  // kImageUnknown makes the loader find the format from the bytes alone.
  ASSERT_TRUE(detected.LoadFromMemory(sink.Buffer().data(), sink.Buffer().size(), kImageUnknown))
      << detected.LastError();
  EXPECT_EQ(magick::Of(detected), magick::Of(codec));
}

}  // namespace
