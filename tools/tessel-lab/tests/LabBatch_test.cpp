// tessel-lab progress and errors run as a program against the reference
// service it starts: the batch goes up, the summary and the failures are
// printed, the quota is asked for, and --png writes the window at the end.
#include <cairo.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tools/testsupport/CommandOutput.h"
#include "tools/testsupport/TempDir.h"

namespace {

std::string Lab(const std::string& arguments) {
  return std::string("env -u DISPLAY ") + TESSEL_LAB_PATH + " --start-service " + arguments + " 2>&1";
}

std::string Sample(const char* name) { return std::string(TESSEL_SOURCE_DIR "/resources/samples/") + name; }

// Width and height of a PNG file (0 × 0 when it does not read).
std::pair<int, int> PngSize(const std::string& path) {
  cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
  std::pair<int, int> size{0, 0};
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    size = {cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
  }
  cairo_surface_destroy(surface);
  return size;
}

TEST(TesselLabBatch, ProgressUploadsThePicturesAndWritesTheFinishedWindow) {
  testsupport::TempDir dir;
  const std::string out = dir.path().string() + "/progress.png";
  const testsupport::CommandOutput run = testsupport::RunCommand(
      Lab("--png " + out + " progress --tags 湖 " + Sample("meadow.jpg") + " " + Sample("sunset.jpg")));
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("所有文件上传完毕。"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("quota requested"), std::string::npos) << run.out;
  EXPECT_EQ(PngSize(out), (std::pair<int, int>{349, 263}));
}

TEST(TesselLabBatch, ErrorsListsTheFailuresOfTheBatch) {
  testsupport::TempDir dir;
  const std::string broken = dir.path().string() + "/broken.jpg";
  std::ofstream(broken) << "not a picture";
  const std::string out = dir.path().string() + "/errors.png";
  const testsupport::CommandOutput run =
      testsupport::RunCommand(Lab("--png " + out + " errors " + Sample("sky.png") + " " + broken));
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("上传成功1个文件，失败1个文件。"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("failed: " + broken + ": 无法访问文件(可能是源文件已损坏)"), std::string::npos)
      << run.out;
  EXPECT_EQ(PngSize(out), (std::pair<int, int>{349, 263}));
}

TEST(TesselLabBatch, RefusesABatchWithoutPictures) {
  const testsupport::CommandOutput run = testsupport::RunCommand(Lab("--png /dev/null progress --tags x"));
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find("give the pictures"), std::string::npos) << run.out;
}

}  // namespace
