// Drag and drop between two of our windows: the payload and the effect
// reach both sides, the image follows the pointer, Esc and drops outside any
// target give no effect.
#include "platform/display/DragDrop.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <deque>

#include "platform/display/tests/ScreenWindows.h"
#include "platform/draw/Bitmap.h"
#include "platform/window/tests/TestWindows.h"

namespace {

using platform::DragData;
using platform::POINT;
using platform::RECT;
using screentest::ScreenWnd;

constexpr const char* kFormat = "Tessel_ImageItem";

// Takes drops of our picture items as moves and records what it saw.
struct RecordingTarget : platform::IDropTarget {
  DWORD DragEnter(const DragData& data, POINT, DWORD allowed) override {
    events.push_back("enter");
    return data.format == kFormat ? allowed & platform::DROPEFFECT_MOVE : platform::DROPEFFECT_NONE;
  }
  DWORD DragOver(POINT, DWORD allowed) override { return allowed & platform::DROPEFFECT_MOVE; }
  void DragLeave() override { events.push_back("leave"); }
  DWORD Drop(const DragData& data, POINT point, DWORD allowed) override {
    events.push_back("drop " + data.bytes);
    dropPoint = point;
    return allowed & platform::DROPEFFECT_MOVE;
  }
  std::vector<std::string> events;
  POINT dropPoint;
};

// Steps run from GLib while the drag's own loop waits: each is retried
// until it answers true.
class Script {
 public:
  void Then(std::function<bool()> step) { steps_.push_back(std::move(step)); }
  void Start() { source_ = g_timeout_add(5, &Script::Tick, this); }
  ~Script() {
    if (source_) g_source_remove(source_);
  }

 private:
  static gboolean Tick(gpointer data) {
    auto* self = static_cast<Script*>(data);
    while (!self->steps_.empty() && self->steps_.front()()) self->steps_.pop_front();
    if (!self->steps_.empty()) return G_SOURCE_CONTINUE;
    self->source_ = 0;
    return G_SOURCE_REMOVE;
  }
  std::deque<std::function<bool()>> steps_;
  guint source_ = 0;
};

class DragDropTest : public screentest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ASSERT_TRUE(source.Create(nullptr, RECT{50, 50, 250, 200}));
    ASSERT_TRUE(target.Create(nullptr, RECT{400, 50, 600, 200}));
    ASSERT_TRUE(targetChild.Create(target.m_hWnd, RECT{20, 20, 120, 100}));
    ASSERT_TRUE(platform::RegisterDragDrop(target.m_hWnd, &drops));
    ASSERT_TRUE(testsupport::ShowAndWait(source.m_hWnd));
    ASSERT_TRUE(testsupport::ShowAndWait(target.m_hWnd));
    std::uint8_t* bits;
    int stride;
    image = platform::CreateBitmap32(20, 20, &bits, &stride);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x)
        reinterpret_cast<std::uint32_t*>(bits + y * stride)[x] = 0xFF0000FF;  // blue
    platform::MarkBitmapDirty(image);
  }
  void TearDown() override {
    platform::RevokeDragDrop(target.m_hWnd);
    if (image) platform::DeleteObject(image);
  }

  // Presses on the source, whose handler runs the drag, with `script` going on meanwhile.
  DWORD DragWith(Script& script) {
    DWORD effect = 0xFF;
    sourceHandler = [&](UINT message) {
      if (message == WM_LBUTTONDOWN)
        effect =
            platform::DoDragDrop(DragData{kFormat, "item-7"},
                                 platform::DROPEFFECT_COPY | platform::DROPEFFECT_MOVE, image, POINT{5, 5});
    };
    script.Start();
    testsupport::InjectButton(source.m_hWnd, 30, 30, 1, true, 100);
    testsupport::PumpUntil([&] { return effect != 0xFF; });
    return effect;
  }

  // True once the drag is running (its window holds the capture).
  bool Dragging() const { return platform::GetCapture() != nullptr; }

  std::function<void(UINT)> sourceHandler;
  ScreenWnd source{screentest::kGrey, [this](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
                     if (sourceHandler) sourceHandler(message);
                     return std::nullopt;
                   }};
  ScreenWnd target{screentest::kGreen};
  ScreenWnd targetChild{screentest::kYellow};
  RecordingTarget drops;
  platform::HBITMAP image = nullptr;
};

TEST_F(DragDropTest, DropOnAChildOfTheTargetCarriesPayloadAndEffect) {
  windowtest::Watchdog watchdog;
  Script script;
  script.Then([&] { return Dragging(); });
  script.Then([&] {
    testsupport::InjectMotion(source.m_hWnd, 60, 60, GDK_BUTTON1_MASK);
    testsupport::InjectMotion(target.m_hWnd, 50, 50, GDK_BUTTON1_MASK);
    return true;
  });
  // The image follows the pointer, its hotspot at the pointer: its blue shows
  // right and below of (450, 100) on the screen.
  script.Then([&] { return testsupport::ScreenPixel(460, 110) == 0x0000FF; });
  script.Then([&] {
    testsupport::InjectButton(target.m_hWnd, 60, 60, 1, false, 200, GDK_BUTTON1_MASK);
    return true;
  });
  EXPECT_EQ(DragWith(script), platform::DROPEFFECT_MOVE);
  EXPECT_EQ(drops.events, (std::vector<std::string>{"enter", "drop item-7"}));
  EXPECT_EQ(drops.dropPoint.x, 460);
  EXPECT_EQ(drops.dropPoint.y, 110);
  EXPECT_EQ(platform::GetCapture(), nullptr);
}

TEST_F(DragDropTest, EscapeOrADropOutsideAnyTargetGivesNoEffect) {
  windowtest::Watchdog watchdog;
  Script cancel;
  cancel.Then([&] { return Dragging(); });
  cancel.Then([&] {
    testsupport::InjectMotion(target.m_hWnd, 50, 50, GDK_BUTTON1_MASK);
    testsupport::InjectKey(target.m_hWnd, GDK_KEY_Escape, true);
    return true;
  });
  EXPECT_EQ(DragWith(cancel), platform::DROPEFFECT_NONE);
  EXPECT_EQ(drops.events, (std::vector<std::string>{"enter", "leave"}));

  drops.events.clear();
  Script outside;
  outside.Then([&] { return Dragging(); });
  outside.Then([&] {
    testsupport::InjectMotion(target.m_hWnd, 50, 50, GDK_BUTTON1_MASK);
    testsupport::InjectMotion(source.m_hWnd, 60, 60, GDK_BUTTON1_MASK);
    testsupport::InjectButton(source.m_hWnd, 60, 60, 1, false, 300, GDK_BUTTON1_MASK);
    return true;
  });
  EXPECT_EQ(DragWith(outside), platform::DROPEFFECT_NONE);
  EXPECT_EQ(drops.events, (std::vector<std::string>{"enter", "leave"}));
}

}  // namespace
