// Composites the images of a GIF's first frame onto its logical screen, the
// way a viewer shows the file before its first delay: each image drawn in
// order through its transparency, then disposed of as its graphic control
// says; parts outside the screen are clipped.
#pragma once

#include <cstdint>
#include <vector>

#include "codec/Picture.h"
#include "codec/gif/GifHeader.h"

// Composites images (not empty, as ReadGifFirstFrame gives them) into
// picture. A frame of one image stays an 8-bit palette picture (the uncovered
// screen in its transparent colour, else the background index); several
// images give 24 bits, with alpha where the screen stays transparent. Screens
// or images of more than max_pixels pixels are refused. False with the error text.
bool ComposeGifFrame(const GifScreen& screen, const std::vector<GifImage>& images, int64_t max_pixels,
                     Picture& picture, const char*& error);
