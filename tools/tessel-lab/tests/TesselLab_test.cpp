// tessel-lab run as a program: the five dialog skins written as pictures
// match the committed screenshots (fonts pinned), the reference service is
// started on request, and wrong arguments are refused with the usage text.
#include <cairo.h>
#include <gtest/gtest.h>

#include <string>

#include "tools/testsupport/CommandOutput.h"
#include "tools/testsupport/GoldenImage.h"
#include "tools/testsupport/PinnedFonts.h"
#include "tools/testsupport/TempDir.h"

namespace {

std::string Lab(const std::string& arguments) {
  // No display: pictures are made without one.
  return std::string("env -u DISPLAY ") + TESSEL_LAB_PATH + " " + arguments + " 2>&1";
}

::testing::AssertionResult MatchesScreenshot(const std::string& actual_png, const std::string& name) {
  cairo_surface_t* surface = cairo_image_surface_create_from_png(actual_png.c_str());
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return ::testing::AssertionFailure() << "cannot read " << actual_png;
  }
  cairo_surface_flush(surface);
  // NOTE: a few pixels of anti-aliased text may round differently between
  // Cairo and Pango versions; the tolerance keeps to that.
  ::testing::AssertionResult result = testsupport::MatchesGoldenImage(
      cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
      cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface),
      std::string(TESSEL_SOURCE_DIR "/docs/screenshots/") + name, 24, 40);
  cairo_surface_destroy(surface);
  return result;
}

TEST(TesselLab, TheDialogSkinsLookAsInTheirScreenshots) {
  testsupport::TempDir dir;
  for (const char* skin : {"152", "161", "165", "166", "219"}) {
    SCOPED_TRACE(skin);
    const std::string out = dir.path().string() + "/skin-" + skin + ".png";
    const testsupport::CommandOutput run =
        testsupport::RunCommand(Lab(std::string("skin ") + skin + " --png " + out));
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(MatchesScreenshot(out, std::string("dialog-skin-") + skin + ".png"));
  }
}

TEST(TesselLab, StartsTheReferenceServiceForTheRun) {
  testsupport::TempDir dir;
  const testsupport::CommandOutput run =
      testsupport::RunCommand(Lab("--start-service skin 152 --png " + dir.path().string() + "/login.png"));
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("album service at http://127.0.0.1:"), std::string::npos) << run.out;
}

TEST(TesselLab, RefusesWhatItDoesNotKnow) {
  struct Case {
    const char* arguments;
    const char* says;
  };
  for (const Case& c :
       {Case{"skin 153 --png /dev/null", "152, 161, 165, 166, 219"}, Case{"skin --png /dev/null", "152, 161"},
        Case{"paint", "unknown command"}, Case{"", "commands:"},
        Case{"--service http://127.0.0.1:1 --start-service skin 152", "exclude each other"}}) {
    SCOPED_TRACE(c.arguments);
    const testsupport::CommandOutput run = testsupport::RunCommand(Lab(c.arguments));
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
  }
  const testsupport::CommandOutput help = testsupport::RunCommand(Lab("--help"));
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("skin"), std::string::npos) << help.out;
}

}  // namespace
