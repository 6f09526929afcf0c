#include "codec/png/PngCodec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "codec/MemoryPictureFile.h"
#include "codec/Picture.h"
#include "tools/testsupport/MagickReference.h"
#include "tools/testsupport/SamplePictures.h"
#include "tools/testsupport/TempDir.h"

namespace {

const std::filesystem::path kPngSuite = "/usr/share/doc/libsixel-examples/examples/images/pngsuite";

// A copy of a PNG without its colour-space chunks. ImageMagick converts
// gamma-tagged pictures to sRGB; we show the stored samples as they are (as
// the pictures' own programs do), so the reference must not see those chunks.
std::string WithoutColourChunks(const std::string& png) {
  std::string out = png.substr(0, 8);
  for (size_t pos = 8; pos + 12 <= png.size();) {
    uint32_t length = (uint8_t(png[pos]) << 24) | (uint8_t(png[pos + 1]) << 16) |
                      (uint8_t(png[pos + 2]) << 8) | uint8_t(png[pos + 3]);
    std::string type = png.substr(pos + 4, 4);
    size_t next = pos + 12 + length;
    if (next > png.size()) break;
    if (type != "gAMA" && type != "cHRM" && type != "sRGB" && type != "iCCP")
      out += png.substr(pos, next - pos);
    pos = next;
  }
  return out;
}

struct MagickVariant {
  const char* name;
  const char* options;
  bool with_alpha;    // from a source with transparency
  int max_error = 0;  // 16-bit samples may be rounded to 8 bits differently by one
};

class PngMagickTest : public ::testing::TestWithParam<MagickVariant> {};

TEST_P(PngMagickTest, DecodesLikeImageMagick) {
  const MagickVariant& v = GetParam();
  testsupport::TempDir dir;
  std::string source = (dir / "source.pam").string(), file = (dir / "out.png").string();
  ASSERT_TRUE(magick::WritePam(source, magick::Pattern(41, 27, v.with_alpha), v.with_alpha));
  ASSERT_TRUE(magick::Convert("'" + source + "' " + v.options + file + "'"));
  std::filesystem::path plain =
      dir.WriteFile("plain.png", WithoutColourChunks(testsupport::ReadFileBytes(file)));
  magick::Image reference;
  ASSERT_TRUE(magick::Read(plain.string(), reference));
  Picture picture;
  ASSERT_TRUE(picture.LoadFromFile(file, kImagePng)) << picture.LastError();
  magick::Difference d = magick::Compare(picture, reference);
  EXPECT_TRUE(d.same_size);
  EXPECT_LE(d.max, v.max_error);
  EXPECT_LE(d.alpha_max, v.max_error);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, PngMagickTest,
    ::testing::Values(
        MagickVariant{"rgb8", "'png24:", false}, MagickVariant{"rgba8", "'png32:", true},
        MagickVariant{"rgb16", "-depth 16 'png48:", false, 1},
        MagickVariant{"rgba16", "-depth 16 'png64:", true, 1}, MagickVariant{"palette", "'png8:", false},
        MagickVariant{"palette_keyed", "'png8:", true},
        MagickVariant{"grey8", "-colorspace Gray -define png:color-type=0 -depth 8 'png:", false},
        MagickVariant{"grey16", "-colorspace Gray -define png:color-type=0 -depth 16 'png:", false, 1},
        MagickVariant{"grey_alpha", "-colorspace Gray -define png:color-type=4 'png:", true},
        MagickVariant{"grey2", "-colorspace Gray -depth 2 -define png:color-type=0 'png:", false},
        MagickVariant{"mono", "-monochrome 'png:", false},
        MagickVariant{"interlaced", "-interlace PNG 'png24:", false},
        MagickVariant{"interlaced_alpha", "-interlace PNG 'png32:", true}),
    [](const auto& info) { return std::string(info.param.name); });

std::vector<std::filesystem::path> SuiteFiles(bool corrupted) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kPngSuite)) {
    std::string name = entry.path().filename().string();
    if (entry.path().extension() == ".png" && (name[0] == 'x') == corrupted) files.push_back(entry.path());
  }
  return files;
}

// Every valid file of the PNG test suite (all colour types, depths, palettes,
// transparency, interlacing, odd sizes, chunk orders) decodes to the pixels
// ImageMagick reads from it.
TEST(PngSuite, ValidFilesDecodeLikeImageMagick) {
  std::vector<std::filesystem::path> files = SuiteFiles(false);
  ASSERT_GT(files.size(), 100u);
  testsupport::TempDir dir;
  for (const auto& path : files) {
    SCOPED_TRACE(path.filename().string());
    std::filesystem::path plain =
        dir.WriteFile(path.filename().string(), WithoutColourChunks(testsupport::ReadFileBytes(path)));
    magick::Image reference;
    ASSERT_TRUE(magick::Read(plain.string(), reference));
    Picture picture;
    ASSERT_TRUE(picture.LoadFromFile(path.string(), kImagePng)) << picture.LastError();
    magick::Difference d = magick::Compare(picture, reference);
    EXPECT_TRUE(d.same_size);
    EXPECT_LE(d.max, 1);  // 16-bit samples may round differently by one
    EXPECT_LE(d.alpha_max, 1);
  }
}

// The corrupted files of the suite are all refused, with a text and no picture.
TEST(PngSuite, CorruptedFilesAreRefused) {
  std::vector<std::filesystem::path> files = SuiteFiles(true);
  ASSERT_GE(files.size(), 10u);
  for (const auto& path : files) {
    SCOPED_TRACE(path.filename().string());
    Picture picture;
    EXPECT_FALSE(picture.LoadFromFile(path.string(), kImagePng));
    EXPECT_FALSE(picture.HasPixels());
    EXPECT_FALSE(picture.LastError().empty());
  }
}

struct EncodeCase {
  const char* name;
  int bits;
  bool with_alpha;
  int key;  // transparent palette index, or -1
};

class PngEncodeTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(PngEncodeTest, ImageMagickReadsWhatWeWrite) {
  const EncodeCase& c = GetParam();
  testsupport::TempDir dir;
  Picture picture = magick::ToPicture(magick::Pattern(33, 21, c.with_alpha), c.with_alpha);
  if (c.bits < 24) {
    Picture indexed = testsupport::SampleIndexed(33, 21, c.bits);  // distinct colours
    indexed.SetTransparentIndex(c.key);
    picture = indexed;
  }
  std::string file = (dir / "ours.png").string();
  ASSERT_TRUE(picture.SaveToFile(file, kImagePng)) << picture.LastError();
  magick::Image reference;
  ASSERT_TRUE(magick::Read(file, reference));
  magick::Difference d = magick::Compare(picture, reference);
  EXPECT_TRUE(d.same_size);
  EXPECT_EQ(d.max, 0);
  EXPECT_EQ(d.alpha_max, 0);
  Picture back;
  ASSERT_TRUE(back.LoadFromFile(file, kImagePng));
  EXPECT_EQ(magick::Compare(back, reference).max, 0);
  EXPECT_EQ(back.TransparentIndex(), c.key);
}

INSTANTIATE_TEST_SUITE_P(Depths, PngEncodeTest,
                         ::testing::Values(EncodeCase{"mono", 1, false, -1}, EncodeCase{"pal4", 4, false, -1},
                                           EncodeCase{"pal8_keyed", 8, false, 5},
                                           EncodeCase{"rgb", 24, false, -1},
                                           EncodeCase{"rgba", 24, true, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Hostile sizes in an otherwise valid header are refused before allocation.
TEST(PngReject, HugeDimensions) {
  Picture small = magick::ToPicture(magick::Pattern(4, 4, false), false);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(small.SaveToMemory(bytes, kImagePng));
  // Width 0x7FFFFFFF in the IHDR chunk; the CRC is then wrong too, so turn
  // off nothing: either check must refuse it.
  bytes[16] = 0x7F, bytes[17] = bytes[18] = bytes[19] = 0xFF;
  PngCodec codec;
  MemoryPictureFile file(bytes.data(), bytes.size());
  EXPECT_FALSE(codec.Decode(file));
  EXPECT_FALSE(codec.HasPixels());
}

}  // namespace
