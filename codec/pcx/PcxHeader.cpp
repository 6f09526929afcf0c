/*
 * Reads the fixed-size PCX header and checks its signature, version, encoding, window, bit and
 * plane layout and line length. It then checks that the decoded picture and its plane lines fit
 * the size limits. Parse returns the failure text, which ReadPcxHeader passes back through error.
 */
#include "codec/pcx/PcxHeader.h"

#include <cstring>

#include "codec/ByteOrder.h"
#include "codec/Picture.h"

namespace {

// Accepted layouts are 1 to 4 planes of bits, one plane of 2 or 4 bits, or 1, 3 or 4 planes of
// bytes.
bool IsKnownLayout(int bits, int planes) {
  if (bits == 1) return planes >= 1 && planes <= 4;
  if (bits == 2 || bits == 4) return planes == 1;
  return bits == 8 && (planes == 1 || planes == 3 || planes == 4);
}

// Parses and checks the fields; the failure text, or null when they are sound.
const char* Parse(const uint8_t* raw, PcxHeader& h) {
  using byte_order::Le16;
  if (raw[0] != kPcxManufacturer) return "PCX: not a PCX file";
  h.version = raw[1];
  h.encoding = raw[2];
  h.bits = raw[3];
  if (h.version != 0 && (h.version < 2 || h.version > 5)) return "PCX: unknown version";
  if (h.encoding > 1) return "PCX: unknown encoding";
  int x_min = Le16(raw + 4), y_min = Le16(raw + 6), x_max = Le16(raw + 8), y_max = Le16(raw + 10);
  if (x_max < x_min || y_max < y_min) return "PCX: bad image window";
  h.width = x_max - x_min + 1;
  h.height = y_max - y_min + 1;
  h.x_dpi = Le16(raw + 12);
  h.y_dpi = Le16(raw + 14);
  std::memcpy(h.palette, raw + 16, sizeof h.palette);
  h.planes = raw[65];
  h.bytes_per_line = Le16(raw + 66);
  h.palette_info = Le16(raw + 68);
  if (!IsKnownLayout(h.bits, h.planes)) return "PCX: unsupported depth";
  // Example: width 11 at 1 bit needs (11 + 7) / 8 = 2 bytes per plane line.
  int needed = static_cast<int>((static_cast<long>(h.width) * h.bits + 7) / 8);
  if (h.bytes_per_line < needed) return "PCX: bad line length";
  return nullptr;
}

}  // namespace

bool ReadPcxHeader(PictureFile& file, PcxHeader& h, const char*& error) {
  uint8_t raw[kPcxHeaderSize];
  if (!file.ReadExact(raw, sizeof raw)) {
    error = "PCX: file too short";
    return false;
  }
  if ((error = Parse(raw, h))) return false;
  size_t stride = 0, total = 0;
  // Both the output depth and 24 bits must give a valid layout, and all plane lines together must
  // stay within kMaxPixelBytes. Height is at least 1 here, so the division is defined.
  if (!Picture::ComputeLayout(h.width, h.height, h.OutputBits(), stride, total) ||
      !Picture::ComputeLayout(h.width, h.height, 24, stride, total) ||
      h.LineBytes() > Picture::kMaxPixelBytes / static_cast<size_t>(h.height)) {
    error = "PCX: image too large";
    return false;
  }
  return true;
}
