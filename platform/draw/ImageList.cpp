// Image lists: fixed-size premultiplied images with their transparency.
#include "platform/draw/ImageList.h"

#include <algorithm>
#include <cstring>

#include "platform/draw/Bitmap.h"
#include "platform/draw/DrawObjects.h"

namespace platform {

// Sizes below 1 are raised to 1, so every stored image has at least one pixel on each side;
// ImageList(0, 16) holds 1 × 16 images.
ImageList::ImageList(int width, int height) : width_(std::max(width, 1)), height_(std::max(height, 1)) {}

ImageList::~ImageList() {
  // The list owns each stored copy, so destroying it deletes every one of them.
  for (HBITMAP image : images_) DeleteObject(image);
}

// Copies the image-sized top-left part of `image` into a bitmap of the list's
// size. A white mask pixel or a key-coloured pixel becomes transparent;
// anything outside the source stays transparent.
HBITMAP ImageList::CopyIn(HBITMAP image, HBITMAP mask, bool use_key, COLORREF key) const {
  SIZE size;
  // An image whose size cannot be read yields null, which Add and AddMasked turn into -1.
  if (!GetBitmapSize(image, &size)) return nullptr;
  SIZE mask_size{};
  // If the mask's size cannot be read, it stays 0 × 0, so the mask test below never applies and
  // only the key, if any, makes pixels transparent.
  if (mask != nullptr) GetBitmapSize(mask, &mask_size);
  std::uint8_t* out = nullptr;
  int out_stride = 0;
  HBITMAP copy = CreateBitmap32(width_, height_, &out, &out_stride);
  if (copy == nullptr) return nullptr;
  int in_stride = 0, mask_stride = 0;
  const std::uint8_t* in = GetBitmapBits(image, &in_stride);
  const std::uint8_t* mask_bits = mask != nullptr ? GetBitmapBits(mask, &mask_stride) : nullptr;
  // The key is packed as red, green, blue in the low 24 bits, the same layout the pixel test uses;
  // RGB(255, 0, 255) gives 0xFF00FF.
  const std::uint32_t key_rgb =
      (std::uint32_t{GetRValue(key)} << 16) | (GetGValue(key) << 8) | GetBValue(key);
  for (int y = 0; y < std::min<int>(height_, size.cy); ++y) {
    for (int x = 0; x < std::min<int>(width_, size.cx); ++x) {
      std::uint32_t px;
      std::memcpy(&px, in + static_cast<size_t>(y) * in_stride + static_cast<size_t>(x) * 4, 4);
      bool transparent = use_key && (px & 0xFFFFFF) == key_rgb;
      if (mask_bits != nullptr && x < mask_size.cx && y < mask_size.cy) {
        // Only the first byte of each mask pixel is tested, and a value of 128 or more counts as
        // white.
        transparent = transparent ||
                      mask_bits[static_cast<size_t>(y) * mask_stride + static_cast<size_t>(x) * 4] >= 128;
      }
      // All four bytes become zero, which makes the pixel fully transparent in premultiplied form.
      if (transparent) px = 0;
      std::memcpy(out + static_cast<size_t>(y) * out_stride + static_cast<size_t>(x) * 4, &px, 4);
    }
  }
  // This follows the direct writes into the copy's pixel memory.
  MarkBitmapDirty(copy);
  return copy;
}

int ImageList::Add(HBITMAP image, HBITMAP mask) {
  HBITMAP copy = CopyIn(image, mask, false, 0);
  if (copy == nullptr) return -1;
  images_.push_back(copy);
  // A new image always goes at the end, so its index is the old count.
  return Count() - 1;
}

int ImageList::AddMasked(HBITMAP image, COLORREF key) {
  HBITMAP copy = CopyIn(image, nullptr, true, key);
  if (copy == nullptr) return -1;
  images_.push_back(copy);
  return Count() - 1;
}

bool ImageList::Replace(int index, HBITMAP image, HBITMAP mask) {
  if (index < 0 || index >= Count()) return false;
  HBITMAP copy = CopyIn(image, mask, false, 0);
  if (copy == nullptr) return false;
  // The old image is deleted only after the copy succeeds, so a failed Replace leaves that entry
  // as it was.
  DeleteObject(images_[index]);
  images_[index] = copy;
  return true;
}

bool ImageList::Remove(int index) {
  if (index < 0 || index >= Count()) return false;
  DeleteObject(images_[index]);
  // Later images move down one place, so any index held for them must be reduced by one.
  images_.erase(images_.begin() + index);
  return true;
}

bool ImageList::Draw(int index, HDC dc, int x, int y) const {
  if (index < 0 || index >= Count()) return false;
  // The source and target rectangles are both one image in size, so the image is drawn without
  // scaling.
  return DrawBitmap(dc, RECT{x, y, x + width_, y + height_}, images_[index], RECT{0, 0, width_, height_},
                    true, false);
}

HBITMAP ImageList::ImageBitmap(int index) const {
  // A bad index gives null instead of failing.
  return index >= 0 && index < Count() ? images_[index] : nullptr;
}

}  // namespace platform
