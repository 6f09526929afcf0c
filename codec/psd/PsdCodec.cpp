/*
 * Decodes a Photoshop file by checking its header, reading the composite's colour planes plus one
 * alpha plane when an extra channel is marked as alpha outside bitmap mode, and storing them in
 * the picture.
 */
#include "codec/psd/PsdCodec.h"

#include <vector>

#include "codec/psd/PsdHeader.h"
#include "codec/psd/PsdPixels.h"

bool PsdCodec::Decode(PictureFile& file) {
  PsdHeader h;
  const char* error = nullptr;
  if (!ReadPsdHeader(file, h, error)) {
    SetError(error);
    return false;
  }
  int colours = PsdColourChannels(h.mode);
  bool alpha = h.extra_is_alpha && h.channels > colours && h.mode != kPsdBitmap;
  std::vector<std::vector<uint8_t>> planes;
  if ((error = ReadPsdPlanes(file, h, colours + (alpha ? 1 : 0), planes))) {
    SetError(error);
    return false;
  }
  if (!StorePsdPlanes(h, planes, alpha, *this)) return false;
  SetType(kImagePsd);
  return true;
}
