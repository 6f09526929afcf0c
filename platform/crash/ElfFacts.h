// Facts about a loaded ELF image that the crash report names, read without
// allocating: the build id from the image in memory and the product's
// file-version record (section ".jqversion") from the file on disk.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::crash {

// Copies the GNU build id of the image loaded at `base` into `out` (at most
// `capacity` bytes) and returns its length, 0 when it has none.
size_t ReadBuildId(uint64_t base, uint8_t* out, size_t capacity);

// Reads the four numbers of the ".jqversion" section of the ELF file at
// `path`. False when the file has none or cannot be read.
bool ReadVersionRecord(const char* path, uint32_t out[4]);

}  // namespace platform::crash
