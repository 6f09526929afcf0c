#include "control/windows/WindowIcons.h"

#include "codec/Picture.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/DrawObjects.h"

namespace window_icons {

platform::HICON LoadIconPicture(unsigned id) {
  // NOTE: the codec looks the resource up in the module that calls it, so
  // this call must stay inside the control library.
  Picture picture;
  if (!picture.LoadFromResource(id, "PNG", kImagePng) || !picture.HasPixels()) return nullptr;
  std::uint8_t* bits = nullptr;
  int stride = 0;
  platform::HBITMAP icon = platform::CreateBitmap32(picture.Width(), picture.Height(), &bits, &stride);
  if (icon == nullptr) return nullptr;
  // Painted over nothing, the picture leaves exactly its own premultiplied pixels.
  platform::HDC dc = platform::CreateCompatibleDC(nullptr);
  platform::HBITMAP old = platform::SelectObject(dc, icon);
  picture.Paint(dc, 0, 0, picture.Width(), picture.Height(), nullptr, false);
  platform::SelectObject(dc, old);
  platform::DeleteDC(dc);
  return icon;
}

}  // namespace window_icons
