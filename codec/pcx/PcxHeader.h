// The 128-byte header of a PCX file, read and checked before any pixel
// memory is allocated. PCX has only a one-byte signature, so the whole
// header is checked before a file is taken as PCX.
#pragma once

#include <cstddef>
#include <cstdint>

#include "codec/PictureFile.h"

constexpr size_t kPcxHeaderSize = 128;
constexpr uint8_t kPcxManufacturer = 0x0A;
constexpr uint8_t kPcxPaletteMarker = 0x0C;
constexpr size_t kPcxTrailerSize = 1 + 768;  // marker and 256 RGB entries

struct PcxHeader {
  int version = 0;
  int encoding = 0;
  int bits = 0;
  int planes = 0;
  int width = 0;
  int height = 0;
  int bytes_per_line = 0;
  int palette_info = 0;
  int x_dpi = 0;
  int y_dpi = 0;
  uint8_t palette[48] = {};

  // Bytes of one line of all planes.
  size_t LineBytes() const { return static_cast<size_t>(planes) * bytes_per_line; }
  // The depth of the decoded picture: 1, 4, 8 or 24 bits.
  int OutputBits() const { return bits == 8 ? (planes >= 3 ? 24 : 8) : (bits == 1 && planes == 1 ? 1 : 4); }
};

// Reads and checks the header, and that the picture fits the limits; false
// with the error text.
bool ReadPcxHeader(PictureFile& file, PcxHeader& header, const char*& error);
