// TgaCodec::Encode: writes pictures as TGA (run-length encoded unless asked
// otherwise), with the version 2 footer.
#include <cstring>
#include <vector>

#include "codec/ByteOrder.h"
#include "codec/tga/TgaCodec.h"
#include "codec/tga/TgaHeader.h"

namespace {

constexpr char kFooterSignature[] = "TRUEVISION-XFILE.";

}  // namespace

namespace {

// Writes a row of pixels of pixel_bytes each as run-length packets (runs of
// equal pixels, literal stretches otherwise), never crossing the row's end.
void EncodeRleRow(const uint8_t* row, int width, size_t pixel_bytes, std::vector<uint8_t>& out) {
  auto same = [&](int a, int b) {
    return std::memcmp(row + a * pixel_bytes, row + b * pixel_bytes, pixel_bytes) == 0;
  };
  int x = 0;
  while (x < width) {
    int run = 1;
    while (x + run < width && run < 128 && same(x, x + run)) ++run;
    if (run > 1) {
      out.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
      out.insert(out.end(), row + x * pixel_bytes, row + (x + 1) * pixel_bytes);
      x += run;
      continue;
    }
    int literal = 1;
    while (x + literal < width && literal < 128 &&
           !(x + literal + 1 < width && same(x + literal, x + literal + 1))) {
      ++literal;
    }
    out.push_back(static_cast<uint8_t>(literal - 1));
    out.insert(out.end(), row + x * pixel_bytes, row + (x + literal) * pixel_bytes);
    x += literal;
  }
}

}  // namespace

bool TgaCodec::Encode(PictureFile& file) {
  if (!HasPixels()) {
    SetError("TGA: no image");
    return false;
  }
  if (Width() > 0xFFFF || Height() > 0xFFFF) {
    SetError("TGA: image too large");
    return false;
  }
  // Palette pictures keep their palette unless some colour is transparent;
  // those become 32-bit so the transparency survives.
  bool keyed = TransparentIndex() >= 0 && BitsPerPixel() <= 8;
  bool alpha = HasAlpha() || keyed;
  bool paletted = BitsPerPixel() <= 8 && !alpha;
  bool grey = paletted && HasGreyRampPalette();
  size_t pixel_bytes = paletted ? 1 : (alpha ? 4 : 3);

  uint8_t header[kTgaHeaderSize] = {};
  header[1] = (paletted && !grey) ? 1 : 0;
  header[2] = static_cast<uint8_t>((grey       ? kTgaGrey
                                    : paletted ? kTgaMapped
                                               : kTgaTrueColour) +
                                   (run_length_ ? 8 : 0));
  if (header[1]) {
    byte_order::PutLe16(header + 5, 256);
    header[7] = 24;
  }
  byte_order::PutLe16(header + 12, Width());
  byte_order::PutLe16(header + 14, Height());
  header[16] = static_cast<uint8_t>(pixel_bytes * 8);
  header[17] = alpha ? 8 : 0;  // bottom-up rows, left to right
  std::vector<uint8_t> out(header, header + kTgaHeaderSize);
  if (header[1]) {
    std::vector<RgbQuad> palette = Palette();
    palette.resize(256);
    for (const RgbQuad& q : palette) out.insert(out.end(), {q.blue, q.green, q.red});
  }

  std::vector<uint8_t> row(static_cast<size_t>(Width()) * pixel_bytes);
  for (int y = Height() - 1; y >= 0; --y) {
    for (int x = 0; x < Width(); ++x) {
      uint8_t rgba[4];
      PixelRgba(x, y, rgba);
      uint8_t* p = row.data() + x * pixel_bytes;
      if (paletted) {
        p[0] = BitsPerPixel() == 8   ? Row(y)[x]
               : BitsPerPixel() == 4 ? (Row(y)[x >> 1] >> ((x & 1) ? 0 : 4)) & 15
                                     : (Row(y)[x >> 3] >> (7 - (x & 7))) & 1;
        continue;
      }
      p[0] = rgba[2];
      p[1] = rgba[1];
      p[2] = rgba[0];
      if (alpha) p[3] = rgba[3];
    }
    if (run_length_) {
      EncodeRleRow(row.data(), Width(), pixel_bytes, out);
    } else {
      out.insert(out.end(), row.begin(), row.end());
    }
  }
  // The version 2 footer (no extension or developer areas) tells readers the
  // file is TGA.
  out.insert(out.end(), 8, 0);
  out.insert(out.end(), kFooterSignature, kFooterSignature + sizeof kFooterSignature);
  if (!file.WriteAll(out.data(), out.size())) {
    SetError("TGA: write failed");
    return false;
  }
  return true;
}
