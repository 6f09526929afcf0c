// The blocks of a GIF stream up to the end of its first frame: the logical
// screen, and each image with the graphic control that precedes it. Every
// size is checked against the data before anything is allocated for pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "codec/Picture.h"
#include "codec/PictureFile.h"

// The logical screen descriptor and the global colour table.
struct GifScreen {
  int width = 0;
  int height = 0;
  int background = 0;
  std::vector<RgbQuad> global_palette;  // empty when the file has none, else 256 entries
};

// How an image leaves the canvas before the next one is drawn.
enum GifDisposal : int {
  kGifKeep = 0,               // no disposal given: the image stays
  kGifLeave = 1,              // the image stays
  kGifRestoreBackground = 2,  // its rectangle is cleared
  kGifRestorePrevious = 3,    // the canvas goes back to what it was before the image
};

// One image of the stream, its LZW data joined from the sub-blocks.
struct GifImage {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool interlaced = false;
  std::vector<RgbQuad> local_palette;  // empty when the image uses the global one
  int min_code_size = 0;
  std::vector<uint8_t> data;
  // From the graphic control extension before the image (when there is one).
  int transparent = -1;
  int disposal = kGifKeep;
  int delay = 0;  // hundredths of a second shown before the next image

  bool IsEmpty() const { return width == 0 || height == 0; }
};

// Reads the signature, the screen descriptor and the global colour table;
// false with the error text.
bool ReadGifScreen(PictureFile& file, GifScreen& screen, const char*& error);

// Reads the images a viewer shows as the first frame: every image up to and
// including the first with a delay (or up to the end of the stream). Empty
// images are read past and left out. False with the error text when there is
// no image to show or one is broken; a stream cut inside the last image's
// data keeps what it holds.
bool ReadGifFirstFrame(PictureFile& file, std::vector<GifImage>& images, const char*& error);
