// tessel-upload --gui end to end: the program on the private X server, driven
// as a person drives it, with real pointer and key events from xdotool (the
// password typed in the login window, the album picked from the drop-down
// list, the tags typed, the buttons pressed), and the album service's
// inventory read afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <utility>

#include "tools/tessel-upload/tests/UploadFixture.h"
#include "tools/testsupport/PrivateDisplay.h"

namespace uploadtest {
namespace {

// Runs xdotool on the private display; its standard output.
std::string Xdotool(const std::string& arguments) {
  std::string out;
  FILE* pipe = popen(("xdotool " + arguments + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
  pclose(pipe);
  return out;
}

class GuiUploadTest : public UploadTest {
 protected:
  void SetUp() override {
    if (testsupport::UsePrivateDisplay().empty()) GTEST_SKIP() << "Xvfb did not start";
    // A GTK warning in the uploader is its fault, not the test's: it is told, not fatal.
    gdebug_.emplace("G_DEBUG", nullptr);
  }

  // The announcement of `window` from the program's JSON events (waits for it).
  std::string AwaitWindow(UploadProcess& run, const std::string& window) {
    const std::string key = "\"window\":\"" + window + "\"";
    EXPECT_TRUE(run.WaitForOutput(key)) << run.Out() << run.Err();
    const std::string& out = run.Out();
    size_t at = out.rfind(key);
    if (at == std::string::npos) return {};
    size_t begin = out.rfind('\n', at);
    size_t end = out.find('\n', at);
    return out.substr(begin == std::string::npos ? 0 : begin + 1,
                      end == std::string::npos ? end : end - begin);
  }

  // The X window of the visible top-level window titled `title` (the newest).
  static std::string WindowId(const std::string& title) {
    std::string ids = Xdotool("search --sync --onlyvisible --name '^" + title + "$'");
    while (!ids.empty() && ids.back() == '\n') ids.pop_back();
    size_t last = ids.rfind('\n');
    return last == std::string::npos ? ids : ids.substr(last + 1);
  }

  // Clicks the control `name` of an announced window with the pointer.
  static void Click(const std::string& announcement, const std::string& name) {
    std::smatch match;
    const std::regex title("\"title\":\"([^\"]*)\"");
    const std::regex at("\"" + name + "\":\\[(-?\\d+),(-?\\d+)\\]");
    ASSERT_TRUE(std::regex_search(announcement, match, title)) << announcement;
    const std::string id = WindowId(match[1]);
    ASSERT_FALSE(id.empty()) << match[1];
    ASSERT_TRUE(std::regex_search(announcement, match, at)) << name << " in " << announcement;
    Xdotool("mousemove --window " + id + " " + match[1].str() + " " + match[2].str() + " click 1");
  }
  static void Type(const std::string& text) { Xdotool("type --delay 30 '" + text + "'"); }

  std::vector<std::string> GuiArgs(std::vector<std::string> pictures) const {
    std::vector<std::string> args{"--gui", "--json", "--service", service_.base_url(), "-u", "demo"};
    args.insert(args.end(), pictures.begin(), pictures.end());
    return args;
  }

  std::optional<ScopedEnv> gdebug_;
};

TEST_F(GuiUploadTest, APersonLogsInChoosesTheAlbumAndUploadsThroughTheWindows) {
  fs::path folder = SampleFolder({"meadow.jpg", "sky.png", "西湖.jpg"});
  UploadProcess run(GuiArgs(
      {(folder / "meadow.jpg").string(), (folder / "sky.png").string(), (folder / "西湖.jpg").string()}));

  // No password is stored or given: the login window opens with the name of -u.
  std::string login = AwaitWindow(run, "login");
  Click(login, "password");
  Type("demo");
  Click(login, "login");

  // The album window: the second album is picked from the drop-down list, tags are typed.
  std::string album = AwaitWindow(run, "album");
  ASSERT_TRUE(Has(run.Out(), "\"event\":\"logged_in\",\"user\":\"demo\""));
  // The click opens the list and gives the box the keyboard; the pointer
  // would pick whatever it lands on in the open list, so the list is closed
  // again and Up moves the choice from the first album made to the one above it.
  Click(album, "albums");
  Xdotool("sleep 0.5 key Escape sleep 0.2 key Up");
  Click(album, "tags");
  Type("lake");
  Click(album, "upload");
  ASSERT_TRUE(run.WaitForOutput("\"event\":\"album_chosen\",\"id\":\"2\"")) << run.Out() << run.Err();

  // The progress window uploads the batch; its Cancel has become Close.
  std::string progress = AwaitWindow(run, "progress");
  ASSERT_TRUE(run.WaitForOutput("\"event\":\"batch_finished\",\"pictures\":3,\"succeeded\":3,\"failed\":0"))
      << run.Out() << run.Err();
  Click(progress, "cancel");

  EXPECT_EQ(run.Finish(), 0) << run.Out() << run.Err();
  const std::string inventory = Inventory();
  EXPECT_TRUE(Has(inventory, "album 1 \"我的相册\", 0 pictures")) << inventory;
  EXPECT_TRUE(Has(inventory, "album 2 \"Travel 旅行\", 3 pictures")) << inventory;
  for (const char* title : {"\"meadow\"", "\"sky\"", "\"西湖\""}) EXPECT_TRUE(Has(inventory, title)) << title;
  EXPECT_EQ(Count(inventory, "tags [lake]"), 3u) << inventory;
}

TEST_F(GuiUploadTest, CancellingTheLoginOrTheAlbumWindowSendsNothingAndExitsTwo) {
  fs::path folder = SampleFolder({"sky.png"});
  {
    UploadProcess run(GuiArgs({(folder / "sky.png").string()}));
    Click(AwaitWindow(run, "login"), "cancel");
    EXPECT_EQ(run.Finish(), 2) << run.Out() << run.Err();
  }
  {
    // A password given on the command line logs in without the login window.
    std::vector<std::string> args = GuiArgs({(folder / "sky.png").string()});
    args.insert(args.begin(), {"-p", "demo"});
    UploadProcess run(args);
    std::string album = AwaitWindow(run, "album");
    EXPECT_FALSE(Has(run.Out(), "\"window\":\"login\""));
    Xdotool("key Escape");
    EXPECT_EQ(run.Finish(), 2) << run.Out() << run.Err();
  }
  EXPECT_TRUE(Has(Inventory(), "0 pictures, 0 bytes")) << Inventory();
}

}  // namespace
}  // namespace uploadtest

namespace uploadtest {
namespace {

TEST_F(GuiUploadTest, AFailedPictureIsListedAfterTheQuestionAndTheExitIsOne) {
  // The service refuses the first picture's registration.
  ASSERT_EQ(HttpGet("/_test/fault?path=/upload/upload_receive.php&garbage=1&times=1"), "+OK");
  fs::path folder = SampleFolder({"meadow.jpg", "sky.png"});
  std::vector<std::string> args = GuiArgs({(folder / "meadow.jpg").string(), (folder / "sky.png").string()});
  args.insert(args.begin(), {"-p", "demo"});
  UploadProcess run(args);
  std::string album = AwaitWindow(run, "album");
  Click(album, "upload");
  ASSERT_TRUE(run.WaitForOutput("\"event\":\"batch_finished\",\"pictures\":2,\"succeeded\":1,\"failed\":1"))
      << run.Out() << run.Err();
  // "查看详细错误信息": the pointer goes over the box and Return answers Yes.
  ASSERT_TRUE(run.WaitForOutput("\"text\":\"查看详细错误信息\"")) << run.Out();
  std::smatch match;
  const std::string out = run.Out();
  ASSERT_TRUE(std::regex_search(out, match, std::regex("\"event\":\"message_box\",\"title\":\"([^\"]*)\"")));
  const std::string box = WindowId(match[1]);
  Xdotool("mousemove --window " + box + " 20 20 sleep 0.2 key Return");
  Click(AwaitWindow(run, "errors"), "ok");
  Click(AwaitWindow(run, "progress"), "cancel");
  EXPECT_EQ(run.Finish(), 1) << run.Out() << run.Err();
  EXPECT_EQ(Count(Inventory(), "    picture "), 1u) << Inventory();
  EXPECT_TRUE(Has(Inventory(), "\"sky\"")) << Inventory();
}

}  // namespace
}  // namespace uploadtest
