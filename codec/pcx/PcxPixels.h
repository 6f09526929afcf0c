// Unpacking PCX image data into plane lines and turning those into a
// Picture's rows and palette, apart from the header checks and from Decode.
#pragma once

#include <cstdint>
#include <vector>

#include "codec/Picture.h"
#include "codec/pcx/PcxHeader.h"

// Expands the image data into rows of planes × bytes_per_line bytes. Runs may
// cross line ends (some writers do that); a run past the last line is
// clipped, data that ends early is refused.
bool UnpackPcxLines(const std::vector<uint8_t>& data, const PcxHeader& h, std::vector<uint8_t>& out);

// Sets the palette of a palette picture: the 256 colours after the data
// (data is everything after the header), the header's colours, or the EGA
// colours for a file that says it carries none.
void SetPcxPalette(const PcxHeader& h, const std::vector<uint8_t>& data, Picture& picture);

// Fills picture (created at the header's output depth) from the plane lines.
void StorePcxRows(const PcxHeader& h, const std::vector<uint8_t>& lines, Picture& picture);
