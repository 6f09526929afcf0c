// Two tessel-upload runs at the same time, converting pictures of the same
// names: each run must send its own pictures, and leave nothing behind in the
// temporary folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tools/album-service/testing/AlbumServiceProcess.h"
#include "tools/http-testserver/ScopedEnvironment.h"
#include "tools/tessel-upload/tests/UploadProcess.h"
#include "tools/testsupport/TempDir.h"

namespace {

namespace fs = std::filesystem;
using albumservice::testing::AlbumServiceProcess;
using uploadtest::UploadProcess;

void PutLe(std::string* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A 24-bit bitmap of one colour: bitmaps are always converted to JPEG.
void WriteBitmap(const fs::path& path, int width, int height, uint8_t grey) {
  uint32_t row = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  std::string bmp = "BM";
  PutLe(&bmp, 54 + row * height, 4);
  PutLe(&bmp, 0, 4);
  PutLe(&bmp, 54, 4);
  PutLe(&bmp, 40, 4);
  PutLe(&bmp, width, 4);
  PutLe(&bmp, height, 4);
  PutLe(&bmp, 1, 2);
  PutLe(&bmp, 24, 2);
  for (int i = 0; i < 6; ++i) PutLe(&bmp, 0, 4);
  bmp.append(static_cast<size_t>(row) * height, static_cast<char>(grey));
  std::ofstream(path, std::ios::binary) << bmp;
}

// Width and height from the frame header of a JPEG file; 0 x 0 when none.
std::pair<int, int> JpegSize(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string data((std::istreambuf_iterator<char>(in)), {});
  auto byte = [&](size_t i) { return static_cast<uint8_t>(data[i]); };
  for (size_t at = 2; at + 9 < data.size() && byte(at) == 0xFF;) {
    uint8_t marker = byte(at + 1);
    bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) return {byte(at + 7) << 8 | byte(at + 8), byte(at + 5) << 8 | byte(at + 6)};
    at += 2 + (byte(at + 2) << 8 | byte(at + 3));
  }
  return {0, 0};
}

// The stored file of every picture, by album name and title, from the
// service's inventory.
std::map<std::string, std::map<std::string, std::string>> StoredFiles(const std::string& inventory) {
  std::map<std::string, std::map<std::string, std::string>> albums;
  std::regex albumLine(R"re(^  album \d+ "([^"]*)")re");
  std::regex pictureLine(R"re(^    picture \d+ "([^"]*)" \S+ \d+ bytes, file (\S+),)re");
  std::string album;
  std::istringstream lines(inventory);
  std::smatch match;
  for (std::string line; std::getline(lines, line);) {
    if (std::regex_search(line, match, albumLine)) album = match[1];
    if (std::regex_search(line, match, pictureLine)) albums[album][match[1]] = match[2];
  }
  return albums;
}

TEST(ConcurrentRunsTest, SameNamedPicturesOfTwoRunsNeverMix) {
  testsupport::TempDir dir;
  AlbumServiceProcess service;
  // Both runs and this test share one temporary folder, as two runs of one
  // user on one machine do.
  fs::path temp = dir.path() / "tmp";
  fs::create_directories(temp);
  testserver::ScopedEnvironment env;
  env.Set("TMPDIR", temp.string());

  // Run "a" sends pictures 600+n wide, run "b" 700+n wide, all named p<n>.bmp.
  constexpr int kPictures = 16;
  const std::map<std::string, int> widths = {{"a", 600}, {"b", 700}};
  std::vector<std::unique_ptr<UploadProcess>> runs;
  for (const auto& [run, width] : widths) {
    fs::path folder = dir.path() / run;
    fs::create_directories(folder);
    for (int n = 1; n <= kPictures; ++n)
      WriteBitmap(folder / ("p" + std::to_string(n) + ".bmp"), width + n, 450, run == "a" ? 40 : 200);
  }
  for (const auto& [run, width] : widths) {
    runs.push_back(std::make_unique<UploadProcess>(
        std::vector<std::string>{"--lines", "--service", service.base_url(), "-u", "demo", "-p", "demo",
                                 "--create-album", "run " + run, (dir.path() / run).string()}));
  }
  for (auto& run : runs) {
    EXPECT_EQ(run->Finish(), 0) << run->Out() << run->Err();
  }

  auto stored = StoredFiles(service.RunTool({"--list"}));
  for (const auto& [run, width] : widths) {
    SCOPED_TRACE("run " + run);
    ASSERT_EQ(stored["run " + run].size(), static_cast<size_t>(kPictures));
    for (int n = 1; n <= kPictures; ++n) {
      std::string title = "p" + std::to_string(n);
      std::pair<int, int> size = JpegSize(service.data_dir() / stored["run " + run][title]);
      EXPECT_EQ(size, std::make_pair(width + n, 450)) << title;
    }
  }
  // Each run's private folder went with it.
  EXPECT_TRUE(fs::is_empty(temp)) << fs::directory_iterator(temp)->path();
}

}  // namespace
