// A picture of the library's PNG resources, decoded by the codec layer and
// painted in pieces: one frame of a strip, a cap of a button, a middle
// stretched between caps.
#pragma once

#include <string_view>

#include "codec/Picture.h"
#include "control/widgets/ZQButtonLayout.h"
#include "platform/draw/DrawTypes.h"

namespace widget_pictures {

class PiecePicture {
 public:
  PiecePicture() = default;
  ~PiecePicture();
  PiecePicture(const PiecePicture&) = delete;
  PiecePicture& operator=(const PiecePicture&) = delete;

  // Decodes resource `id` of `type` of the control library as PNG; false
  // leaves no picture.
  bool Load(unsigned id, std::string_view type);
  bool HasPixels() const { return picture_.HasPixels(); }
  int Width() const { return picture_.Width(); }
  int Height() const { return picture_.Height(); }

  // Blends the piece `slice.source` of the picture over `slice.target`,
  // stretched smoothly when the sizes differ. Empty pieces paint nothing.
  void PaintPiece(platform::HDC dc, const zq_button::Slice& slice) const;
  // Blends the whole picture at its own size with its top-left at (x, y).
  void PaintWhole(platform::HDC dc, int x, int y) const;

 private:
  platform::HBITMAP Bitmap() const;

  Picture picture_;
  // The picture as a premultiplied bitmap, made on first painting, so that
  // pieces are cut from it exactly.
  mutable platform::HBITMAP bitmap_ = nullptr;
};

}  // namespace widget_pictures
