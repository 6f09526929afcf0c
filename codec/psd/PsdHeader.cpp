/*
 * Reads and validates a Photoshop file's fixed header, then walks the colour mode data, image
 * resources and layer section in file order, leaving the stream at the image data. ParseHeader
 * checks the raw header bytes. ReadColourModeData keeps the palette only for indexed files.
 * ReadLayerSection only decides whether the first extra channel is alpha, and everything else is
 * skipped by its length. Picture::ComputeLayout is asked at 24 bits before the later sections are
 * read, so an image too large to store fails early.
 */
#include "codec/psd/PsdHeader.h"

#include <algorithm>
#include <cstring>

#include "codec/ByteOrder.h"
#include "codec/Picture.h"

using byte_order::Be16;
using byte_order::Be32;

// Bitmap, greyscale, duotone and indexed modes all need one colour channel.
int PsdColourChannels(int mode) {
  switch (mode) {
    case kPsdRgb:
      return 3;
    case kPsdCmyk:
      return 4;
    default:
      return 1;
  }
}

namespace {

const char* ParseHeader(const uint8_t* raw, PsdHeader& h) {
  if (std::memcmp(raw, "8BPS", 4) != 0) return "PSD: not a Photoshop file";
  if (Be16(raw + 4) != 1) return "PSD: unsupported version";
  h.channels = Be16(raw + 12);
  // Clamping before the int cast keeps any stored side, however large, at most 30001, so the int
  // cannot wrap and the size check below refuses it.
  h.height = static_cast<int>(std::min<uint32_t>(Be32(raw + 14), kPsdMaxSide + 1));
  h.width = static_cast<int>(std::min<uint32_t>(Be32(raw + 18), kPsdMaxSide + 1));
  h.depth = Be16(raw + 22);
  h.mode = Be16(raw + 24);
  if (h.channels < 1 || h.channels > kPsdMaxChannels) return "PSD: bad channel count";
  if (h.width < 1 || h.height < 1 || h.width > kPsdMaxSide || h.height > kPsdMaxSide)
    return "PSD: bad image size";
  switch (h.mode) {
    case kPsdBitmap:
      if (h.depth != 1) return "PSD: bad bitmap depth";
      break;
    case kPsdGreyscale:
    case kPsdDuotone:
    case kPsdRgb:
    case kPsdCmyk:
      if (h.depth != 8 && h.depth != 16) return "PSD: unsupported depth";
      break;
    case kPsdIndexed:
      if (h.depth != 8) return "PSD: bad indexed depth";
      break;
    default:
      return "PSD: colour mode not supported";
  }
  // Extra channels beyond the mode's colours are allowed, e.g. RGB with 4; RGB with 1 is refused.
  if (h.channels < PsdColourChannels(h.mode)) return "PSD: too few channels";
  return nullptr;
}

bool ReadBe32(PictureFile& file, uint32_t& value) {
  uint8_t b[4];
  if (!file.ReadExact(b, 4)) return false;
  value = Be32(b);
  return true;
}

// Skips n bytes, refusing to move past the end of a stream of known length.
bool Skip(PictureFile& file, uint64_t n) {
  int64_t size = file.Size();
  // The bound is enforced only when the stream size is known (non-negative); otherwise Seek alone
  // decides.
  if (size >= 0 && n > static_cast<uint64_t>(file.Remaining())) return false;
  return file.Seek(static_cast<int64_t>(n), PictureFile::kFromCurrent);
}

// Reads the layer and mask section and tells whether the composite image's
// first extra channel holds its transparency: that is so when the layer count
// is negative. Otherwise an extra channel is a saved selection, not alpha.
bool ReadLayerSection(PictureFile& file, bool& extra_is_alpha) {
  uint32_t length = 0;
  if (!ReadBe32(file, length)) return false;
  extra_is_alpha = false;
  if (length == 0) return true;
  uint32_t layer_info = 0;
  uint8_t count[2];
  if (length < 6 || !ReadBe32(file, layer_info)) return Skip(file, length);
  if (layer_info >= 2) {
    if (!file.ReadExact(count, 2)) return false;
    // The count is signed: a negative value such as -2 marks the first extra channel as alpha.
    extra_is_alpha = static_cast<int16_t>(Be16(count)) < 0;
    // Six bytes of the section have been consumed: the 4-byte info length and the 2-byte count.
    return Skip(file, length - 6);
  }
  // Without a count, only the 4-byte info length has been consumed.
  return Skip(file, length - 4);
}

// The colour mode data: the palette of indexed files, skipped otherwise.
const char* ReadColourModeData(PictureFile& file, PsdHeader& h) {
  uint32_t colour_data = 0;
  if (!ReadBe32(file, colour_data)) return "PSD: file truncated";
  if (h.mode != kPsdIndexed) return Skip(file, colour_data) ? nullptr : "PSD: file truncated";
  if (colour_data < 768) return "PSD: palette missing";
  // 768 bytes are three planes of 256 entries; any colour data after them is skipped.
  h.palette.resize(768);
  if (!file.ReadExact(h.palette.data(), 768) || !Skip(file, colour_data - 768)) return "PSD: file truncated";
  return nullptr;
}

}  // namespace

bool ReadPsdHeader(PictureFile& file, PsdHeader& h, const char*& error) {
  uint8_t raw[kPsdHeaderSize];
  if (!file.ReadExact(raw, sizeof raw)) {
    error = "PSD: file too short";
    return false;
  }
  if ((error = ParseHeader(raw, h))) return false;
  size_t stride = 0, total = 0;
  // 24 bits is the widest layout StorePsdPlanes creates, so this bounds every mode.
  if (!Picture::ComputeLayout(h.width, h.height, 24, stride, total)) {
    error = "PSD: image too large";
    return false;
  }
  if ((error = ReadColourModeData(file, h))) return false;
  uint32_t resources = 0;
  if (!ReadBe32(file, resources) || !Skip(file, resources) || !ReadLayerSection(file, h.extra_is_alpha)) {
    error = "PSD: file truncated";
    return false;
  }
  return true;
}
