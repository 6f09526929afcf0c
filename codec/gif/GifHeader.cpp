#include "codec/gif/GifHeader.h"

#include <algorithm>
#include <cstring>

#include "codec/ByteOrder.h"

namespace {

constexpr int kExtension = 0x21;
constexpr int kImageDescriptor = 0x2C;
constexpr int kGraphicControl = 0xF9;

// Reads a colour table of count entries into a 256-entry palette.
bool ReadColourTable(PictureFile& file, int count, std::vector<RgbQuad>& palette) {
  uint8_t table[768];
  if (!file.ReadExact(table, static_cast<size_t>(count) * 3)) return false;
  palette.assign(256, RgbQuad{});
  for (int i = 0; i < count; ++i) palette[i] = RgbQuad{table[i * 3 + 2], table[i * 3 + 1], table[i * 3], 0};
  return true;
}

// Joins data sub-blocks until the terminator; false when the file ends first
// (what was read so far stays in out).
bool ReadSubBlocks(PictureFile& file, std::vector<uint8_t>* out) {
  for (;;) {
    int length = file.GetByte();
    if (length < 0) return false;
    if (length == 0) return true;
    uint8_t block[255];
    size_t got = file.Read(block, static_cast<size_t>(length));
    if (out) out->insert(out->end(), block, block + got);
    if (got != static_cast<size_t>(length)) return false;
  }
}

// The graphic control that applies to the next image.
struct GraphicControl {
  int transparent = -1;
  int disposal = kGifKeep;
  int delay = 0;
};

// Reads an extension after its introducer; false when the stream ends inside it.
bool ReadExtension(PictureFile& file, GraphicControl& control) {
  int label = file.GetByte();
  if (label < 0) return false;
  if (label == kGraphicControl) {
    uint8_t block[6];
    if (!file.ReadExact(block, 6) || block[0] != 4) return false;
    control.disposal = (block[1] >> 2) & 7;
    control.delay = byte_order::Le16(block + 2);
    control.transparent = (block[1] & 1) ? block[4] : -1;
    if (block[5] == 0) return true;  // the terminator was the sixth byte
    if (!file.Seek(block[5], PictureFile::kFromCurrent)) return false;
  }
  return ReadSubBlocks(file, nullptr);
}

// Reads an image descriptor and its data after the separator. cut is set when
// the stream ends inside the data (the rows it holds still count).
bool ReadImage(PictureFile& file, GifImage& image, bool& cut, const char*& error) {
  uint8_t d[9];
  if (!file.ReadExact(d, 9)) return (error = "GIF: file truncated"), false;
  image.left = byte_order::Le16(d), image.top = byte_order::Le16(d + 2);
  image.width = byte_order::Le16(d + 4), image.height = byte_order::Le16(d + 6);
  image.interlaced = (d[8] & 0x40) != 0;
  if ((d[8] & 0x80) && !ReadColourTable(file, 2 << (d[8] & 7), image.local_palette))
    return (error = "GIF: file truncated"), false;
  image.min_code_size = file.GetByte();
  if (image.min_code_size < 1 || image.min_code_size > 11) return (error = "GIF: bad code size"), false;
  cut = !ReadSubBlocks(file, &image.data);
  if (image.IsEmpty()) return true;
  // Each code yields at most 4096 pixels: an image larger than its data could
  // ever fill is refused before anything is allocated for it.
  uint64_t max_codes = image.data.size() * 8 / (std::max(image.min_code_size, 2) + 1);
  if (static_cast<uint64_t>(image.width) * image.height > (max_codes + 1) * 4096)
    return (error = "GIF: image data too short"), false;
  return true;
}

}  // namespace

bool ReadGifScreen(PictureFile& file, GifScreen& screen, const char*& error) {
  uint8_t header[13];
  if (!file.ReadExact(header, 13) || std::memcmp(header, "GIF", 3) != 0 ||
      (std::memcmp(header + 3, "87a", 3) != 0 && std::memcmp(header + 3, "89a", 3) != 0)) {
    error = "GIF: not a GIF file";
    return false;
  }
  screen.width = byte_order::Le16(header + 6);
  screen.height = byte_order::Le16(header + 8);
  screen.background = header[11];
  if ((header[10] & 0x80) && !ReadColourTable(file, 2 << (header[10] & 7), screen.global_palette)) {
    error = "GIF: file truncated";
    return false;
  }
  return true;
}

bool ReadGifFirstFrame(PictureFile& file, std::vector<GifImage>& images, const char*& error) {
  GraphicControl control;
  for (;;) {
    int kind = file.GetByte();
    if (kind == kExtension) {
      if (!ReadExtension(file, control)) break;
    } else if (kind == kImageDescriptor) {
      GifImage image;
      bool cut = false;
      if (!ReadImage(file, image, cut, error)) return false;
      image.transparent = control.transparent, image.disposal = control.disposal, image.delay = control.delay;
      control = GraphicControl{};
      bool frame_ends = image.delay > 0 || cut;
      if (!image.IsEmpty()) images.push_back(std::move(image));
      if (frame_ends && !images.empty()) return true;
      if (cut) break;
    } else {
      break;  // the trailer, the end of the file or garbage
    }
  }
  if (images.empty()) {
    error = "GIF: no image";
    return false;
  }
  return true;
}
