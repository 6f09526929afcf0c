/*
 * Turns TGA colour-map and pixel bytes into picture rows. Colours are decoded from 15-, 16-, 24-
 * or 32-bit entries. The pixel stream is unpacked from RLE packets into fixed-size records. A
 * layout is then chosen: 8-bit indices or 24-bit colour, with or without alpha. Finally the rows
 * are stored following the descriptor's direction bits, each function taking the already checked
 * header.
 */
#include "codec/tga/TgaPixels.h"

#include <algorithm>
#include <cstring>

#include "codec/ByteOrder.h"
#include "codec/ChannelBits.h"

TgaColour DecodeTgaColour(const uint8_t* p, int bits, int alpha_bits) {
  if (bits == 15 || bits == 16) {
    int v = byte_order::Le16(p);
    // In 16-bit colours with alpha bits declared, a clear top bit makes the pixel transparent.
    // 15-bit colours, and 16-bit colours without alpha bits, are always opaque.
    uint8_t alpha = (alpha_bits > 0 && bits == 16 && !(v & 0x8000)) ? 0 : 255;
    return {WidenChannel(v & 0x1F, 5), WidenChannel((v >> 5) & 0x1F, 5), WidenChannel((v >> 10) & 0x1F, 5),
            alpha};
  }
  if (bits == 24) return {p[0], p[1], p[2], 255};
  return {p[0], p[1], p[2], p[3]};
}

std::vector<TgaColour> DecodeTgaColourMap(const TgaHeader& h, const uint8_t* p, bool& has_alpha) {
  // Entries outside map_first to map_first + map_length stay opaque black; the header check keeps
  // that range within 256.
  std::vector<TgaColour> map(256, TgaColour{0, 0, 0, 255});
  has_alpha = false;
  for (int i = 0; i < h.map_length; ++i, p += h.MapEntryBytes()) {
    map[h.map_first + i] = DecodeTgaColour(p, h.map_entry_bits, h.AlphaBits());
    has_alpha = has_alpha || map[h.map_first + i][3] != 255;
  }
  // 32-bit entries in a file that declares no alpha bits are treated as opaque, whatever their
  // fourth byte.
  if (h.map_entry_bits == 32 && h.AlphaBits() == 0) has_alpha = false;
  return map;
}

bool UnpackTgaPixels(const std::vector<uint8_t>& data, bool rle, size_t pixel_bytes, size_t count,
                     std::vector<uint8_t>& out) {
  size_t total = count * pixel_bytes;
  if (!rle) {
    if (data.size() < total) return false;
    out.assign(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(total));
    return true;
  }
  // One packet yields at most 128 pixels: data too short for the picture is
  // refused before the pixels are allocated.
  if (data.size() < total / 128) return false;
  out.assign(total, 0);
  size_t in = 0, done = 0;
  while (done < total) {
    if (in >= data.size()) return false;
    uint8_t packet = data[in++];
    size_t run = static_cast<size_t>(packet & 0x7F) + 1;
    // A packet running past the picture's end is cut to what is left; for example, a 128-pixel run
    // with 10 pixels to go writes only 10.
    size_t bytes = std::min(run * pixel_bytes, total - done);
    if (packet & 0x80) {
      if (data.size() - in < pixel_bytes) return false;
      // A run packet repeats its single stored pixel: output byte i takes byte i mod pixel_bytes
      // of that pixel.
      for (size_t i = 0; i < bytes; ++i) out[done + i] = data[in + i % pixel_bytes];
      in += pixel_bytes;
    } else {
      if (data.size() - in < bytes) return false;
      std::memcpy(out.data() + done, data.data() + in, bytes);
      in += run * pixel_bytes;
    }
    done += bytes;
  }
  return true;
}

namespace {

// True when every alpha byte of a 32-bit pixel stream is zero: such files
// declare no alpha and would otherwise be wholly transparent.
bool AllAlphaZero(const std::vector<uint8_t>& pixels) {
  for (size_t i = 3; i < pixels.size(); i += 4) {
    if (pixels[i] != 0) return false;
  }
  return true;
}

}  // namespace

TgaLayout ChooseTgaLayout(const TgaHeader& h, const std::vector<uint8_t>& pixels, bool map_alpha) {
  TgaLayout layout;
  uint8_t base = h.BaseType();
  if (base == kTgaMapped) layout.alpha = map_alpha;
  if (base == kTgaGrey) layout.alpha = h.pixel_bits == 16;
  if (base == kTgaTrueColour) {
    layout.alpha = h.pixel_bits == 32 ? !(h.AlphaBits() == 0 && AllAlphaZero(pixels))
                                      : (h.pixel_bits == 16 && h.AlphaBits() > 0);
  }
  // Only mapped or grey pictures without alpha stay as 8-bit indices; every other case is stored
  // as 24-bit colour.
  layout.paletted = (base == kTgaMapped || base == kTgaGrey) && !layout.alpha;
  return layout;
}

void StoreTgaRows(const TgaHeader& h, const TgaLayout& layout, const std::vector<uint8_t>& pixels,
                  const std::vector<TgaColour>& map, Picture& picture) {
  uint8_t base = h.BaseType();
  size_t pixel_bytes = static_cast<size_t>(h.PixelBytes());
  for (int r = 0; r < h.height; ++r) {
    // Rows are stored bottom-up unless the top-down bit is set; with a height of 4, stream row 0
    // goes to picture row 3.
    int y = (h.descriptor & kTgaTopDown) ? r : h.height - 1 - r;
    uint8_t* row = picture.Row(y);
    uint8_t* alpha_row = layout.alpha ? picture.AlphaRow(y) : nullptr;
    const uint8_t* src = pixels.data() + static_cast<size_t>(r) * h.width * pixel_bytes;
    for (int c = 0; c < h.width; ++c, src += pixel_bytes) {
      int x = (h.descriptor & kTgaRightToLeft) ? h.width - 1 - c : c;
      if (layout.paletted) {
        row[x] = src[0];
        continue;
      }
      TgaColour colour;
      if (base == kTgaMapped) {
        colour = map[src[0]];
      } else if (base == kTgaGrey) {
        // Grey pictures reach this branch only at 16 bits with alpha, so the second byte is the
        // alpha value.
        colour = {src[0], src[0], src[0], src[1]};
      } else {
        colour = DecodeTgaColour(src, h.pixel_bits, h.AlphaBits());
        if (!layout.alpha) colour[3] = 255;
      }
      std::memcpy(row + x * 3, colour.data(), 3);
      if (alpha_row) alpha_row[x] = colour[3];
    }
  }
}
