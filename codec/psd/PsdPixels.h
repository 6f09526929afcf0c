// The image data of a Photoshop file: reading its channel planes (raw or
// PackBits) and turning them into a Picture's rows, apart from the header
// checks and from Decode; and the white matte of transparent composites.
#pragma once

#include <cstdint>
#include <vector>

#include "codec/Picture.h"
#include "codec/PictureFile.h"
#include "codec/psd/PsdHeader.h"

// Reads the first `wanted` channel planes of the composite image, each
// height × RowBytes bytes; the failure text, or null.
const char* ReadPsdPlanes(PictureFile& file, const PsdHeader& h, int wanted,
                          std::vector<std::vector<uint8_t>>& planes);

// Fills picture from the planes: 1-bit for bitmap files, 8-bit for grey and
// indexed ones without alpha, 24 bits otherwise (alpha from the plane after
// the colours when with_alpha). False when the picture cannot be created.
bool StorePsdPlanes(const PsdHeader& h, const std::vector<std::vector<uint8_t>>& planes, bool with_alpha,
                    Picture& picture);

// A colour sample over white, as Photoshop stores transparent composites.
uint8_t PsdMatte(uint8_t sample, uint8_t alpha);
