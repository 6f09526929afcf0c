// PcxCodec::Encode: writes version-5 run-length encoded PCX files.
#include <algorithm>
#include <vector>

#include "codec/ByteOrder.h"
#include "codec/pcx/PcxCodec.h"
#include "codec/pcx/PcxHeader.h"

namespace {

// Run-length encodes one plane line: runs of up to 63 equal bytes, and bytes
// that look like a run count written as runs of one.
void EncodeLine(const uint8_t* bytes, size_t size, std::vector<uint8_t>& out) {
  size_t i = 0;
  while (i < size) {
    // Runs end at 63, the largest count the six low bits of a count byte can hold, so 150 equal
    // bytes become runs of 63, 63 and 24.
    size_t run = 1;
    while (i + run < size && run < 63 && bytes[i + run] == bytes[i]) ++run;
    // A lone byte with both top bits set would be read back as a count, so it is written as a run
    // of one: 0xC5 becomes 0xC1 0xC5.
    if (run > 1 || (bytes[i] & 0xC0) == 0xC0) out.push_back(static_cast<uint8_t>(0xC0 | run));
    out.push_back(bytes[i]);
    i += run;
  }
}

}  // namespace

bool PcxCodec::Encode(PictureFile& file) {
  if (!HasPixels()) {
    SetError("PCX: no image");
    return false;
  }
  if (Width() > 0xFFFF || Height() > 0xFFFF) {
    SetError("PCX: image too large");
    return false;
  }
  bool alpha = HasAlpha() || (TransparentIndex() >= 0 && BitsPerPixel() <= 8);
  // Alpha or a keyed palette gives four 8-bit planes (RGBA), 24-bit gives three, 1-bit stays one
  // plane of bits, and other depths become one plane of 8-bit indices.
  int bits = alpha || BitsPerPixel() == 24 ? 8 : BitsPerPixel() == 1 ? 1 : 8;
  int planes = alpha ? 4 : BitsPerPixel() == 24 ? 3 : 1;
  // Example: width 11 at 1 bit gives (11 + 7) / 8 = 2 bytes, and width 3 at 8 bits gives 3, padded
  // to 4.
  int bytes_per_line = (Width() * bits + 7) / 8;
  bytes_per_line += bytes_per_line & 1;  // lines have an even length

  uint8_t header[kPcxHeaderSize] = {};
  header[0] = kPcxManufacturer;
  header[1] = 5;
  header[2] = 1;
  header[3] = static_cast<uint8_t>(bits);
  byte_order::PutLe16(header + 8, Width() - 1);
  byte_order::PutLe16(header + 10, Height() - 1);
  byte_order::PutLe16(header + 12, std::clamp(XDpi(), 1, 0xFFFF));
  byte_order::PutLe16(header + 14, std::clamp(YDpi(), 1, 0xFFFF));
  if (bits == 1) {
    for (int i = 0; i < 2; ++i) {
      const RgbQuad& q = Palette()[i];
      header[16 + i * 3] = q.red;
      header[17 + i * 3] = q.green;
      header[18 + i * 3] = q.blue;
    }
  }
  header[65] = static_cast<uint8_t>(planes);
  byte_order::PutLe16(header + 66, bytes_per_line);
  byte_order::PutLe16(header + 68, HasGreyRampPalette() ? 2 : 1);
  std::vector<uint8_t> out(header, header + kPcxHeaderSize);

  std::vector<uint8_t> line(static_cast<size_t>(bytes_per_line) * planes);
  for (int y = 0; y < Height(); ++y) {
    // Cleared for each row so the padding past the last pixel is written as zeros.
    std::fill(line.begin(), line.end(), 0);
    const uint8_t* row = Row(y);
    for (int x = 0; x < Width(); ++x) {
      if (bits == 1) {
        line[x >> 3] = row[x >> 3];
        continue;
      }
      if (planes == 1) {
        line[x] = BitsPerPixel() == 8 ? row[x] : (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15;
        continue;
      }
      uint8_t rgba[4];
      PixelRgba(x, y, rgba);
      for (int p = 0; p < planes; ++p) line[p * bytes_per_line + x] = rgba[p];
    }
    // Each plane line is encoded on its own, so no run crosses into the next plane.
    for (int p = 0; p < planes; ++p) EncodeLine(line.data() + p * bytes_per_line, bytes_per_line, out);
  }
  if (bits == 8 && planes == 1) {
    out.push_back(kPcxPaletteMarker);
    for (int i = 0; i < 256; ++i) {
      // Entries past the end of the picture's palette are written black.
      RgbQuad q = i < static_cast<int>(Palette().size()) ? Palette()[i] : RgbQuad{};
      out.insert(out.end(), {q.red, q.green, q.blue});
    }
  }
  if (!file.WriteAll(out.data(), out.size())) {
    SetError("PCX: write failed");
    return false;
  }
  return true;
}
