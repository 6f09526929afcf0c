// Files dragged from another program (a GTK window in a process of its own,
// as a file manager) and dropped on one of our windows arrive as paths.
#include <gtest/gtest.h>
#include <stdio.h>

#include "platform/display/DragDrop.h"
#include "platform/display/tests/ScreenWindows.h"
#include "platform/window/tests/TestWindows.h"
#include "tools/testsupport/TempDir.h"

namespace {

using platform::RECT;
using screentest::ScreenWnd;

struct FileTarget : platform::IDropTarget {
  DWORD DragEnter(const platform::DragData& data, platform::POINT, DWORD allowed) override {
    return data.format == platform::kFileDropFormat ? allowed : platform::DROPEFFECT_NONE;
  }
  DWORD DragOver(platform::POINT, DWORD allowed) override { return allowed; }
  void DragLeave() override {}
  DWORD Drop(const platform::DragData& data, platform::POINT, DWORD allowed) override {
    paths = platform::FilePathsOf(data);
    return allowed;
  }
  std::vector<std::string> paths;
};

class FileDropTest : public screentest::ScreenTest {};

TEST_F(FileDropTest, FilesFromAnotherProgramArriveAsPaths) {
  windowtest::Watchdog watchdog(20000);
  testsupport::TempDir dir;
  std::string first = dir.WriteFile("照片 1.jpg", "x").string();
  std::string second = dir.WriteFile("b.png", "y").string();
  ScreenWnd window(screentest::kGrey), child(screentest::kBlue);
  ASSERT_TRUE(window.Create(nullptr, RECT{300, 100, 500, 250}));
  ASSERT_TRUE(child.Create(window.m_hWnd, RECT{20, 20, 120, 100}));
  FileTarget target;
  ASSERT_TRUE(platform::RegisterDragDrop(window.m_hWnd, &target));
  ASSERT_TRUE(testsupport::ShowAndWait(window.m_hWnd));

  std::string command = std::string(FILE_DRAG_SOURCE_PATH) + " 50 100 '" + first + "' '" + second + "'";
  FILE* source = popen(command.c_str(), "r");
  ASSERT_NE(source, nullptr);
  char line[64] = {};
  ASSERT_NE(fgets(line, sizeof line, source), nullptr);
  ASSERT_STREQ(line, "ready\n");
  // Runs beside our loop, since the drag is a conversation of both programs
  // with the X server.
  ASSERT_TRUE(testsupport::RunXdotool(
      "mousemove --sync 100 140 mousedown 1 mousemove --sync 120 150 mousemove --sync 200 160 "
      "mousemove --sync 340 140 sleep 0.2 mousemove --sync 350 150 sleep 0.2 mouseup 1 &"));
  EXPECT_TRUE(testsupport::PumpUntil([&] { return !target.paths.empty(); }, 10000));
  EXPECT_EQ(target.paths, (std::vector<std::string>{first, second}));
  platform::RevokeDragDrop(window.m_hWnd);
  testsupport::RunXdotool("search --name file-drag-source windowkill");
  pclose(source);
}

}  // namespace
