// The 18-byte header of a TGA file, read and checked field by field before
// any pixel memory is allocated. TGA files carry no signature, so these
// checks are also what keeps detection from taking other files for TGA.
#pragma once

#include <cstddef>
#include <cstdint>

#include "codec/PictureFile.h"

// Image type codes of the header.
enum TgaImageType : uint8_t {
  kTgaMapped = 1,
  kTgaTrueColour = 2,
  kTgaGrey = 3,
  kTgaMappedRle = 9,
  kTgaTrueColourRle = 10,
  kTgaGreyRle = 11,
};

// Descriptor bits: the low nibble counts alpha bits per pixel.
constexpr uint8_t kTgaRightToLeft = 0x10;
constexpr uint8_t kTgaTopDown = 0x20;
constexpr uint8_t kTgaInterleaveMask = 0xC0;

constexpr size_t kTgaHeaderSize = 18;

struct TgaHeader {
  uint8_t id_length = 0;
  uint8_t map_type = 0;
  uint8_t image_type = 0;
  int map_first = 0;
  int map_length = 0;
  int map_entry_bits = 0;
  int width = 0;
  int height = 0;
  int pixel_bits = 0;
  uint8_t descriptor = 0;

  bool IsRle() const { return image_type >= kTgaMappedRle; }
  uint8_t BaseType() const { return IsRle() ? image_type - 8 : image_type; }
  int AlphaBits() const { return descriptor & 0x0F; }
  int PixelBytes() const { return (pixel_bits + 7) / 8; }
  int MapEntryBytes() const { return (map_entry_bits + 7) / 8; }
  size_t MapBytes() const { return map_type ? static_cast<size_t>(map_length) * MapEntryBytes() : 0; }
};

// Reads and checks the header at the stream's position; false with the error text.
bool ReadTgaHeader(PictureFile& file, TgaHeader& header, const char*& error);
