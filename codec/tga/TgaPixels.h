// Unpacking TGA pixel data (raw or run-length) and turning it into a
// Picture's rows, apart from the header checks and from Decode.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "codec/Picture.h"
#include "codec/tga/TgaHeader.h"

// A blue, green, red, alpha colour as decoded from the file.
using TgaColour = std::array<uint8_t, 4>;

// Decodes one 15/16/24/32-bit colour; alpha_bits says whether the file's
// alpha (the top bit of a 16-bit value, the fourth byte of 32 bits) counts.
TgaColour DecodeTgaColour(const uint8_t* p, int bits, int alpha_bits);

// The colour map of a mapped file (256 entries; unset ones opaque black) from
// the map bytes; has_alpha tells whether any entry is see-through.
std::vector<TgaColour> DecodeTgaColourMap(const TgaHeader& h, const uint8_t* map_bytes, bool& has_alpha);

// Unpacks count pixels of pixel_bytes each, raw or run-length encoded, from
// data into out. Packets that run past the last pixel are clipped; a stream
// that ends before the last pixel is refused.
bool UnpackTgaPixels(const std::vector<uint8_t>& data, bool rle, size_t pixel_bytes, size_t count,
                     std::vector<uint8_t>& out);

// How the unpacked pixels become a picture: an 8-bit palette picture or 24
// bits, with or without an alpha plane.
struct TgaLayout {
  bool alpha = false;
  bool paletted = false;
};
TgaLayout ChooseTgaLayout(const TgaHeader& h, const std::vector<uint8_t>& pixels, bool map_alpha);

// Fills picture (already created for the layout) from the unpacked pixels,
// in the file's row and column order.
void StoreTgaRows(const TgaHeader& h, const TgaLayout& layout, const std::vector<uint8_t>& pixels,
                  const std::vector<TgaColour>& map, Picture& picture);
