/*
 * Checks the TGA codec against ImageMagick as the reference reader, in three ways. Files
 * ImageMagick writes from sample pictures must decode to the pixels it reads back. Hand-built
 * files cover the orientations, 16-bit colours, colour maps and clipped runs that ImageMagick does
 * not write. Files this codec encodes must read the same in ImageMagick and in the codec itself. A
 * further suite feeds malformed headers and truncated data and expects a refusal with an error and
 * no pixels. Header, Le16s and Bmp555 build the byte streams, and each parameterised suite names
 * its cases by their name field.
 */
#include "codec/tga/TgaCodec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "codec/MemoryPictureFile.h"
#include "tools/testsupport/MagickReference.h"
#include "tools/testsupport/SamplePictures.h"
#include "tools/testsupport/TempDir.h"

namespace {

using magick::Rgba;

// One variant ImageMagick writes, from one of the sample pictures.
struct WrittenCase {
  // Test name suffix, passed to gtest unchanged, so it must be letters, digits and underscores.
  const char* name;
  // Each call returns its own Picture, so cases never share a picture.
  Picture (*sample)();
  // ImageMagick options placed between the input PAM path and the tga: output path.
  std::vector<std::string> args;
  // What BitsPerPixel should report after decoding; 32-bit files with alpha still expect 24, with
  // the alpha reported through HasAlpha.
  int expected_bits;
  bool expected_alpha;
};

Picture Plain() { return testsupport::Sample24(); }
Picture Alpha() { return testsupport::SampleWithAlpha(); }
Picture Palette40() { return testsupport::SamplePalette(13, 7, 40); }
Picture Grey() { return testsupport::SampleGrey(); }

class TgaFromMagick : public testing::TestWithParam<WrittenCase> {};

TEST_P(TgaFromMagick, DecodesTheSamePixels) {
  const WrittenCase& c = GetParam();
  testsupport::TempDir dir;
  // ImageMagick converts from this PAM file; the tga: prefix on the output path names the format
  // explicitly.
  magick::WritePam(c.sample(), dir / "in.pam");
  std::vector<std::string> args = {(dir / "in.pam").string()};
  args.insert(args.end(), c.args.begin(), c.args.end());
  args.push_back("tga:" + (dir / "out.tga").string());
  // Starts at -1 so that a Run which never fills in the status still fails the assertion below.
  int status = -1;
  magick::Run(args, &status);
  ASSERT_EQ(status, 0);

  TgaCodec codec;
  // On failure the codec's error text is printed with the assertion.
  ASSERT_TRUE(magick::DecodeBytes(testsupport::ReadFileBytes(dir / "out.tga"), codec)) << codec.LastError();
  EXPECT_EQ(codec.BitsPerPixel(), c.expected_bits);
  EXPECT_EQ(codec.HasAlpha(), c.expected_alpha);
  // Both sides are compared as RGBA bytes, so only the final colours count, not how either reader
  // stores them.
  EXPECT_EQ(magick::Of(codec), magick::Read(dir / "out.tga"));
}

// ImageMagick writes rows in memory order and labels them with the picture's
// orientation, so a bottom-up file is written from a flipped picture.
const std::vector<std::string> kBottomUp = {"-flip", "-orient", "BottomLeft"};
// Top-down files need no flip, since the picture's memory order already starts with the top row.
const std::vector<std::string> kTopDown = {"-orient", "TopLeft"};

// Takes a by value, so each case gets its own copy with b appended and the shared kBottomUp and
// kTopDown stay untouched.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Palette and grey files are expected to decode as 8-bit pictures and truecolour ones as 24-bit;
// only the two 32-bit alpha cases expect HasAlpha.
INSTANTIATE_TEST_SUITE_P(
    Variants, TgaFromMagick,
    testing::Values(
        WrittenCase{"true24", Plain, Join({"-alpha", "off", "-compress", "None"}, kBottomUp), 24, false},
        WrittenCase{"true24_top_down", Plain, Join({"-alpha", "off", "-compress", "None"}, kTopDown), 24,
                    false},
        WrittenCase{"true24_rle", Plain, Join({"-alpha", "off", "-compress", "RLE"}, kBottomUp), 24, false},
        WrittenCase{"true32", Alpha, Join({"-compress", "None"}, kBottomUp), 24, true},
        WrittenCase{"true32_rle_top_down", Alpha, Join({"-compress", "RLE"}, kTopDown), 24, true},
        WrittenCase{"palette", Palette40,
                    Join({"-alpha", "off", "-type", "Palette", "-compress", "None"}, kBottomUp), 8, false},
        WrittenCase{"palette_rle", Palette40,
                    Join({"-alpha", "off", "-type", "Palette", "-compress", "RLE"}, kTopDown), 8, false},
        WrittenCase{"grey", Grey,
                    Join({"-alpha", "off", "-type", "Grayscale", "-compress", "None"}, kBottomUp), 8, false},
        WrittenCase{"grey_rle", Grey,
                    Join({"-alpha", "off", "-type", "Grayscale", "-compress", "RLE"}, kBottomUp), 8, false}),
    [](const testing::TestParamInfo<WrittenCase>& info) { return std::string(info.param.name); });

// Builds TGA files by hand for the variants ImageMagick does not write.
std::string Header(int type, int bits, int descriptor, int width, int height, int map_first = 0,
                   int map_length = 0, int map_bits = 0) {
  // Every field not set below stays zero: no image ID, origin 0,0, and the high bytes of
  // map_first, width and height, so those three must stay below 256.
  uint8_t h[18] = {};
  // The colour map type byte is 1 exactly when a map length is given; map_fields_without_map later
  // breaks this pairing on purpose.
  h[1] = map_length ? 1 : 0;
  h[2] = static_cast<uint8_t>(type);
  h[3] = map_first & 0xFF;
  // Map length as a little-endian 16-bit value, e.g. 300 gives 0x2C then 0x01.
  h[5] = map_length & 0xFF;
  h[6] = map_length >> 8;
  h[7] = static_cast<uint8_t>(map_bits);
  h[12] = static_cast<uint8_t>(width);
  h[14] = static_cast<uint8_t>(height);
  h[16] = static_cast<uint8_t>(bits);
  h[17] = static_cast<uint8_t>(descriptor);
  return std::string(reinterpret_cast<char*>(h), 18);
}

std::string Le16s(std::initializer_list<int> values) {
  std::string out;
  // Each value becomes a little-endian 16-bit word, e.g. 0x7C00 appends 0x00 then 0x7C.
  for (int v : values) out += {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
  return out;
}

struct CraftedCase {
  const char* name;
  std::string bytes;
};

class TgaCrafted : public testing::TestWithParam<CraftedCase> {};

// ImageMagick is the reference reader for these hand-made files.
TEST_P(TgaCrafted, MatchesMagick) {
  const CraftedCase& c = GetParam();
  testsupport::TempDir dir;
  // The same bytes go to a file for ImageMagick and straight from memory to the codec.
  auto path = dir.WriteFile("crafted.tga", c.bytes);
  TgaCodec codec;
  ASSERT_TRUE(magick::DecodeBytes(c.bytes, codec)) << codec.LastError();
  EXPECT_EQ(magick::Of(codec), magick::Read(path));
}

// Two rows of three 24-bit pixels, nine bytes each, matching the 3 × 2 headers below.
const std::string kRgbRows = std::string("\x01\x02\x03\x10\x20\x30\x40\x50\x60", 9) +
                             std::string("\x70\x80\x90\xA0\xB0\xC0\xD0\xE0\xF0", 9);

// Descriptor bit 0x20 puts the first stored row at the top and 0x10 puts the first stored column
// at the right, so the same 18 bytes come out flipped differently in each case. In
// rle_across_rows, 0x82 is a run packet that repeats one pixel three times and 0x00 is a raw
// packet of one pixel, four pixels in all for the 2 × 2 image, with the run crossing from row 0
// into row 1.
INSTANTIATE_TEST_SUITE_P(
    Variants, TgaCrafted,
    testing::Values(CraftedCase{"top_down", Header(2, 24, 0x20, 3, 2) + kRgbRows},
                    CraftedCase{"right_to_left", Header(2, 24, 0x10, 3, 2) + kRgbRows},
                    CraftedCase{"top_down_right_to_left", Header(2, 24, 0x30, 3, 2) + kRgbRows},
                    // An RLE packet that runs on from the first row into the second.
                    CraftedCase{"rle_across_rows", Header(10, 24, 0, 2, 2) +
                                                       std::string("\x82\x10\x20\x30\x00\x01\x02\x03", 8)}),
    [](const testing::TestParamInfo<CraftedCase>& info) { return std::string(info.param.name); });

// Sixteen-bit values covering every 5-bit level and both attribute bits.
std::string SixteenBitPixels() {
  std::string out;
  // Blue is v, green is v only for odd v, red is 31 - v and bit 15 is bit 1 of v, so the channels
  // vary independently; e.g. v = 3 gives 0x0063 | 0x7000 | 0x8000 = 0xF063.
  for (int v = 0; v < 32; ++v) out += Le16s({v | (v << 5) * (v & 1) | (31 - v) << 10 | (v & 2) << 14});
  return out;
}

// ImageMagick's TGA reader scales 5-bit channels (v * 255 / 31); its BMP
// reader, like most decoders, repeats their bits. The reference for 16-bit
// pixels is therefore the same pixel words in a BMP with 5-5-5 masks.
std::string Bmp555(int width, int height, const std::string& words) {
  // A 14-byte file header, a 40-byte info header and 16 bytes after it, of which the first 12 hold
  // the three masks; the pixel words start right after, at offset 70.
  std::string h(14 + 40 + 16, '\0');
  auto put32 = [&h](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) h[at + i] = static_cast<char>(v >> (8 * i));
  };
  h[0] = 'B', h[1] = 'M';
  // Total file size in bytes, then at offset 10 the offset of the pixel data.
  put32(2, static_cast<uint32_t>(h.size() + words.size()));
  put32(10, static_cast<uint32_t>(h.size()));
  // A positive height makes the BMP bottom-up, like the TGA headers with descriptor 0, so the same
  // word sequence fills the same rows in both; width 8 at 16 bits gives 16-byte rows, already a
  // multiple of four and so without padding.
  put32(14, 40), put32(18, width), put32(22, height);
  h[26] = 1, h[28] = 16, h[30] = 3;  // one plane, 16 bits, bit fields
  // Red, green and blue masks of 5-5-5, which ignore bit 15 just as the TGA cases without alpha
  // bits do.
  put32(54, 0x7C00), put32(58, 0x03E0), put32(62, 0x001F);
  return h + words;
}

struct SixteenBitCase {
  const char* name;
  std::string tga;
  std::string bmp;  // the same colours, as ImageMagick should see them
  // Whether the TGA descriptor declares one alpha bit, making bit 15 each pixel's alpha.
  bool alpha;
};

class TgaSixteenBits : public testing::TestWithParam<SixteenBitCase> {};

TEST_P(TgaSixteenBits, WidensFiveBitChannelsByRepeatingTheirBits) {
  const SixteenBitCase& c = GetParam();
  testsupport::TempDir dir;
  Rgba expected = magick::Read(dir.WriteFile("same.bmp", c.bmp));
  // 8 × 4 pixels of four RGBA bytes; any other size means the BMP was not read as built.
  ASSERT_EQ(expected.bytes.size(), 32u * 4);
  TgaCodec codec;
  ASSERT_TRUE(magick::DecodeBytes(c.tga, codec)) << codec.LastError();
  Rgba ours = magick::Of(codec);
  // Bit 1 of the generating value v lands in bit 15, so pixel i is opaque when i & 2 is set; e.g.
  // pixels 2 and 3 are opaque and pixels 4 and 5 clear.
  if (c.alpha) {
    // The attribute bit is the alpha (set: opaque), which the BMP cannot say.
    for (size_t i = 0; i < 32; ++i) expected.bytes[i * 4 + 3] = (i & 2) ? '\xFF' : '\0';
  }
  EXPECT_EQ(ours, expected);
}

// A 16-bit colour map entry for each of the 32 levels of one grey.
std::string MappedLevels() {
  std::string map, indices;
  // Entry v has the same 5-bit level in all three channels, a grey running from black at 0 to
  // white at 31.
  for (int v = 0; v < 32; ++v) map += Le16s({v | v << 5 | v << 10});
  // Index i selects entry i, so the 8 × 4 picture shows the 32 levels in map order.
  for (int i = 0; i < 32; ++i) indices += static_cast<char>(i);
  // Type 1 (colour-mapped) with 8-bit indices and a map of 32 entries starting at index 0, each
  // entry 16 bits.
  return Header(1, 8, 0, 8, 4, 0, 32, 16) + map + indices;
}

// The same words as the map entries, laid out directly as 5-5-5 pixels for the BMP reference.
std::string GreyLevelWords() {
  std::string out;
  for (int v = 0; v < 32; ++v) out += Le16s({v | v << 5 | v << 10});
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Variants, TgaSixteenBits,
    testing::Values(SixteenBitCase{"sixteen", Header(2, 16, 0, 8, 4) + SixteenBitPixels(),
                                   Bmp555(8, 4, SixteenBitPixels()), false},
                    SixteenBitCase{"sixteen_alpha_bit", Header(2, 16, 1, 8, 4) + SixteenBitPixels(),
                                   Bmp555(8, 4, SixteenBitPixels()), true},
                    SixteenBitCase{"fifteen", Header(2, 15, 0, 8, 4) + SixteenBitPixels(),
                                   Bmp555(8, 4, SixteenBitPixels()), false},
                    SixteenBitCase{"colour_map", MappedLevels(), Bmp555(8, 4, GreyLevelWords()), false}),
    [](const testing::TestParamInfo<SixteenBitCase>& info) { return std::string(info.param.name); });

struct EncodeCase {
  const char* name;
  Picture (*sample)();
  bool rle;
};

class TgaToMagick : public testing::TestWithParam<EncodeCase> {};

TEST_P(TgaToMagick, MagickReadsTheSamePixels) {
  const EncodeCase& c = GetParam();
  TgaCodec codec;
  Picture source = c.sample();
  // Swap puts the sample into the codec, which then serves both as the encoder and, through
  // magick::Of, as the pixel reference.
  codec.Swap(source);
  codec.SetRunLengthEncoding(c.rle);
  MemoryPictureFile sink;
  ASSERT_TRUE(codec.Encode(sink)) << codec.LastError();
  testsupport::TempDir dir;
  // The encoded bytes are written out so that ImageMagick reads exactly what Encode produced.
  auto path = dir.WriteFile("ours.tga", std::string(sink.Buffer().begin(), sink.Buffer().end()));
  EXPECT_EQ(magick::Read(path), magick::Of(codec));

  // And our own decoder reads it back unchanged.
  TgaCodec back;
  // Decoding the file just written checks the codec's own round trip alongside ImageMagick's
  // reading.
  ASSERT_TRUE(magick::DecodeBytes(testsupport::ReadFileBytes(path), back)) << back.LastError();
  EXPECT_EQ(magick::Of(back), magick::Of(codec));
}

// A row long enough for runs and literal stretches above the 128-pixel packet limit.
Picture Wide() {
  Picture p;
  // 300 × 2 at 24 bits; only row 1 from x = 150 on is written below, and the other pixels keep
  // what Create gave them.
  p.Create(300, 2, 24);
  // Only the first byte of each pixel changes, by one per step, so neighbours never match and the
  // 150 pixels need more than one literal packet; x above 255 wraps in the cast, e.g. 256 becomes
  // 0.
  for (int x = 150; x < 300; ++x) p.Row(1)[x * 3] = static_cast<uint8_t>(x);
  return p;
}

INSTANTIATE_TEST_SUITE_P(
    Variants, TgaToMagick,
    testing::Values(EncodeCase{"true24_rle", Plain, true}, EncodeCase{"true24_raw", Plain, false},
                    EncodeCase{"alpha_rle", Alpha, true}, EncodeCase{"alpha_raw", Alpha, false},
                    EncodeCase{"palette_rle", Palette40, true}, EncodeCase{"palette_raw", Palette40, false},
                    EncodeCase{"grey_rle", Grey, true},
                    EncodeCase{"keyed_palette", testsupport::SampleKeyed, true},
                    EncodeCase{"four_bit", testsupport::SampleFourBit, false},
                    EncodeCase{"wide_rle", Wide, true}),
    [](const testing::TestParamInfo<EncodeCase>& info) { return std::string(info.param.name); });

TEST(TgaCodec, EncodesGreyAsGreyAndPaletteAsColourMapped) {
  // Byte 2 of a TGA file is the image type: 11 is run-length grey, 9 run-length colour-mapped and
  // 10 run-length truecolour, so this also shows that run-length encoding is on when
  // SetRunLengthEncoding is not called.
  for (auto [sample, type] : {std::pair{&Grey, 11}, std::pair{&Palette40, 9}, std::pair{&Plain, 10}}) {
    TgaCodec codec;
    Picture source = sample();
    codec.Swap(source);
    MemoryPictureFile sink;
    ASSERT_TRUE(codec.Encode(sink));
    EXPECT_EQ(sink.Buffer()[2], type);
  }
}

struct RefusedCase {
  const char* name;
  std::string bytes;
};

class TgaRefuses : public testing::TestWithParam<RefusedCase> {};

TEST_P(TgaRefuses, WithAnErrorAndNoPixels) {
  TgaCodec codec;
  // Every case must fail, leave the codec without pixels and set an error, so no half-decoded
  // picture remains after a refusal.
  EXPECT_FALSE(magick::DecodeBytes(GetParam().bytes, codec));
  EXPECT_FALSE(codec.HasPixels());
  EXPECT_FALSE(codec.LastError().empty());
}

// short stops inside the 18-byte header. no_image is type 0 and unknown_type is type 4.
// interleaved sets descriptor bit 6, odd_depth asks for 20 bits, and alpha_bits_on_24 gives 24-bit
// pixels 8 alpha bits. map_past_256 starts at index 200 with 100 entries, reaching 300.
// raw_truncated needs 4 × 4 × 3 = 48 bytes and has 6. In rle_truncated, 0x83 repeats one pixel
// four times and 0x05 then announces six raw pixels with no bytes behind them.
INSTANTIATE_TEST_SUITE_P(
    Headers, TgaRefuses,
    testing::Values(RefusedCase{"short", std::string("\0\0\2\0\0", 5)},
                    RefusedCase{"no_image", Header(0, 24, 0, 1, 1) + "abc"},
                    RefusedCase{"unknown_type", Header(4, 24, 0, 1, 1) + "abc"},
                    RefusedCase{"zero_width", Header(2, 24, 0, 0, 1) + "abc"},
                    RefusedCase{"interleaved", Header(2, 24, 0x40, 1, 1) + "abc"},
                    RefusedCase{"odd_depth", Header(2, 20, 0, 1, 1) + "abc"},
                    RefusedCase{"alpha_bits_on_24", Header(2, 24, 8, 1, 1) + "abc"},
                    RefusedCase{"mapped_without_map", Header(1, 8, 0, 1, 1) + "a"},
                    RefusedCase{"map_past_256", Header(1, 8, 0, 1, 1, 200, 100, 24) + std::string(301, 'x')},
                    RefusedCase{"map_fields_without_map",
                                [] {
                                  std::string h = Header(2, 24, 0, 1, 1) + "abc";
                                  // Byte 5 is the low byte of the map length; a non-zero length
                                  // with map type 0 in a truecolour type 2 file is a mismatch the
                                  // decoder must refuse.
                                  h[5] = 3;
                                  return h;
                                }()},
                    RefusedCase{"raw_truncated", Header(2, 24, 0, 4, 4) + "abcdef"},
                    RefusedCase{"rle_truncated",
                                Header(10, 24, 0, 4, 4) + std::string("\x83\x01\x02\x03\x05", 5)},
                    RefusedCase{"text", std::string("Hello, this is a plain text file, not a picture.\n")}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST(TgaCodec, ClipsARunPastTheLastPixel) {
  // One packet of 128 pixels for a 2 × 1 image.
  std::string bytes = Header(10, 24, 0, 2, 1) + std::string("\xFF\x11\x22\x33", 4);
  TgaCodec codec;
  ASSERT_TRUE(magick::DecodeBytes(bytes, codec)) << codec.LastError();
  // 0xFF is a run of 128 copies of the blue-green-red pixel 11 22 33, clipped to two; each comes
  // back as RGBA 33 22 11 FF.
  EXPECT_EQ(magick::Of(codec).bytes, std::string("\x33\x22\x11\xFF\x33\x22\x11\xFF", 8));
}

TEST(TgaCodec, ThirtyTwoBitsWithoutAlphaBitsAndZeroAlphaIsOpaque) {
  // Descriptor 0 declares no alpha bits, so the fourth byte 0x00 is not read as alpha and the
  // picture gets no alpha plane.
  std::string bytes = Header(2, 32, 0, 1, 1) + std::string("\x10\x20\x30\x00", 4);
  TgaCodec codec;
  ASSERT_TRUE(magick::DecodeBytes(bytes, codec));
  EXPECT_FALSE(codec.HasAlpha());
}

TEST(TgaCodec, DetectionFindsTgaAfterTheStrongFormats) {
  TgaCodec codec;
  Picture source = testsupport::Sample24();
  codec.Swap(source);
  MemoryPictureFile sink;
  ASSERT_TRUE(codec.Encode(sink));
  Picture detected;
  // kImageUnknown makes LoadFromMemory probe the formats itself; the test shows that this probing
  // recognises the encoded TGA and decodes it to the same pixels.
  ASSERT_TRUE(detected.LoadFromMemory(sink.Buffer().data(), sink.Buffer().size(), kImageUnknown))
      << detected.LastError();
  EXPECT_EQ(magick::Of(detected), magick::Of(codec));
}

}  // namespace
