// PsdCodec::Encode: writes grey, indexed and RGB(A) Photoshop files, with a
// transparency layer when the picture has alpha.
#include <vector>

#include "codec/ByteOrder.h"
#include "codec/psd/PsdCodec.h"
#include "codec/psd/PsdHeader.h"
#include "codec/psd/PsdPixels.h"

namespace {

// PackBits: runs of two or more equal bytes, literal stretches otherwise, at
// most 128 bytes a packet.
void PackBits(const uint8_t* bytes, size_t size, std::vector<uint8_t>& out) {
  size_t i = 0;
  while (i < size) {
    size_t run = 1;
    while (i + run < size && run < 128 && bytes[i + run] == bytes[i]) ++run;
    if (run >= 2) {
      out.push_back(static_cast<uint8_t>(257 - run));
      out.push_back(bytes[i]);
      i += run;
      continue;
    }
    size_t j = i;
    while (j < size && j - i < 128 && !(j + 1 < size && bytes[j] == bytes[j + 1])) ++j;
    out.push_back(static_cast<uint8_t>(j - i - 1));
    out.insert(out.end(), bytes + i, bytes + j);
    i = j;
  }
}

// Writes the layer and mask section for a picture with transparency: one
// layer holding the picture with its alpha (raw channels), and a negative
// layer count, which tells readers that the composite's fourth channel is alpha.
void WriteTransparencyLayer(const std::vector<std::vector<uint8_t>>& rgba, int width, int height,
                            std::vector<uint8_t>& out) {
  uint32_t channel_bytes = static_cast<uint32_t>(2 + rgba[0].size());
  std::vector<uint8_t> info;
  byte_order::AppendBe16(info, 0xFFFF);                                         // a layer count of -1
  for (int v : {0, 0}) byte_order::AppendBe32(info, static_cast<uint32_t>(v));  // top, left
  byte_order::AppendBe32(info, static_cast<uint32_t>(height));
  byte_order::AppendBe32(info, static_cast<uint32_t>(width));
  byte_order::AppendBe16(info, 4);
  for (int id : {0, 1, 2, -1}) {
    byte_order::AppendBe16(info, static_cast<uint32_t>(id));
    byte_order::AppendBe32(info, channel_bytes);
  }
  info.insert(info.end(), {'8', 'B', 'I', 'M', 'n', 'o', 'r', 'm', 255, 0, 0, 0});
  byte_order::AppendBe32(info, 12);  // extra data: no mask, no blending ranges, an empty name
  byte_order::AppendBe32(info, 0);
  byte_order::AppendBe32(info, 0);
  byte_order::AppendBe32(info, 0);
  for (int c : {0, 1, 2, 3}) {
    byte_order::AppendBe16(info, kPsdRaw);
    info.insert(info.end(), rgba[c].begin(), rgba[c].end());
  }
  if (info.size() & 1) info.push_back(0);
  byte_order::AppendBe32(out, static_cast<uint32_t>(4 + info.size() + 4));
  byte_order::AppendBe32(out, static_cast<uint32_t>(info.size()));
  out.insert(out.end(), info.begin(), info.end());
  byte_order::AppendBe32(out, 0);  // no global layer mask
}

// The channel planes of a picture: red, green, blue and alpha, or the one plane
// of grey levels or palette indices.
std::vector<std::vector<uint8_t>> ChannelPlanes(const Picture& picture, int mode, int channels) {
  size_t w = static_cast<size_t>(picture.Width());
  std::vector<std::vector<uint8_t>> planes(channels, std::vector<uint8_t>(w * picture.Height()));
  for (int y = 0; y < picture.Height(); ++y) {
    const uint8_t* row = picture.Row(y);
    for (int x = 0; x < picture.Width(); ++x) {
      size_t i = y * w + x;
      if (mode != kPsdRgb) {
        int bpp = picture.BitsPerPixel();
        planes[0][i] = bpp == 8   ? row[x]
                       : bpp == 4 ? (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15
                                  : (row[x >> 3] >> (7 - (x & 7))) & 1;
        continue;
      }
      uint8_t rgba[4];
      picture.PixelRgba(x, y, rgba);
      for (int c = 0; c < channels; ++c) planes[c][i] = rgba[c];
    }
  }
  return planes;
}

}  // namespace

bool PsdCodec::Encode(PictureFile& file) {
  if (!HasPixels()) {
    SetError("PSD: no image");
    return false;
  }
  if (Width() > kPsdMaxSide || Height() > kPsdMaxSide) {
    SetError("PSD: image too large");
    return false;
  }
  bool alpha = HasAlpha() || (TransparentIndex() >= 0 && BitsPerPixel() <= 8);
  int mode = alpha || BitsPerPixel() == 24 ? kPsdRgb : HasGreyRampPalette() ? kPsdGreyscale : kPsdIndexed;
  int channels = PsdColourChannels(mode) + (alpha ? 1 : 0);

  std::vector<uint8_t> out = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0};
  byte_order::AppendBe16(out, channels);
  byte_order::AppendBe32(out, static_cast<uint32_t>(Height()));
  byte_order::AppendBe32(out, static_cast<uint32_t>(Width()));
  byte_order::AppendBe16(out, 8);
  byte_order::AppendBe16(out, mode);
  if (mode == kPsdIndexed) {
    byte_order::AppendBe32(out, 768);
    std::vector<RgbQuad> palette = Palette();
    palette.resize(256);
    for (const RgbQuad& q : palette) out.push_back(q.red);
    for (const RgbQuad& q : palette) out.push_back(q.green);
    for (const RgbQuad& q : palette) out.push_back(q.blue);
  } else {
    byte_order::AppendBe32(out, 0);
  }
  byte_order::AppendBe32(out, 0);  // no image resources
  std::vector<std::vector<uint8_t>> planes = ChannelPlanes(*this, mode, channels);
  if (alpha) {
    WriteTransparencyLayer(planes, Width(), Height(), out);
    // The composite shows the picture over white, as Photoshop stores it.
    for (size_t i = 0; i < planes[0].size(); ++i) {
      for (int c = 0; c < 3; ++c) planes[c][i] = PsdMatte(planes[c][i], planes[3][i]);
    }
  } else {
    byte_order::AppendBe32(out, 0);  // no layers: the composite image is the picture
  }
  byte_order::AppendBe16(out, pack_bits_ ? kPsdPackBits : kPsdRaw);
  if (pack_bits_) {
    std::vector<uint8_t> counts, packed;
    for (const auto& plane : planes) {
      for (size_t offset = 0; offset < plane.size(); offset += Width()) {
        size_t before = packed.size();
        PackBits(plane.data() + offset, Width(), packed);
        byte_order::AppendBe16(counts, static_cast<uint32_t>(packed.size() - before));
      }
    }
    out.insert(out.end(), counts.begin(), counts.end());
    out.insert(out.end(), packed.begin(), packed.end());
  } else {
    for (const auto& plane : planes) out.insert(out.end(), plane.begin(), plane.end());
  }
  if (!file.WriteAll(out.data(), out.size())) {
    SetError("PSD: write failed");
    return false;
  }
  return true;
}
