// An image list: images of one fixed size kept side by side, drawn by index.
// List views use one for their row pictures and one for the picture that
// follows the pointer while items are dragged.
#pragma once

#include <vector>

#include "platform/draw/DrawTypes.h"

namespace platform {

class ImageList {
 public:
  // Images of width × height pixels.
  ImageList(int width, int height);
  ~ImageList();
  ImageList(const ImageList&) = delete;
  ImageList& operator=(const ImageList&) = delete;

  int ImageWidth() const { return width_; }
  int ImageHeight() const { return height_; }
  int Count() const { return static_cast<int>(images_.size()); }

  // Adds the top-left image-sized part of `image`; where `mask` (same size,
  // may be null) is white the image is transparent, as in a two-bitmap icon.
  // Pixels of a 32-bit image keep their own alpha. Returns the index, or -1.
  int Add(HBITMAP image, HBITMAP mask);
  // Adds an image whose pixels of the key colour are transparent.
  int AddMasked(HBITMAP image, COLORREF key);
  // Replaces image `index` in the same way as Add; false for a bad index.
  bool Replace(int index, HBITMAP image, HBITMAP mask);
  bool Remove(int index);
  // Draws image `index` with its top-left corner at (x, y), blended by its
  // transparency.
  bool Draw(int index, HDC dc, int x, int y) const;

  // The point of the image that sits under the pointer while it is dragged.
  void SetHotSpot(POINT hot_spot) { hot_spot_ = hot_spot; }
  POINT HotSpot() const { return hot_spot_; }

  // The stored image (premultiplied 32-bit, owned by the list).
  HBITMAP ImageBitmap(int index) const;

 private:
  HBITMAP CopyIn(HBITMAP image, HBITMAP mask, bool use_key, COLORREF key) const;

  int width_;
  int height_;
  std::vector<HBITMAP> images_;
  POINT hot_spot_;
};

}  // namespace platform
