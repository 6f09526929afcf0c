/*
 * Decodes a GIF by reading the logical screen and the first frame's images, then composing them
 * into a local picture within the canvas limit; the error comes from whichever step failed, and
 * the picture is swapped in only on success.
 */
#include "codec/gif/GifCodec.h"

#include "codec/gif/GifFrame.h"
#include "codec/gif/GifHeader.h"

bool GifCodec::Decode(PictureFile& file) {
  const char* error = nullptr;
  GifScreen screen;
  std::vector<GifImage> images;
  Picture picture(kImageGif);
  if (!ReadGifScreen(file, screen, error) || !ReadGifFirstFrame(file, images, error) ||
      !ComposeGifFrame(screen, images, max_canvas_pixels_, picture, error)) {
    SetError(error);
    return false;
  }
  picture.SetJpegQuality(JpegQuality());
  Swap(picture);
  return true;
}
