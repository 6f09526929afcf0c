#include "codec/psd/PsdPixels.h"

#include <algorithm>
#include <cstring>

#include "codec/ByteOrder.h"

using byte_order::Be16;

namespace {

// The composite image of a file with transparency is matted against white;
// this takes the white back out of one colour sample. The arithmetic runs at
// 16 bits a sample so that the result agrees with other readers to the level.
uint8_t Unmatte(uint8_t sample, uint8_t alpha) {
  if (alpha == 0 || alpha == 255) return sample;
  double coverage = alpha / 255.0;
  double value = (sample * 257.0 - (1.0 - coverage) * 65535.0) / coverage;
  unsigned wide = static_cast<unsigned>(std::clamp(value, 0.0, 65535.0) + 0.5);
  return static_cast<uint8_t>(((wide + 128) - ((wide + 128) >> 8)) >> 8);
}

}  // namespace

uint8_t PsdMatte(uint8_t sample, uint8_t alpha) {
  return static_cast<uint8_t>((sample * alpha + 255 * (255 - alpha) + 127) / 255);
}

namespace {

// Unpacks one PackBits row of row_bytes bytes; runs past the row's end are
// clipped, a row whose data ends early is refused.
bool UnpackBitsRow(const uint8_t* src, size_t size, uint8_t* row, size_t row_bytes) {
  size_t in = 0, out = 0;
  while (out < row_bytes) {
    if (in >= size) return false;
    int n = static_cast<int8_t>(src[in++]);
    if (n == -128) continue;
    if (n >= 0) {
      size_t count = static_cast<size_t>(n) + 1;
      if (size - in < std::min(count, row_bytes - out)) return false;
      size_t take = std::min(count, row_bytes - out);
      std::memcpy(row + out, src + in, take);
      in += std::min(count, size - in);
      out += take;
    } else {
      if (in >= size) return false;
      size_t take = std::min(static_cast<size_t>(1 - n), row_bytes - out);
      std::memset(row + out, src[in++], take);
      out += take;
    }
  }
  return true;
}

// One sample as 8 bits; 16-bit samples are rounded to the nearest level.
uint8_t Sample(const std::vector<uint8_t>& plane, size_t index, int depth) {
  if (depth == 8) return plane[index];
  unsigned v = (plane[index * 2] << 8) | plane[index * 2 + 1];
  return static_cast<uint8_t>((v + 128) / 257);
}

}  // namespace

// Reads the first `wanted` channel planes of the composite image, each
// height × RowBytes bytes.
const char* ReadPsdPlanes(PictureFile& file, const PsdHeader& h, int wanted,
                          std::vector<std::vector<uint8_t>>& planes) {
  uint8_t raw[2];
  if (!file.ReadExact(raw, 2)) return "PSD: image data missing";
  int compression = Be16(raw);
  size_t row_bytes = h.RowBytes();
  size_t plane_bytes = row_bytes * static_cast<size_t>(h.height);
  int64_t remaining = file.Remaining();
  if (compression == kPsdRaw) {
    if (remaining > 0 && static_cast<uint64_t>(remaining) < plane_bytes * wanted)
      return "PSD: image data truncated";
    planes.assign(wanted, std::vector<uint8_t>(plane_bytes));
    for (auto& plane : planes) {
      if (!file.ReadExact(plane.data(), plane_bytes)) return "PSD: image data truncated";
    }
    return nullptr;
  }
  if (compression != kPsdPackBits) return "PSD: compression not supported";
  size_t rows = static_cast<size_t>(h.channels) * h.height;
  if (remaining > 0 && static_cast<uint64_t>(remaining) < rows * 2) return "PSD: image data truncated";
  std::vector<uint8_t> counts(rows * 2);
  if (!file.ReadExact(counts.data(), counts.size())) return "PSD: image data truncated";
  // PackBits expands at most 64-fold, so the packed sizes bound what the
  // planes may take before anything large is allocated.
  uint64_t packed_total = 0;
  for (size_t r = 0; r < static_cast<size_t>(wanted) * h.height; ++r)
    packed_total += Be16(counts.data() + r * 2);
  remaining = file.Remaining();
  if (remaining > 0 && static_cast<uint64_t>(remaining) < packed_total) return "PSD: image data truncated";
  planes.assign(wanted, std::vector<uint8_t>(plane_bytes));
  std::vector<uint8_t> packed;
  for (int c = 0; c < wanted; ++c) {
    for (int y = 0; y < h.height; ++y) {
      size_t size = Be16(counts.data() + (static_cast<size_t>(c) * h.height + y) * 2);
      packed.resize(size);
      if (size > 0 && !file.ReadExact(packed.data(), size)) return "PSD: image data truncated";
      if (!UnpackBitsRow(packed.data(), size, planes[c].data() + y * row_bytes, row_bytes)) {
        return "PSD: bad PackBits row";
      }
    }
  }
  return nullptr;
}

namespace {

// The colour of sample i as red, green, blue (before any matte is removed).
void ColourAt(const PsdHeader& h, const std::vector<std::vector<uint8_t>>& planes, size_t i, uint8_t rgb[3]) {
  if (h.mode == kPsdRgb) {
    for (int c = 0; c < 3; ++c) rgb[c] = Sample(planes[c], i, h.depth);
  } else if (h.mode == kPsdCmyk) {
    // Ink values are stored inverted (255 = no ink).
    unsigned k = Sample(planes[3], i, h.depth);
    for (int c = 0; c < 3; ++c) rgb[c] = static_cast<uint8_t>(Sample(planes[c], i, h.depth) * k / 255);
  } else if (h.mode == kPsdIndexed) {
    uint8_t index = planes[0][i];
    for (int c = 0; c < 3; ++c) rgb[c] = h.palette[256 * c + index];
  } else {
    rgb[0] = rgb[1] = rgb[2] = Sample(planes[0], i, h.depth);
  }
}

// 24-bit rows, with the alpha plane and the white matte taken out when given.
void StoreColourRows(const PsdHeader& h, const std::vector<std::vector<uint8_t>>& planes, bool with_alpha,
                     Picture& picture) {
  int colours = PsdColourChannels(h.mode);
  if (with_alpha) picture.CreateAlpha();
  for (int y = 0; y < h.height; ++y) {
    uint8_t* row = picture.Row(y);
    for (int x = 0; x < h.width; ++x) {
      size_t i = static_cast<size_t>(y) * h.width + x;
      uint8_t rgb[3];
      ColourAt(h, planes, i, rgb);
      if (with_alpha) {
        uint8_t a = Sample(planes[colours], i, h.depth);
        picture.AlphaRow(y)[x] = a;
        for (uint8_t& v : rgb) v = Unmatte(v, a);
      }
      row[x * 3] = rgb[2], row[x * 3 + 1] = rgb[1], row[x * 3 + 2] = rgb[0];
    }
  }
}

}  // namespace

bool StorePsdPlanes(const PsdHeader& h, const std::vector<std::vector<uint8_t>>& planes, bool with_alpha,
                    Picture& picture) {
  bool single = (h.mode == kPsdGreyscale || h.mode == kPsdDuotone || h.mode == kPsdIndexed) && !with_alpha;
  int bits = h.mode == kPsdBitmap ? 1 : single ? 8 : 24;
  if (!picture.Create(h.width, h.height, bits)) return false;
  if (h.mode == kPsdBitmap) {
    // Set bits are black.
    picture.Palette()[0] = RgbQuad{255, 255, 255, 0};
    picture.Palette()[1] = RgbQuad{0, 0, 0, 0};
    for (int y = 0; y < h.height; ++y)
      std::memcpy(picture.Row(y), planes[0].data() + y * h.RowBytes(), h.RowBytes());
  } else if (single) {
    if (h.mode == kPsdIndexed) {
      for (int i = 0; i < 256; ++i)
        picture.Palette()[i] = RgbQuad{h.palette[512 + i], h.palette[256 + i], h.palette[i], 0};
    }
    for (int y = 0; y < h.height; ++y) {
      for (int x = 0; x < h.width; ++x)
        picture.Row(y)[x] = Sample(planes[0], static_cast<size_t>(y) * h.width + x, h.depth);
    }
  } else {
    StoreColourRows(h, planes, with_alpha, picture);
  }
  return true;
}
