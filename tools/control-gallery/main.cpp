// control-gallery: every drawn control in each state, in one window.
//   control-gallery            shows the window until it is closed
//   control-gallery --png OUT  writes what the window paints, without a display
#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/display/Display.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/DrawObjects.h"
#include "platform/window/Messaging.h"
#include "platform/window/WindowState.h"
#include "tools/control-gallery/ControlGallery.h"

namespace {

int WritePng(gallery::CControlGallery& window, const char* path) {
  using namespace platform;
  const int width = gallery::CControlGallery::kWidth, height = gallery::CControlGallery::kHeight;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
  HBITMAP old = SelectObject(dc, bitmap);
  window.Print(dc);
  FlushBitmap(bitmap);
  int stride = 0;
  unsigned char* bits = GetBitmapBits(bitmap, &stride);
  cairo_surface_t* surface = cairo_image_surface_create_for_data(bits, CAIRO_FORMAT_ARGB32, width, height, stride);
  cairo_status_t status = cairo_surface_write_to_png(surface, path);
  cairo_surface_destroy(surface);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  if (status != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "control-gallery: cannot write %s: %s\n", path, cairo_status_to_string(status));
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* png = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc) {
      png = argv[++i];
    } else {
      std::fprintf(stderr, "usage: control-gallery [--png OUT.png]\n");
      return 2;
    }
  }
  if (!png) platform::InstallDisplay();
  gallery::CControlGallery window;
  if (!window.Create()) {
    std::fprintf(stderr, "control-gallery: the window could not be made\n");
    return 1;
  }
  if (png) return WritePng(window, png);
  if (!platform::StartDisplay()) {
    std::fprintf(stderr, "control-gallery: no display (is DISPLAY set?)\n");
    return 1;
  }
  platform::ShowWindow(window.m_hWnd, SW_SHOW);
  // The tip is a top-level window of its own, made before there was a
  // screen: it is shown over the gallery as the picture shows it.
  if (!window.ToolTip().ShownText().empty()) {
    platform::ShowWindow(window.ToolTip().m_hWnd, SW_HIDE);
    platform::ShowWindow(window.ToolTip().m_hWnd, SW_SHOWNA);
  }
  return platform::RunMessageLoop();
}
