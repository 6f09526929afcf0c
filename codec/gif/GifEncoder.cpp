/*
 * Writes the codec's picture as a single-image GIF89a stream. Pictures of 24 bits or with alpha
 * are first turned into an 8-bit palette picture by Quantise; other pictures are written with
 * their own depth and palette. Encode builds the whole stream in memory, then hands it to the file
 * in one write. The stream holds the header, the logical screen, a global table of 2^bits entries,
 * an optional graphic control carrying the transparent index, one image descriptor and
 * WriteImage's LZW data in sub-blocks.
 */
#include <cstring>
#include <unordered_map>
#include <vector>

#include "codec/ByteOrder.h"
#include "codec/gif/GifCodec.h"
#include "codec/gif/GifLzw.h"

namespace {

// A palette picture for a 24-bit one: its own colours when there are at most
// 256 (255 when a transparent entry is needed), otherwise a fixed 3-3-2 colour
// cube. Pixels with alpha below 128 map to the transparent entry.
bool Quantise(const Picture& source, Picture& out) {
  // The palette picture has the source's size, and a failed Create is the only way Quantise
  // returns false.
  if (!out.Create(source.Width(), source.Height(), 8)) return false;
  bool keyed = source.HasAlpha();
  std::unordered_map<uint32_t, int> colours;
  // When the source has alpha, one entry is kept free for transparency.
  size_t limit = keyed ? 255 : 256;
  // Counting stops once one colour more than limit has been seen, so the map holds at most limit +
  // 1 keys. Transparent pixels are counted too.
  for (int y = 0; y < source.Height() && colours.size() <= limit; ++y) {
    const uint8_t* row = source.Row(y);
    for (int x = 0; x < source.Width() && colours.size() <= limit; ++x)
      colours.emplace(row[x * 3] | (row[x * 3 + 1] << 8) | (row[x * 3 + 2] << 16), 0);
  }
  bool exact = colours.size() <= limit;
  auto& palette = out.Palette();
  palette.assign(256, RgbQuad{});
  if (exact) {
    int index = 0;
    // Each distinct colour gets one index from 0 upward, in the map's iteration order. The key's
    // low byte becomes the RgbQuad's first field.
    for (auto& [bgr, slot] : colours) {
      slot = index;
      palette[index++] = RgbQuad{uint8_t(bgr), uint8_t(bgr >> 8), uint8_t(bgr >> 16), 0};
    }
  } else {
    // In the fixed cube, index bits 7-5 give red in 8 levels, bits 4-2 give green in 8 levels and
    // bits 1-0 give blue in 4 levels.
    for (int i = 0; i < 256; ++i)
      palette[i] = RgbQuad{uint8_t((i & 3) * 255 / 3), uint8_t(((i >> 2) & 7) * 255 / 7),
                           uint8_t((i >> 5) * 255 / 7), 0};
  }
  // The transparent index is the first entry after the exact colours, or entry 0 of the cube, or
  // -1 when the source has no alpha.
  int key = keyed ? (exact ? static_cast<int>(colours.size()) : 0) : -1;
  for (int y = 0; y < source.Height(); ++y) {
    const uint8_t* row = source.Row(y);
    uint8_t* dst = out.Row(y);
    for (int x = 0; x < source.Width(); ++x) {
      const uint8_t* p = row + x * 3;
      if (keyed && source.AlphaRow(y)[x] < 128) {
        dst[x] = static_cast<uint8_t>(key);
      } else if (exact) {
        // Every opaque colour was counted above, so this lookup finds an existing key.
        dst[x] = static_cast<uint8_t>(colours[p[0] | (p[1] << 8) | (p[2] << 16)]);
      } else {
        // Each channel rounds to the nearest cube level. For example, red 200 gives (1400 + 127) /
        // 255 = 5, and palette red 5 is 5 * 255 / 7 = 182.
        dst[x] = static_cast<uint8_t>(((p[2] * 7 + 127) / 255) << 5 | ((p[1] * 7 + 127) / 255) << 2 |
                                      ((p[0] * 3 + 127) / 255));
      }
    }
  }
  // Encode writes a graphic control only when this index is 0 or more.
  out.SetTransparentIndex(key);
  return true;
}

// The palette index of pixel x of a 1, 4 or 8 bit row.
inline uint8_t IndexAt(const uint8_t* row, int x, int bits) {
  if (bits == 8) return row[x];
  // In 4-bit rows the even pixel is in the high nibble.
  if (bits == 4) return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15;
  // In 1-bit rows pixels start at the most significant bit, so x = 5 reads bit 2 of byte 0.
  return (row[x >> 3] >> (7 - (x & 7))) & 1;
}

void WriteImage(const Picture& picture, std::vector<uint8_t>& out) {
  int bits = picture.BitsPerPixel();
  // GIF requires a minimum code size of at least 2, so 1-bit pictures are coded as 2-bit.
  int min_code_size = bits < 2 ? 2 : bits;
  out.push_back(static_cast<uint8_t>(min_code_size));
  GifLzwEncoder encoder(min_code_size);
  std::vector<uint8_t> indices(picture.Width());
  for (int y = 0; y < picture.Height(); ++y) {
    // Rows are unpacked to one index per byte and added row by row into one continuous LZW stream.
    for (int x = 0; x < picture.Width(); ++x) indices[x] = IndexAt(picture.Row(y), x, bits);
    encoder.Add(indices.data(), indices.size());
  }
  std::vector<uint8_t> data = encoder.Finish();
  // The data is split into sub-blocks of at most 255 bytes, each after its length byte. For
  // example, 600 bytes give blocks of 255, 255 and 90, then the zero terminator.
  for (size_t pos = 0; pos < data.size(); pos += 255) {
    size_t length = std::min<size_t>(255, data.size() - pos);
    out.push_back(static_cast<uint8_t>(length));
    out.insert(out.end(), data.begin() + pos, data.begin() + pos + length);
  }
  out.push_back(0);
}

}  // namespace

bool GifCodec::Encode(PictureFile& file) {
  // Screen and image sizes are 16-bit fields in the file.
  if (!HasPixels() || Width() > 65535 || Height() > 65535) {
    SetError("GIF: no image or too large");
    return false;
  }
  Picture quantised;
  const Picture* source = this;
  if (BitsPerPixel() == 24 || HasAlpha()) {
    Picture full(*this);
    // The conversion to 24 bits runs on full, not on this picture. Either failure is reported as
    // out of memory.
    if (!full.ConvertTo24Bits() || !Quantise(full, quantised)) {
      SetError("GIF: out of memory");
      return false;
    }
    source = &quantised;
  }
  int bits = source->BitsPerPixel();
  std::vector<uint8_t> out;
  out.insert(out.end(), {'G', 'I', 'F', '8', '9', 'a'});
  byte_order::AppendLe16(out, source->Width());
  byte_order::AppendLe16(out, source->Height());
  // The packed field sets the global table flag, all colour resolution bits and a size field of
  // bits - 1. The next two bytes are background index 0 and no aspect ratio.
  out.push_back(static_cast<uint8_t>(0xF0 | (bits - 1)));  // global table of 2^bits entries
  out.push_back(0);
  out.push_back(0);
  for (int i = 0; i < (1 << bits); ++i) {
    // Entries past the palette's end are written as black, so the table always has 2^bits entries.
    RgbQuad c = i < static_cast<int>(source->Palette().size()) ? source->Palette()[i] : RgbQuad{};
    out.insert(out.end(), {c.red, c.green, c.blue});
  }
  // The graphic control has block size 4, only the transparent flag, delay 0, the index and a
  // terminator.
  int key = source->TransparentIndex();
  if (key >= 0 && key < (1 << bits))
    out.insert(out.end(), {0x21, 0xF9, 4, 1, 0, 0, static_cast<uint8_t>(key), 0});
  // The image descriptor places the image at 0, 0 covering the whole screen, with no local table
  // and no interlace.
  out.push_back(0x2C);
  byte_order::AppendLe16(out, 0);
  byte_order::AppendLe16(out, 0);
  byte_order::AppendLe16(out, source->Width());
  byte_order::AppendLe16(out, source->Height());
  out.push_back(0);
  WriteImage(*source, out);
  out.push_back(0x3B);
  // A failed write or flush sets the error and returns false.
  if (!file.WriteAll(out.data(), out.size()) || !file.Flush()) {
    SetError("GIF: write failed");
    return false;
  }
  return true;
}
