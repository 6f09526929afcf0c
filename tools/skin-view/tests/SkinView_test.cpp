// skin-view as a user runs it, without a display: the dump, mouse scripts
// with the commands they cause, pictures, skins from another library's
// resources, and the errors of bad arguments and skins.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "codec/Picture.h"
#include "tools/testsupport/CommandOutput.h"
#include "tools/testsupport/TempDir.h"

namespace {

std::string Data(const char* name) { return std::string(TESSEL_TESTDATA_DIR) + "/" + name; }

// Runs skin-view without a display.
testsupport::CommandOutput SkinView(const std::string& arguments) {
  // `env -u DISPLAY` removes the display variable, so only the no-display paths can succeed;
  // `2>&1` puts stderr messages into `out` beside stdout.
  return testsupport::RunCommand("env -u DISPLAY " SKIN_VIEW_PATH " " + arguments + " 2>&1");
}

// Width and height from a PNG file's header; 0×0 when it is no PNG.
void PngSize(const std::string& path, unsigned* width, unsigned* height) {
  std::ifstream in(path, std::ios::binary);
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  // `in` turns false when fewer than 24 bytes could be read, so a missing or short file gives 0×0.
  // Otherwise the PNG signature's first bytes and the IHDR chunk name at offsets 12 to 15 are
  // checked.
  const bool png = in && header[0] == 0x89 && header[1] == 'P' && header[12] == 'I' && header[13] == 'H';
  // Reads a big-endian 32-bit value; bytes 00 00 01 40 at offset 16 give a width of 320.
  auto be32 = [&](int at) {
    return (unsigned{header[at]} << 24) | (unsigned{header[at + 1]} << 16) | (unsigned{header[at + 2]} << 8) |
           header[at + 3];
  };
  *width = png ? be32(16) : 0;
  *height = png ? be32(20) : 0;
}

TEST(SkinView, DumpsTheDocumentWithoutADisplay) {
  const auto run = SkinView("'" + Data("close.xml") + "' --dump");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("--- Window Element, id = Main"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("--- Button Element, id = Close"), std::string::npos) << run.out;
  // The dump is written with fwrite to stdout unchanged, so the CR LF line ends of the dump
  // survive.
  EXPECT_NE(run.out.find("\r\n"), std::string::npos) << "the dump keeps its CR LF lines";
}

TEST(SkinView, WritesWhatTheWindowPaintsAtTheAskedSize) {
  testsupport::TempDir dir;
  const std::string png = (dir / "out.png").string();
  // --size resizes the window after it is made, so the PNG header must show 320×240 and not the
  // skin's own size.
  const auto run = SkinView("'" + Data("close.xml") + "' --size 320,240 --png '" + png + "'");
  ASSERT_EQ(run.status, 0) << run.out;
  unsigned width = 0, height = 0;
  PngSize(png, &width, &height);
  EXPECT_EQ(width, 320u);
  EXPECT_EQ(height, 240u);
}

TEST(SkinView, ReadsSkinsFromAnotherLibrarysResources) {
  const auto run = SkinView("'res://1|XML' --module " SKIN_VIEW_MODULE " --dump");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("id = FromModule"), std::string::npos) << run.out;
  const auto without = SkinView("'res://1|XML' --dump");
  EXPECT_EQ(without.status, 1) << "the program itself has no such resource: " << without.out;
}

// Status 2 comes from argument parsing and from a script that does not parse. Status 1 comes from
// a skin or library that does not load. Each message must appear in the merged output.
TEST(SkinView, ExplainsBadArgumentsAndSkinsThatDoNotLoad) {
  const struct {
    std::string arguments;
    int status;
    const char* says;
  } cases[] = {
      {"", 2, "no skin location"},
      {"'" + Data("close.xml") + "' --size 10", 2, "--size wants W,H"},
      {"'" + Data("close.xml") + "' --frobnicate", 2, "unexpected argument"},
      {"'" + Data("close.xml") + "' --events 'click 1,2'", 2, "click 1,2"},
      {"'" + Data("missing.xml") + "' --dump", 1, "cannot open"},
      {"'" + Data("close.xml") + "' --module /nonexistent/lib.so --dump", 1, "cannot load"},
  };
  for (const auto& c : cases) {
    const auto run = SkinView(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.out;
    EXPECT_NE(run.out.find(c.says), std::string::npos) << c.arguments << "\n" << run.out;
  }
}

// The coordinates depend on close.xml's layout. A trailing "\n" in each search makes the number
// match exactly and not as a prefix. In script mode, system commands are only reported, so the
// window survives the close.
TEST(SkinView, PrintsTheCloseCommandOfAClickAndNothingForAPressReleasedOutside) {
  const auto click = SkinView("'" + Data("close.xml") + "' --events 'move 180,16; down 180,16; up 180,16'");
  ASSERT_EQ(click.status, 0) << click.out;
  EXPECT_NE(click.out.find("syscommand 61536\n"), std::string::npos) << click.out;
  EXPECT_NE(click.out.find("event click Close\n"), std::string::npos) << click.out;

  const auto link = SkinView("'" + Data("close.xml") + "' --events 'move 20,65; down 20,65; up 20,65'");
  EXPECT_NE(link.out.find("command 32019\n"), std::string::npos) << link.out;
  // Finding the command on two consecutive lines would mean it was sent again as the event bubbled
  // up to the parents.
  EXPECT_EQ(link.out.find("command 32019\ncommand 32019"), std::string::npos) << "sent once despite bubbling";

  // A press on Close released elsewhere still reports mousedown, but no command of any kind.
  const auto outside =
      SkinView("'" + Data("close.xml") + "' --events 'move 180,16; down 180,16; move 100,50; up 100,50'");
  ASSERT_EQ(outside.status, 0) << outside.out;
  EXPECT_EQ(outside.out.find("command"), std::string::npos) << outside.out;
  EXPECT_NE(outside.out.find("event mousedown Close"), std::string::npos) << outside.out;
}

// Builds a 40×40 24-bit picture with a 4-pixel magenta border around a green middle. It is used as
// the background of a Transparent window, which is expected to leave the border outside the
// window's shape.
TEST(SkinView, APictureOfAShapedWindowIsTransparentOutsideItsShape) {
  testsupport::TempDir dir;
  const std::string ring = (dir / "ring.png").string();
  Picture p(kImagePng);
  ASSERT_TRUE(p.Create(40, 40, 24));
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      // The key colour covers every pixel within 4 of an edge: x or y in 0..3 or 36..39.
      const bool key = x < 4 || y < 4 || x >= 36 || y >= 36;
      uint8_t* px = p.Row(y) + x * 3;
      px[0] = key ? 255 : 40;
      px[1] = key ? 0 : 160;
      px[2] = key ? 255 : 40;
    }
  ASSERT_TRUE(p.SaveToFile(ring, kImagePng));
  const std::string skin = (dir / "shaped.xml").string(), png = (dir / "shaped.png").string();
  // The temporary ofstream closes, and so flushes, the skin file at the end of this statement,
  // before skin-view reads it.
  std::ofstream(skin) << "<Vell ID=\"S\"><Window ID=\"W\" Width=\"40\" Height=\"40\" Transparent=\"yes\" "
                         "ImageBackground=\"" << ring << "\" /></Vell>";
  const auto run = SkinView("'" + skin + "' --png '" + png + "'");
  ASSERT_EQ(run.status, 0) << run.out;
  Picture out;
  ASSERT_TRUE(out.LoadFromFile(png, kImagePng)) << out.LastError();
  ASSERT_TRUE(out.HasAlpha());
  // (1,1) and (38,20) lie in the border ring; (20,20) lies in the middle.
  EXPECT_EQ(out.AlphaRow(1)[1], 0) << "the magenta ring is outside the window";
  EXPECT_EQ(out.AlphaRow(20)[38], 0);
  EXPECT_EQ(out.AlphaRow(20)[20], 255) << "the middle is window";
}

}  // namespace
