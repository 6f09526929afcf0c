// The header and the sections before the image data of a Photoshop file
// (colour mode data, image resources, layers), read and checked before any
// pixel memory is allocated. Numbers are big-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "codec/PictureFile.h"

constexpr size_t kPsdHeaderSize = 26;
constexpr int kPsdMaxSide = 30000;  // the largest side a version-1 file may have
constexpr int kPsdMaxChannels = 56;

// Colour modes of the header.
enum PsdMode : int {
  kPsdBitmap = 0,
  kPsdGreyscale = 1,
  kPsdIndexed = 2,
  kPsdRgb = 3,
  kPsdCmyk = 4,
  kPsdDuotone = 8
};

// Compression of the image data section.
enum PsdCompression : int { kPsdRaw = 0, kPsdPackBits = 1 };

// The colour channels a mode needs (extra channels may follow).
int PsdColourChannels(int mode);

struct PsdHeader {
  int channels = 0;
  int width = 0;
  int height = 0;
  int depth = 0;
  int mode = 0;
  std::vector<uint8_t> palette;  // indexed files: 256 reds, 256 greens, 256 blues
  bool extra_is_alpha = false;   // the first extra channel is the composite's transparency

  size_t RowBytes() const {
    return depth == 1 ? (static_cast<size_t>(width) + 7) / 8 : static_cast<size_t>(width) * (depth / 8);
  }
};

// Reads the header and the sections up to the image data, leaving the stream
// there; false with the error text.
bool ReadPsdHeader(PictureFile& file, PsdHeader& header, const char*& error);
