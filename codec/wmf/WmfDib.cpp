/*
 * Reads a device-independent bitmap held in a metafile record. Parse checks either a 12-byte core
 * header or an info header of 40 bytes or more, picks channel masks or a palette, and checks that
 * all rows fit. It then leaves bits_ pointing into the given bytes, and Pixel returns any pixel as
 * 0x00RRGGBB, counting y from the top. Parse keeps no copy, so its data must outlive the object.
 * ParseCopy first copies the bytes into copy_, which copies of the object share, and parses that
 * copy.
 */
#include "codec/wmf/WmfDib.h"

#include <bit>
#include <cstring>

#include "codec/ByteOrder.h"
#include "codec/ChannelBits.h"

namespace {

constexpr uint32_t kCoreHeader = 12;
constexpr uint32_t kInfoHeader = 40;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
// Each side may be at most 65536, which keeps width and height well inside int.
constexpr int kMaxSide = 1 << 16;

using byte_order::Le16;
using byte_order::Le32;

// The masked bits of a pixel widened to 0-255: one run of bits repeats its
// bits like every other decoder's 16-bit pixels; a mask with gaps is scaled.
uint32_t Channel(uint32_t value, uint32_t mask) {
  if (mask == 0) return 0;
  int shift = std::countr_zero(mask);
  uint32_t max = mask >> shift;
  // max & (max + 1) is zero only for a single run of ones. E.g. mask 0x7C00 gives shift 10 and max
  // 31, five bits widened by repetition, while mask 0x0500 gives max 5 (binary 101) and is scaled
  // as value * 255 / 5.
  if ((max & (max + 1)) == 0) return WidenChannel((value & mask) >> shift, std::popcount(max));
  return ((value & mask) >> shift) * 255 / max;
}

}  // namespace

bool WmfDib::ParseCopy(const uint8_t* data, size_t size, bool palette_indices) {
  // bits_ will point into these bytes, and the shared pointer keeps them alive for as long as any
  // copy of this object.
  copy_ = std::make_shared<std::vector<uint8_t>>(data, data + size);
  return Parse(copy_->data(), copy_->size(), palette_indices);
}

bool WmfDib::Parse(const uint8_t* data, size_t size, bool palette_indices) {
  if (size < 4) return false;
  uint32_t header = Le32(data);
  int64_t width = 0, height = 0;
  uint32_t compression = kBiRgb, used = 0;
  // A core header has 16-bit unsigned sizes, so it cannot mark a top-down bitmap; info headers of
  // any length from 40 up are read through their first 40 bytes.
  if (header == kCoreHeader) {
    if (size < kCoreHeader) return false;
    width = Le16(data + 4);
    height = Le16(data + 6);
    bit_count_ = Le16(data + 10);
  } else if (header >= kInfoHeader && header <= size) {
    width = static_cast<int32_t>(Le32(data + 4));
    height = static_cast<int32_t>(Le32(data + 8));
    if (Le16(data + 12) != 1) return false;
    bit_count_ = Le16(data + 14);
    compression = Le32(data + 16);
    used = Le32(data + 32);
  } else {
    return false;
  }
  // A negative info-header height means the top row is stored first; e.g. -20 sets top_down_ and a
  // height of 20.
  top_down_ = height < 0;
  if (height < 0) height = -height;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
  width_ = static_cast<int>(width);
  height_ = static_cast<int>(height);
  if (bit_count_ != 1 && bit_count_ != 4 && bit_count_ != 8 && bit_count_ != 16 && bit_count_ != 24 &&
      bit_count_ != 32) {
    return false;
  }
  size_t offset = header;
  // With a 40-byte header the three masks follow it and move the data start 12 bytes on; longer
  // headers carry the masks inside themselves at byte 40.
  if (compression == kBiBitfields && (bit_count_ == 16 || bit_count_ == 32)) {
    if (header == kInfoHeader) {
      if (size < offset + 12) return false;
      for (int i = 0; i < 3; ++i) masks_[i] = Le32(data + offset + 4 * i);
      offset += 12;
    } else {
      if (header < kInfoHeader + 12) return false;
      for (int i = 0; i < 3; ++i) masks_[i] = Le32(data + 40 + 4 * i);
    }
  } else if (compression != kBiRgb) {
    return false;  // run-length and embedded JPEG/PNG bitmaps are not played
  } else if (bit_count_ == 16) {
    // Without bit fields, 16 bits mean 5-5-5 and 32 bits mean 8-8-8 in the low three bytes.
    masks_[0] = 0x7C00, masks_[1] = 0x03E0, masks_[2] = 0x001F;
  } else if (bit_count_ == 32) {
    masks_[0] = 0xFF0000, masks_[1] = 0xFF00, masks_[2] = 0xFF;
  }

  colours_.clear();
  if (bit_count_ <= 8) {
    // A used count of 0, or above 2^bits, means the full table; e.g. 8 bits with used 0 reads 256
    // entries.
    size_t count = (used == 0 || used > (1u << bit_count_)) ? (1u << bit_count_) : used;
    // Palette indices are 16-bit words whose low byte is taken as a grey level; otherwise entries
    // are 3 bytes (core) or 4 bytes (info), stored blue, green, red.
    size_t entry = palette_indices ? 2 : (header == kCoreHeader ? 3 : 4);
    if (size < offset + count * entry) return false;
    const uint8_t* p = data + offset;
    for (size_t i = 0; i < count; ++i, p += entry) {
      if (palette_indices) {
        uint32_t level = Le16(p) & 0xFF;
        colours_.push_back(level << 16 | level << 8 | level);
      } else {
        colours_.push_back(static_cast<uint32_t>(p[2]) << 16 | p[1] << 8 | p[0]);
      }
    }
    // Padding to the full 2^bits with black keeps any index in the pixel data in range; e.g. 4
    // bits with used 3 adds 13 black entries.
    colours_.resize(size_t{1} << bit_count_, 0);
    offset += count * entry;
  }
  // Rows are padded to 4 bytes: width 3 at 24 bits is 72 bits, (72 + 31) / 32 = 3 words, so 12
  // bytes.
  stride_ = ((static_cast<size_t>(width_) * bit_count_ + 31) / 32) * 4;
  // Dividing the remaining size by the stride, rather than multiplying stride by height, keeps
  // this check from overflowing.
  if (size < offset || (size - offset) / stride_ < static_cast<size_t>(height_)) return false;
  bits_ = data + offset;
  return true;
}

uint32_t WmfDib::Pixel(int x, int y) const {
  // x and y must lie inside the bitmap; y counts from the top, so a bottom-up bitmap reads stored
  // row height - 1 - y.
  const uint8_t* row = bits_ + stride_ * static_cast<size_t>(top_down_ ? y : height_ - 1 - y);
  switch (bit_count_) {
    case 1:
      // 1-bit pixels start at the high bit of each byte, and 4-bit pixels at the high nibble.
      return colours_[(row[x >> 3] >> (7 - (x & 7))) & 1];
    case 4:
      return colours_[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
    case 8:
      return colours_[row[x]];
    case 24:
      return static_cast<uint32_t>(row[x * 3 + 2]) << 16 | row[x * 3 + 1] << 8 | row[x * 3];
    default: {
      uint32_t v = bit_count_ == 16 ? Le16(row + x * 2) : Le32(row + x * 4);
      return Channel(v, masks_[0]) << 16 | Channel(v, masks_[1]) << 8 | Channel(v, masks_[2]);
    }
  }
}
