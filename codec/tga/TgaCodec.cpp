/*
 * Decodes a TGA stream into the picture. The header is read and checked first. The ID field,
 * colour map and pixel data are then read into one buffer with a bounded size. The map is decoded
 * and the pixels are unpacked into fixed-size records. A layout is chosen from those records, and
 * the rows are stored with it.
 */
#include "codec/tga/TgaCodec.h"

#include <vector>

#include "codec/tga/TgaHeader.h"
#include "codec/tga/TgaPixels.h"

bool TgaCodec::Decode(PictureFile& file) {
  TgaHeader h;
  const char* error = nullptr;
  if (!ReadTgaHeader(file, h, error)) {
    SetError(error);
    return false;
  }
  // For 100 × 50 pixels at 24 bits, count is 5000 and raw_bytes is 15000; RLE raises the bound to
  // 20000, plus the ID and map bytes.
  size_t count = static_cast<size_t>(h.width) * static_cast<size_t>(h.height);
  size_t pixel_bytes = static_cast<size_t>(h.PixelBytes());
  size_t raw_bytes = count * pixel_bytes;
  // An RLE stream needs at most one packet byte per pixel on top of the pixels.
  size_t most = h.id_length + h.MapBytes() + (h.IsRle() ? raw_bytes + count : raw_bytes);
  int64_t remaining = file.Remaining();
  // A known remaining size that is shorter than an uncompressed image fails early; RLE sizes vary,
  // so RLE streams are checked only while unpacking.
  if (remaining > 0 && !h.IsRle() && static_cast<uint64_t>(remaining) < most) {
    SetError("TGA: file truncated");
    return false;
  }
  std::vector<uint8_t> data = ReadUpTo(file, most);
  if (data.size() < h.id_length + h.MapBytes()) {
    SetError("TGA: file truncated");
    return false;
  }
  bool map_alpha = false;
  std::vector<TgaColour> map;
  if (h.BaseType() == kTgaMapped) map = DecodeTgaColourMap(h, data.data() + h.id_length, map_alpha);
  data.erase(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(h.id_length + h.MapBytes()));

  std::vector<uint8_t> pixels;
  if (!UnpackTgaPixels(data, h.IsRle(), pixel_bytes, count, pixels)) {
    SetError("TGA: pixel data truncated");
    return false;
  }
  data = {};
  TgaLayout layout = ChooseTgaLayout(h, pixels, map_alpha);
  if (!Create(h.width, h.height, layout.paletted ? 8 : 24)) return false;
  if (layout.alpha) CreateAlpha();
  if (h.BaseType() == kTgaMapped && layout.paletted) {
    for (int i = 0; i < 256; ++i) Palette()[i] = RgbQuad{map[i][0], map[i][1], map[i][2], 0};
  }
  StoreTgaRows(h, layout, pixels, map, *this);
  SetType(kImageTga);
  return true;
}
