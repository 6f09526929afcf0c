// What the tests of the drawn controls share: the private X server, a
// top-level window that records the commands of its children, pictures of
// windows as painted, and the committed PNG strips read independently of the
// code under test (through Cairo).
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/controls/ControlMessages.h"
#include "platform/controls/PrintWindow.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/DrawObjects.h"
#include "platform/draw/Shapes.h"
#include "platform/draw/SystemIcons.h"
#include "platform/window/Painting.h"
#include "platform/window/Window.h"
#include "platform/window/WindowState.h"
#include "platform/window/Wnd.h"
#include "tools/testsupport/DisplayTest.h"

namespace widget_tests {

using namespace platform;

// Pixels as 0xAARRGGBB, top-down.
struct Image {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A picture of a window and its children as the display composites them.
inline Image Render(HWND hwnd) {
  using namespace platform;
  RECT client;
  GetClientRect(hwnd, &client);
  Image image;
  image.width = client.right;
  image.height = client.bottom;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, image.width, image.height);
  HBITMAP old = SelectObject(dc, bitmap);
  PrintWindowTree(hwnd, dc);
  FlushBitmap(bitmap);
  int stride = 0;
  const std::uint8_t* bits = GetBitmapBits(bitmap, &stride);
  for (int y = 0; y < image.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(bits + static_cast<size_t>(y) * stride);
    image.pixels.insert(image.pixels.end(), row, row + image.width);
  }
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return image;
}

// A committed picture of the library's resources, read by Cairo.
inline Image ReadPng(const std::string& path) {
  Image image;
  cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(surface);
    image.width = cairo_image_surface_get_width(surface);
    image.height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < image.height; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(y) * stride);
      image.pixels.insert(image.pixels.end(), row, row + image.width);
    }
  }
  cairo_surface_destroy(surface);
  return image;
}

inline Image Strip(int resource) {
  static const char* const kNames[][2] = {{"147", "147-button-delete"}, {"148", "148-button-start"},
                                          {"149", "149-button"},        {"150", "150-icon-start"},
                                          {"158", "158-icon-add"},      {"167", "167-icon-delete"},
                                          {"212", "212-radio"}};
  for (const auto& name : kNames) {
    if (std::to_string(resource) == name[0]) {
      return ReadPng(std::string(TESSEL_SOURCE_DIR "/resources/pictures/") + name[1] + ".png");
    }
  }
  return Image{};
}

// A premultiplied pixel over an opaque colour given as a platform colour (0x00BBGGRR).
inline std::uint32_t Over(std::uint32_t pixel, platform::COLORREF fill) {
  const unsigned a = pixel >> 24;
  auto channel = [&](int shift, unsigned below) {
    return ((pixel >> shift) & 0xFF) + (below * (255 - a) + 127) / 255;
  };
  return 0xFF000000u | (channel(16, platform::GetRValue(fill)) << 16) |
         (channel(8, platform::GetGValue(fill)) << 8) | channel(0, platform::GetBValue(fill));
}

inline int Difference(std::uint32_t a, std::uint32_t b) {
  int most = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    most = std::max(most,
                    std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  }
  return most;
}

// Whether the block of `shown` at (x, y) is the block of `strip` at (sx, sy)
// laid over `fill`, within a small tolerance.
inline ::testing::AssertionResult ShowsPiece(const Image& shown, int x, int y, const Image& strip, int sx,
                                             int sy, int width, int height, platform::COLORREF fill) {
  for (int dy = 0; dy < height; ++dy) {
    for (int dx = 0; dx < width; ++dx) {
      const std::uint32_t expected = Over(strip.At(sx + dx, sy + dy), fill);
      const std::uint32_t actual = shown.At(x + dx, y + dy) | 0xFF000000u;
      if (Difference(expected, actual) > 3) {
        return ::testing::AssertionFailure()
               << "pixel (" << x + dx << "," << y + dy << ") is " << std::hex << actual << ", the strip's ("
               << std::dec << sx + dx << "," << sy + dy << ") over the fill is " << std::hex << expected;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// A top-level window on the screen that holds controls and records their commands.
class CHost : public platform::CWnd {
 public:
  static constexpr platform::COLORREF kBack = platform::RGB(0xFF, 0xFF, 0xFF);

  CHost(int width, int height) {
    CreateEx(0, RegisterWndClass(0), "host", WS_POPUP, platform::RECT{100, 100, 100 + width, 100 + height},
             nullptr, 0);
  }
  ~CHost() override { DestroyWindow(); }

  bool Show() { return testsupport::ShowAndWait(m_hWnd); }

  std::vector<std::pair<UINT, UINT>> commands;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND) {
      commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
      return 0;
    }
    if (message == WM_ERASEBKGND) return 1;
    if (message == WM_PAINT) {
      platform::PAINTSTRUCT paint;
      if (HDC dc = platform::BeginPaint(m_hWnd, &paint)) {
        platform::RECT client;
        platform::GetClientRect(m_hWnd, &client);
        platform::FillSolidRect(dc, client, kBack);
      }
      platform::EndPaint(m_hWnd, &paint);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Screen tests start the private X server; icons are the drawing layer's own,
// so that pictures do not depend on the desktop's icon theme.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::StartTestDisplay()) GTEST_SKIP() << "no X server for screen tests";
    platform::SetSystemIconProvider(nullptr);
  }
};

// Waits until everything posted to the host before now has been handled: a
// marker command posted behind it comes through.
constexpr UINT kMarkerCommand = 0xBEEF;
inline bool Drained(CHost& host) {
  host.PostMessage(WM_COMMAND, MAKEWPARAM(kMarkerCommand, 0), 0);
  return testsupport::PumpUntil(
      [&] { return !host.commands.empty() && host.commands.back().first == kMarkerCommand; }, 3000);
}

// The centre of a child window in its top-level's client coordinates.
inline platform::POINT CentreOf(HWND child) {
  platform::RECT rect;
  platform::GetClientRect(child, &rect);
  platform::POINT point{rect.right / 2, rect.bottom / 2};
  platform::ClientToScreen(child, &point);
  platform::ScreenToClient(platform::GetTopLevelWindow(child), &point);
  return point;
}

}  // namespace widget_tests
