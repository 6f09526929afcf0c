/*
 * Decodes a PCX file. The header is checked before anything is allocated, then the image data is
 * expanded into plane lines, and only then is the picture created and given its palette and rows.
 */
#include "codec/pcx/PcxCodec.h"

#include <vector>

#include "codec/pcx/PcxHeader.h"
#include "codec/pcx/PcxPixels.h"

bool PcxCodec::Decode(PictureFile& file) {
  PcxHeader h;
  const char* error = nullptr;
  if (!ReadPcxHeader(file, h, error)) {
    SetError(error);
    return false;
  }
  // Run-length data takes at most two bytes per byte it encodes.
  std::vector<uint8_t> data = ReadUpTo(file, h.LineBytes() * h.height * 2 + kPcxTrailerSize);
  std::vector<uint8_t> lines;
  if (!UnpackPcxLines(data, h, lines)) {
    SetError("PCX: image data truncated");
    return false;
  }
  if (!Create(h.width, h.height, h.OutputBits())) return false;
  // Four planes of bytes hold red, green, blue and alpha.
  if (h.planes == 4 && h.bits == 8) CreateAlpha();
  SetPcxPalette(h, data, *this);
  StorePcxRows(h, lines, *this);
  if (h.x_dpi > 0 && h.y_dpi > 0) SetDpi(h.x_dpi, h.y_dpi);
  SetType(kImagePcx);
  return true;
}
