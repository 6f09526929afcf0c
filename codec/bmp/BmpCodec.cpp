/*
 * Decodes BMP files into a Picture and writes them back. Decode reads the header, checks the
 * picture layout and the file length before allocating, and reads the colour table for depths up
 * to 8. It then seeks to the pixel offset and reads run-length or plain rows; 16- and 32-bit
 * masked pixels become 24-bit blue-green-red, with an optional alpha plane. The decoded picture is
 * swapped into the codec only once every step has succeeded. Encode writes the header and then the
 * rows bottom-up, merging alpha into 32-bit pixels when needed.
 */
#include "codec/bmp/BmpCodec.h"

#include <cstring>
#include <vector>

#include "codec/ByteOrder.h"
#include "codec/ChannelBits.h"
#include "codec/bmp/BmpHeader.h"
#include "codec/bmp/BmpRle.h"

namespace {

// Reads the colour table that follows the info header.
bool ReadColourTable(PictureFile& file, const BmpHeader& header, Picture& picture) {
  // Core headers store three-byte entries; the others add a fourth reserved byte.
  int entry_size = header.core ? 3 : 4;
  std::vector<uint8_t> table(static_cast<size_t>(header.colours_used) * entry_size);
  if (!file.ReadExact(table.data(), table.size())) return false;
  auto& palette = picture.Palette();
  // The palette holds 2^bit_count entries and unused ones are zero: a 4-bit file listing 3 colours
  // gets 16 entries, 3 of them filled.
  palette.assign(static_cast<size_t>(1) << header.bit_count, RgbQuad{});
  for (int i = 0; i < header.colours_used && i < static_cast<int>(palette.size()); ++i)
    palette[i] = RgbQuad{table[i * entry_size], table[i * entry_size + 1], table[i * entry_size + 2], 0};
  return true;
}

// The value of a masked channel widened to eight bits.
inline uint8_t Channel(uint32_t pixel, const BmpMask& mask) {
  // The masked bits are shifted down to start at bit 0, then widened from the mask's width to
  // eight bits.
  return WidenChannel((pixel & mask.mask) >> mask.shift, mask.bits);
}

// Converts one 16 or 32 bit row through the channel masks.
void ConvertMaskedRow(const uint8_t* src, const BmpHeader& header, uint8_t* bgr, uint8_t* alpha, int width) {
  for (int x = 0; x < width; ++x) {
    // 16-bit pixels take two little-endian bytes and 32-bit pixels four.
    uint32_t pixel = header.bit_count == 16 ? byte_order::Le16(src + x * 2) : byte_order::Le32(src + x * 4);
    bgr[x * 3] = Channel(pixel, header.blue);
    bgr[x * 3 + 1] = Channel(pixel, header.green);
    bgr[x * 3 + 2] = Channel(pixel, header.red);
    if (alpha) alpha[x] = Channel(pixel, header.alpha);
  }
}

// Reads uncompressed rows (stored bottom-up unless the height was negative).
bool ReadPlainRows(PictureFile& file, const BmpHeader& header, Picture& picture) {
  // Rows are padded to four bytes: 37 pixels at 24 bits are 888 bits, so (888 + 31) / 32 × 4 = 112
  // bytes.
  size_t file_stride = ((static_cast<size_t>(header.width) * header.bit_count + 31) / 32) * 4;
  std::vector<uint8_t> row(file_stride);
  bool masked = header.bit_count == 16 || header.bit_count == 32;
  bool use_alpha = masked && header.alpha.bits > 0;
  if (use_alpha) picture.CreateAlpha();
  bool any_alpha = false;
  for (int i = 0; i < header.height; ++i) {
    // Bottom-up files store the bottom row first, so the first row read goes to y = height − 1.
    int y = header.top_down ? i : header.height - 1 - i;
    if (!file.ReadExact(row.data(), file_stride)) return false;
    if (!masked) {
      // Palette indices and 24-bit pixels are copied as stored.
      std::memcpy(picture.Row(y), row.data(), file_stride);
      continue;
    }
    uint8_t* alpha = use_alpha ? picture.AlphaRow(y) : nullptr;
    ConvertMaskedRow(row.data(), header, picture.Row(y), alpha, header.width);
    // The scan stops at the first non-zero alpha byte; later rows are not scanned.
    for (int x = 0; alpha && x < header.width && !any_alpha; ++x) any_alpha = alpha[x] != 0;
  }
  // NOTE: many writers leave the alpha byte of 32-bit pixels at zero; an
  // all-zero alpha channel means "no alpha", not "fully transparent".
  if (use_alpha && !any_alpha) picture.DropAlpha();
  return true;
}

}  // namespace

bool BmpCodec::Decode(PictureFile& file) {
  BmpHeader header;
  int64_t start = file.Tell();
  if (!ReadBmpHeader(file, header)) {
    SetError(header.error);
    return false;
  }
  // 16- and 32-bit pixels are stored as 24 bits after conversion; lower depths keep their own.
  int storage_bits = header.bit_count <= 8 ? header.bit_count : 24;
  size_t stride = 0, total = 0;
  if (!ComputeLayout(header.width, header.height, storage_bits, stride, total)) {
    SetError("BMP: image too large");
    return false;
  }
  // A file far too short for its pixels is refused before anything is allocated.
  int64_t available = file.Size() < 0 ? -1 : file.Size() - start - header.pixel_offset;
  bool run_length = header.compression == kBmpRle8 || header.compression == kBmpRle4;
  // Run-length data has no fixed length, so only one two-byte command is required; plain rows need
  // stride × height, e.g. 2 × 2 at 8 bits needs 4 × 2 = 8 bytes.
  uint64_t needed = run_length ? 2
                               : ((static_cast<uint64_t>(header.width) * header.bit_count + 31) / 32) * 4 *
                                     static_cast<uint64_t>(header.height);
  // A stream of unknown size (negative) skips this check.
  if (file.Size() >= 0 && (available < 0 || static_cast<uint64_t>(available) < needed)) {
    SetError("BMP: file truncated");
    return false;
  }
  // Decoding goes into a local picture, so a failure leaves the codec's own pixels as they were.
  Picture picture(kImageBmp);
  picture.Create(header.width, header.height, storage_bits);
  picture.SetDpi(header.x_dpi, header.y_dpi);
  if (header.bit_count <= 8 && !ReadColourTable(file, header, picture)) {
    SetError("BMP: file truncated");
    return false;
  }
  // The pixel offset counts from the start of the BMP, which may lie inside a larger stream.
  if (!file.Seek(start + header.pixel_offset, PictureFile::kFromStart)) {
    SetError("BMP: bad pixel offset");
    return false;
  }
  bool ok = run_length ? DecodeBmpRle(file, header.compression == kBmpRle4, header.top_down, picture)
                       : ReadPlainRows(file, header, picture);
  if (!ok) {
    SetError("BMP: file truncated");
    return false;
  }
  picture.SetJpegQuality(JpegQuality());
  Swap(picture);
  return true;
}

bool BmpCodec::Encode(PictureFile& file) {
  if (!HasPixels()) {
    SetError("BMP: no image");
    return false;
  }
  // Only 24-bit pictures with alpha are written as 32-bit; other depths are written without alpha.
  bool alpha = BitsPerPixel() == 24 && HasAlpha();
  if (!WriteBmpHeader(file, *this, alpha)) {
    SetError("BMP: write failed");
    return false;
  }
  std::vector<uint8_t> row;
  if (alpha) row.resize(static_cast<size_t>(Width()) * 4);
  // Bottom-up as stored: the block goes out as it is, unless alpha is merged in.
  for (int i = 0; i < Height(); ++i) {
    // Rows go out bottom-up to match the positive height in the header.
    int y = Height() - 1 - i;
    const uint8_t* src = Row(y);
    size_t size = Stride();
    if (alpha) {
      const uint8_t* a = AlphaRow(y);
      for (int x = 0; x < Width(); ++x) {
        // Blue, green and red come first and alpha comes last, matching the masks written with the
        // header.
        std::memcpy(&row[x * 4], src + x * 3, 3);
        row[x * 4 + 3] = a[x];
      }
      src = row.data();
      size = row.size();
    }
    if (!file.WriteAll(src, size)) {
      SetError("BMP: write failed");
      return false;
    }
  }
  // A failed flush fails the encode even when every write succeeded.
  if (!file.Flush()) {
    SetError("BMP: write failed");
    return false;
  }
  return true;
}
