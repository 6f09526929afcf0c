/*
 * Parses the fixed 18-byte header into TgaHeader and rejects any combination that the pixel code
 * could not handle, giving a static failure text. ReadTgaHeader fills every field from raw and
 * little-endian bytes. Validate then runs the type, map, depth and size checks in that order and
 * stops at the first failure.
 */
#include "codec/tga/TgaHeader.h"

#include "codec/ByteOrder.h"
#include "codec/Picture.h"

namespace {

bool IsColourDepth(int bits) { return bits == 15 || bits == 16 || bits == 24 || bits == 32; }

// The failure text of a field that cannot be right, or null.
const char* CheckColourMap(const TgaHeader& h) {
  // With a map present, its entries must have a known depth and there must be at least one entry.
  // Without a map, the map fields must be zero, except an entry depth that is itself valid.
  if (h.map_type == 1) {
    if (!IsColourDepth(h.map_entry_bits) || h.map_length == 0) return "TGA: bad colour map";
  } else if (h.map_length != 0 || h.map_first != 0 ||
             (h.map_entry_bits != 0 && !IsColourDepth(h.map_entry_bits))) {
    return "TGA: colour map fields without a map";
  }
  return nullptr;
}

const char* CheckDepth(const TgaHeader& h) {
  switch (h.BaseType()) {
    case kTgaMapped:
      if (h.map_type != 1 || h.pixel_bits != 8) return "TGA: bad colour-mapped depth";
      // This bound keeps every entry index written by DecodeTgaColourMap inside its 256-entry
      // table, and 8-bit pixel indices can never read past that table.
      if (h.map_first + h.map_length > 256) return "TGA: colour map too long";
      if (h.AlphaBits() > 8) return "TGA: bad alpha bits";
      return nullptr;
    case kTgaTrueColour:
      if (!IsColourDepth(h.pixel_bits)) return "TGA: bad pixel depth";
      // Alpha bits allowed: up to 8 at 32 bits, none at 24 bits, and at most 1 at 15 or 16 bits.
      if (h.AlphaBits() > (h.pixel_bits == 32 ? 8 : h.pixel_bits == 24 ? 0 : 1)) return "TGA: bad alpha bits";
      return nullptr;
    default:
      if (h.pixel_bits != 8 && h.pixel_bits != 16) return "TGA: bad grey depth";
      if (h.AlphaBits() > (h.pixel_bits == 16 ? 8 : 0)) return "TGA: bad alpha bits";
      return nullptr;
  }
}

const char* Validate(const TgaHeader& h) {
  uint8_t base = h.BaseType();
  if (h.map_type > 1) return "TGA: bad colour map type";
  if (base != kTgaMapped && base != kTgaTrueColour && base != kTgaGrey) return "TGA: bad image type";
  if (h.image_type != base && h.image_type != base + 8) return "TGA: bad image type";
  if (h.descriptor & kTgaInterleaveMask) return "TGA: interleaved rows are not supported";
  if (h.width <= 0 || h.height <= 0) return "TGA: empty image";
  if (const char* why = CheckColourMap(h)) return why;
  if (const char* why = CheckDepth(h)) return why;
  size_t stride = 0, total = 0;
  // Width and height come from 16-bit fields, so only zero is rejected above; this 24-bit layout
  // check bounds the total size before any pixels are allocated.
  if (!Picture::ComputeLayout(h.width, h.height, 24, stride, total)) return "TGA: image too large";
  return nullptr;
}

}  // namespace

bool ReadTgaHeader(PictureFile& file, TgaHeader& h, const char*& error) {
  uint8_t raw[kTgaHeaderSize];
  if (!file.ReadExact(raw, sizeof raw)) {
    error = "TGA: file too short";
    return false;
  }
  h.id_length = raw[0];
  h.map_type = raw[1];
  h.image_type = raw[2];
  h.map_first = byte_order::Le16(raw + 3);
  h.map_length = byte_order::Le16(raw + 5);
  h.map_entry_bits = raw[7];
  h.width = byte_order::Le16(raw + 12);
  h.height = byte_order::Le16(raw + 14);
  h.pixel_bits = raw[16];
  h.descriptor = raw[17];
  error = Validate(h);
  return error == nullptr;
}
