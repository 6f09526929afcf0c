#include "codec/pcx/PcxPixels.h"

#include <algorithm>
#include <cstring>

namespace {

// The colours of an EGA adapter, used when a version-3 file leaves its
// palette out.
constexpr uint8_t kEgaPalette[16][3] = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                                        {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                                        {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                                        {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};

// Palette entries 0..count-1 from the header (or the EGA colours for a file
// that says it carries no palette).
void SetHeaderPalette(Picture& picture, const PcxHeader& h, int count) {
  for (int i = 0; i < count; ++i) {
    const uint8_t* rgb = h.version == 3 ? kEgaPalette[i] : h.palette + i * 3;
    picture.Palette()[i] = RgbQuad{rgb[2], rgb[1], rgb[0], 0};
  }
}

}  // namespace

bool UnpackPcxLines(const std::vector<uint8_t>& data, const PcxHeader& h, std::vector<uint8_t>& out) {
  size_t total = static_cast<size_t>(h.planes) * h.bytes_per_line * h.height;
  if (h.encoding == 0) {
    if (data.size() < total) return false;
    out.assign(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(total));
    return true;
  }
  // A run of two bytes gives at most 63: data too short for the picture is
  // refused before the lines are allocated.
  if (data.size() < total / 32) return false;
  out.assign(total, 0);
  size_t in = 0, done = 0;
  while (done < total) {
    if (in >= data.size()) return false;
    uint8_t b = data[in++];
    size_t count = 1;
    if ((b & 0xC0) == 0xC0) {
      count = b & 0x3F;
      if (in >= data.size()) return false;
      b = data[in++];
    }
    count = std::min(count, total - done);
    std::memset(out.data() + done, b, count);
    done += count;
  }
  return true;
}

void SetPcxPalette(const PcxHeader& h, const std::vector<uint8_t>& data, Picture& picture) {
  int out_bits = h.OutputBits();
  if (out_bits == 8) {
    // The 256-colour palette follows the image data, after its marker.
    if (h.planes == 1 && data.size() >= kPcxTrailerSize &&
        data[data.size() - kPcxTrailerSize] == kPcxPaletteMarker) {
      const uint8_t* rgb = data.data() + data.size() - 768;
      for (int i = 0; i < 256; ++i)
        picture.Palette()[i] = RgbQuad{rgb[i * 3 + 2], rgb[i * 3 + 1], rgb[i * 3], 0};
    }
  } else if (out_bits == 1) {
    // Monochrome files use the header's first two entries when they differ,
    // black and white otherwise.
    if (std::memcmp(h.palette, h.palette + 3, 3) != 0) SetHeaderPalette(picture, h, 2);
  } else if (out_bits == 4) {
    picture.Palette().assign(16, RgbQuad{});
    SetHeaderPalette(picture, h, 16);
  }
}

void StorePcxRows(const PcxHeader& h, const std::vector<uint8_t>& lines, Picture& picture) {
  int out_bits = h.OutputBits();
  for (int y = 0; y < h.height; ++y) {
    const uint8_t* src = lines.data() + static_cast<size_t>(y) * h.LineBytes();
    uint8_t* row = picture.Row(y);
    if (out_bits == 24) {
      uint8_t* alpha = picture.HasAlpha() ? picture.AlphaRow(y) : nullptr;
      for (int x = 0; x < h.width; ++x) {
        row[x * 3 + 2] = src[x];
        row[x * 3 + 1] = src[h.bytes_per_line + x];
        row[x * 3] = src[2 * h.bytes_per_line + x];
        if (alpha) alpha[x] = src[3 * h.bytes_per_line + x];
      }
    } else if (out_bits == 8 || out_bits == 1 || h.bits == 4) {
      std::memcpy(row, src, std::min(picture.Stride(), static_cast<size_t>((h.width * out_bits + 7) / 8)));
    } else {
      // Planar bits (EGA) or two bits a pixel (CGA) become 4-bit indices.
      for (int x = 0; x < h.width; ++x) {
        int index = 0;
        if (h.bits == 2) {
          index = (src[x >> 2] >> (6 - 2 * (x & 3))) & 3;
        } else {
          for (int p = 0; p < h.planes; ++p)
            index |= ((src[p * h.bytes_per_line + (x >> 3)] >> (7 - (x & 7))) & 1) << p;
        }
        row[x >> 1] = static_cast<uint8_t>((x & 1) ? (row[x >> 1] | index) : (index << 4));
      }
    }
  }
}
