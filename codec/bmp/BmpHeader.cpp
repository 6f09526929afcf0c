/*
 * Reads and checks BMP file and info headers into a BmpHeader, and writes them. ReadBmpHeader
 * accepts the 12-byte core header, whose fields are 16-bit, and the 40- to 124-byte info headers.
 * It then checks planes, depth, compression and size, and derives the row order, palette length,
 * channel masks and pixel offset. It leaves the stream after any masks read past the header, where
 * the colour table starts. WriteBmpHeader writes a 40-byte header, or a 108-byte one with bit
 * fields for 32-bit pixels with alpha, followed by the palette.
 */
#include "codec/bmp/BmpHeader.h"

#include <climits>
#include <vector>

#include "codec/ByteOrder.h"

namespace {

using byte_order::AppendLe16;
using byte_order::AppendLe32;
using byte_order::Le16;
using byte_order::Le32;

// A mask must be one run of set bits; false otherwise.
bool MakeMask(uint32_t mask, BmpMask& out) {
  // A zero mask is accepted with zero bits, meaning the channel is absent.
  out = BmpMask{mask, 0, 0};
  if (mask == 0) return true;
  while (!((mask >> out.shift) & 1)) ++out.shift;
  while (out.shift + out.bits < 32 && ((mask >> (out.shift + out.bits)) & 1)) ++out.bits;
  // For 0x03E0 the shift is 5 and the bits are 5, so the run 31 << 5 equals the mask; for 0xF00F
  // the run is 0xF, which differs, so the mask is refused.
  uint64_t run = ((uint64_t{1} << out.bits) - 1) << out.shift;
  return run == mask;
}

bool ValidDepthAndCompression(int bits, uint32_t compression) {
  switch (compression) {
    case kBmpRgb:
      return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case kBmpRle8:
      return bits == 8;
    case kBmpRle4:
      return bits == 4;
    case kBmpBitfields:
    case kBmpAlphaBitfields:
      return bits == 16 || bits == 32;
    default:
      return false;
  }
}

int DpiFromPixelsPerMetre(int32_t ppm) {
  // Zero, negative or implausibly large values give 96 dpi; 3780 pixels per metre gives 3780 ×
  // 0.0254 + 0.5, truncated to 96.
  if (ppm <= 0 || ppm > 4000000) return 96;
  return static_cast<int>(ppm * 0.0254 + 0.5);
}

// The channel masks: from the header (or the fields after it), or the defaults.
bool ReadMasks(PictureFile& file, uint32_t info_size, const uint8_t* info, BmpHeader& h) {
  uint32_t masks[4] = {0, 0, 0, 0};
  if (h.compression == kBmpBitfields || h.compression == kBmpAlphaBitfields) {
    int count = h.compression == kBmpAlphaBitfields ? 4 : 3;
    // Headers of 52 bytes or more carry the masks from offset 40; shorter ones have them in the
    // stream after the header.
    if (info_size >= 52) {
      for (int i = 0; i < count && 40u + i * 4u + 4u <= info_size; ++i) masks[i] = Le32(info + 40 + i * 4);
      // Headers of 56 bytes or more carry an alpha mask at offset 52 even when compression names
      // only three masks.
      if (info_size >= 56) masks[3] = Le32(info + 52);
    } else {
      uint8_t extra[16];
      if (!file.ReadExact(extra, count * 4)) return false;
      for (int i = 0; i < count; ++i) masks[i] = Le32(extra + i * 4);
    }
  } else if (h.bit_count == 16) {
    // Plain 16-bit pixels default to five bits per channel.
    masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
  } else if (h.bit_count == 32) {
    // The fourth byte of a plain 32-bit pixel is read as alpha, as other
    // readers do; an all-zero channel is taken as opaque by the decoder.
    masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF, masks[3] = 0xFF000000u;
  }
  if (h.bit_count == 16) {
    // A 16-bit pixel has no bits above 15, so mask bits there are dropped.
    for (uint32_t& m : masks) m &= 0xFFFF;
  }
  return MakeMask(masks[0], h.red) && MakeMask(masks[1], h.green) && MakeMask(masks[2], h.blue) &&
         MakeMask(masks[3], h.alpha);
}

}  // namespace

bool ReadBmpHeader(PictureFile& file, BmpHeader& h) {
  int64_t start = file.Tell();
  uint8_t fh[14];
  uint8_t info[124];
  // The 14-byte file header must start with "BM", followed by the four bytes giving the info
  // header's size.
  if (!file.ReadExact(fh, 14) || fh[0] != 'B' || fh[1] != 'M' || !file.ReadExact(info, 4)) return false;
  uint32_t info_size = Le32(info);
  if (info_size != 12 && info_size != 40 && info_size != 52 && info_size != 56 && info_size != 64 &&
      info_size != 108 && info_size != 124)
    return false;
  // The info buffer is 124 bytes, the largest accepted size.
  if (!file.ReadExact(info + 4, info_size - 4)) return false;
  int32_t height = 0;
  int planes = 0;
  if (info_size == 12) {
    h.core = true;
    h.width = Le16(info + 4);
    height = Le16(info + 6);
    planes = Le16(info + 8);
    h.bit_count = Le16(info + 10);
  } else {
    h.width = static_cast<int32_t>(Le32(info + 4));
    height = static_cast<int32_t>(Le32(info + 8));
    planes = Le16(info + 12);
    h.bit_count = Le16(info + 14);
    h.compression = Le32(info + 16);
    h.x_dpi = DpiFromPixelsPerMetre(static_cast<int32_t>(Le32(info + 24)));
    h.y_dpi = DpiFromPixelsPerMetre(static_cast<int32_t>(Le32(info + 28)));
    // Palette lengths are capped at 65536 before conversion to int.
    h.colours_used = static_cast<int>(Le32(info + 32) > 65536 ? 65536 : Le32(info + 32));
  }
  // INT32_MIN is refused because negating it for a top-down height would overflow.
  if (planes != 1 || !ValidDepthAndCompression(h.bit_count, h.compression) || h.width <= 0 || height == 0 ||
      height == INT32_MIN)
    return false;
  h.top_down = height < 0;
  h.height = height < 0 ? -height : height;
  if (h.bit_count <= 8) {
    int full = 1 << h.bit_count;
    // Zero or too many colours means a full palette: 256 for 8 bits.
    if (h.colours_used == 0 || h.colours_used > full) h.colours_used = full;
  } else {
    h.colours_used = 0;
  }
  if (!ReadMasks(file, info_size, info, h)) return false;
  int64_t table_end = file.Tell();
  int64_t offset = Le32(fh + 10);
  h.pixel_offset = offset;
  // Headers that give no pixel offset mean "right after the colour table".
  int64_t after_table = 14 + info_size + static_cast<int64_t>(h.colours_used) * (h.core ? 3 : 4);
  // An offset of zero means directly after the colour table, shifted by any mask bytes read past
  // the header: a 40-byte header with three bit-field masks and no palette gives 54 + 12 = 66.
  if (offset == 0) h.pixel_offset = after_table + (table_end - start - 14 - static_cast<int64_t>(info_size));
  // An offset inside the headers is refused.
  if (h.pixel_offset < 14 + static_cast<int64_t>(info_size)) return false;
  h.error = nullptr;
  return true;
}

bool WriteBmpHeader(PictureFile& file, const Picture& picture, bool with_alpha) {
  int bits = with_alpha ? 32 : picture.BitsPerPixel();
  uint32_t info_size = with_alpha ? 108 : 40;
  uint32_t colours = bits <= 8 ? (1u << bits) : 0;
  uint64_t row = ((static_cast<uint64_t>(picture.Width()) * bits + 31) / 32) * 4;
  uint64_t image = row * static_cast<uint64_t>(picture.Height());
  uint64_t offset = 14 + info_size + colours * 4;
  // The file size field is 32 bits, so larger files are not written.
  if (offset + image > UINT32_MAX) return false;
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  AppendLe32(out, static_cast<uint32_t>(offset + image));
  AppendLe32(out, 0);
  AppendLe32(out, static_cast<uint32_t>(offset));
  AppendLe32(out, info_size);
  AppendLe32(out, static_cast<uint32_t>(picture.Width()));
  // A positive height marks the rows as bottom-up, the order Encode writes.
  AppendLe32(out, static_cast<uint32_t>(picture.Height()));
  AppendLe16(out, 1);
  AppendLe16(out, static_cast<uint32_t>(bits));
  AppendLe32(out, with_alpha ? kBmpBitfields : kBmpRgb);
  AppendLe32(out, static_cast<uint32_t>(image));
  // Dots per inch become pixels per metre: 96 / 0.0254 + 0.5 gives 3780.
  AppendLe32(out, static_cast<uint32_t>(picture.XDpi() / 0.0254 + 0.5));
  AppendLe32(out, static_cast<uint32_t>(picture.YDpi() / 0.0254 + 0.5));
  AppendLe32(out, colours);
  // Zero important colours means all of them count.
  AppendLe32(out, 0);
  if (with_alpha) {
    for (uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}) AppendLe32(out, mask);
    AppendLe32(out, 0x73524742);                      // colour space "sRGB"
    for (int i = 0; i < 12; ++i) AppendLe32(out, 0);  // end points and gamma, unused with sRGB
  }
  for (uint32_t i = 0; i < colours; ++i) {
    // Palette slots the picture lacks are written as black.
    RgbQuad c = i < picture.Palette().size() ? picture.Palette()[i] : RgbQuad{};
    out.insert(out.end(), {c.blue, c.green, c.red, 0});
  }
  return file.WriteAll(out.data(), out.size());
}
