// Helpers of the painting tests: a real (hidden) host window for documents,
// skin texts written to disk with absolute picture paths, and pixel reads.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/draw/Bitmap.h"
#include "platform/window/Window.h"
#include "skin/Document.h"
#include "skin/elements/WindowElement.h"
#include "skin/paint/Render.h"
#include "skin/paint/Surface.h"
#include "tools/testsupport/TempDir.h"

namespace painttest {

// The folder of the test pictures and skins, and of the committed renders.
inline const std::string kPictures = TESSEL_SOURCE_DIR "/skin/testdata/paint";
inline const std::string kGolden = TESSEL_SOURCE_DIR "/skin/testdata/golden";

// A hidden top-level window of the window core (no display needed): window
// elements take it as their host and may move and size it.
class HostView : public VELL::IAbstractView {
 public:
  HostView() {
    static const bool registered = [] {
      platform::WNDCLASS window_class;
      window_class.lpfnWndProc = &platform::DefWindowProc;
      window_class.lpszClassName = "SkinPaintTestHost";
      return platform::RegisterClass(window_class);
    }();
    (void)registered;
    hwnd_ = platform::CreateWindowEx(0, "SkinPaintTestHost", "", 0, 0, 0, 10, 10, nullptr, 0, nullptr);
  }
  ~HostView() override { platform::DestroyWindow(hwnd_); }
  HWND GetHostWindow() override { return hwnd_; }

 private:
  HWND hwnd_ = nullptr;
};

// A loaded skin with its host and window element.
struct Skin {
  std::unique_ptr<HostView> view = std::make_unique<HostView>();
  std::unique_ptr<VELL::Document> document;
  VELL::WindowElement* window = nullptr;

  template <class T>
  T* Find(const std::string& id) const {
    return dynamic_cast<T*>(document->FindById(id));
  }
};

// Loads a skin file.
inline Skin LoadSkin(const std::string& path) {
  Skin skin;
  skin.document = std::make_unique<VELL::Document>(skin.view.get());
  const bool loaded = skin.document->Load(path);
  EXPECT_TRUE(loaded) << path << ": " << skin.document->LastError();
  skin.window = dynamic_cast<VELL::WindowElement*>(skin.document->FindByTag("Window"));
  EXPECT_NE(skin.window, nullptr) << path;
  return skin;
}

// Loads skin text written to a temporary file; "@/" in it stands for the
// folder of the test pictures.
inline Skin LoadSkinText(std::string xml) {
  for (size_t at = xml.find("@/"); at != std::string::npos; at = xml.find("@/", at)) {
    xml.replace(at, 1, kPictures);
  }
  testsupport::TempDir dir("skin-paint");
  return LoadSkin(dir.WriteFile("skin.xml", xml).string());
}

// The colour of a pixel of a bitmap surface as 0xRRGGBB (opaque pixels).
inline uint32_t PixelAt(const VELL::Surface& surface, int x, int y) {
  platform::FlushBitmap(surface.Bitmap());
  int stride = 0;
  const uint8_t* p =
      platform::GetBitmapBits(surface.Bitmap(), &stride) + static_cast<size_t>(y) * stride + x * 4;
  return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

// Renders a skin's window at its own size; fails the test when it cannot.
inline std::unique_ptr<VELL::Surface> Render(const Skin& skin, int width, int height) {
  auto surface = VELL::RenderWindow(*skin.window, width, height);
  EXPECT_NE(surface, nullptr);
  return surface;
}

// Compares a rendered surface with 8-bit RGBA bytes (alpha ignored: renders
// are opaque) within a tolerance per channel; names the first few misses.
inline ::testing::AssertionResult SameAsRgba(const VELL::Surface& surface, const std::string& rgba, int width,
                                             int height, int tolerance = 0) {
  if (surface.Width() != width || surface.Height() != height ||
      rgba.size() != static_cast<size_t>(width) * height * 4) {
    return ::testing::AssertionFailure() << "size " << surface.Width() << "x" << surface.Height() << " vs "
                                         << width << "x" << height << " (" << rgba.size() << " bytes)";
  }
  int misses = 0;
  std::string where;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t ours = PixelAt(surface, x, y);
      const auto* theirs = reinterpret_cast<const uint8_t*>(&rgba[(static_cast<size_t>(y) * width + x) * 4]);
      const int dr = std::abs(static_cast<int>((ours >> 16) & 0xFF) - theirs[0]);
      const int dg = std::abs(static_cast<int>((ours >> 8) & 0xFF) - theirs[1]);
      const int db = std::abs(static_cast<int>(ours & 0xFF) - theirs[2]);
      if (std::max({dr, dg, db}) > tolerance) {
        if (++misses <= 5) {
          char text[96];
          std::snprintf(text, sizeof text, " (%d,%d) ours #%06X theirs #%02X%02X%02X;", x, y, ours, theirs[0],
                        theirs[1], theirs[2]);
          where += text;
        }
      }
    }
  }
  if (misses == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << misses << " pixels differ:" << where;
}

}  // namespace painttest
