/*
 * Tests the special folder lookups against a temporary home folder with every related variable
 * cleared, then sets variables one at a time to check each precedence rule. The fixture records
 * each variable's earlier value, present or absent, and restores them all afterwards.
 */
#include "platform/system/SpecialFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>

#include "platform/system/Environment.h"
#include "tools/testsupport/TempDir.h"

namespace platform {
namespace {

// Saves the variables a test changes and puts them back afterwards.
class SpecialFoldersTest : public testing::Test {
 protected:
  void SetUp() override {
    // Saved before anything changes; nullopt records an unset variable so that TearDown unsets it
    // again.
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                             "XDG_PICTURES_DIR", "TMPDIR"})
      saved_[name] = FindEnv(name);
    home_ = dir_.path() / "home";
    std::filesystem::create_directories(home_);
    // HOME points into the temporary tree, so every fallback below home lands there.
    SetEnv("HOME", home_.string());
    for (const char* name :
         {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_PICTURES_DIR", "TMPDIR"})
      UnsetEnv(name);
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) value ? SetEnv(name, *value) : UnsetEnv(name);
  }

  testsupport::TempDir dir_;
  std::filesystem::path home_;
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(SpecialFoldersTest, DataAndConfigFollowXdgVariables) {
  EXPECT_EQ(HomeFolder(), home_.string());
  EXPECT_EQ(AppDataFolder(), (home_ / ".local/share").string());
  EXPECT_EQ(ConfigFolder(), (home_ / ".config").string());
  EXPECT_EQ(ProductUserFolder(), (home_ / ".local/share/JQMarlin").string());

  // The trailing slash of the data variable is trimmed; the config value has none and is taken as
  // it is.
  SetEnv("XDG_DATA_HOME", "/srv/data/");
  SetEnv("XDG_CONFIG_HOME", "/srv/config");
  EXPECT_EQ(AppDataFolder(), "/srv/data");
  EXPECT_EQ(ProductUserFolder(), "/srv/data/JQMarlin");
  EXPECT_EQ(ConfigFolder(), "/srv/config");

  // Relative values are not to be used.
  SetEnv("XDG_DATA_HOME", "relative/data");
  EXPECT_EQ(AppDataFolder(), (home_ / ".local/share").string());
}

// Settings are configuration, thumbnails and edited copies are cache, crash
// reports are state: each product folder follows its own variable.
TEST_F(SpecialFoldersTest, ProductFoldersFollowTheirOwnBaseDirectory) {
  struct Case {
    const char* variable;
    std::string (*folder)();
    const char* below_home;
  };
  const Case cases[] = {
      {"XDG_DATA_HOME", ProductUserFolder, ".local/share/JQMarlin"},
      {"XDG_CACHE_HOME", ProductCacheFolder, ".cache/JQMarlin"},
      {"XDG_STATE_HOME", ProductStateFolder, ".local/state/JQMarlin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variable);
    // Each case checks three states in turn. Unset gives the home default, an absolute path with a
    // trailing slash gives that path plus the product name, and a relative value falls back again.
    EXPECT_EQ(c.folder(), (home_ / c.below_home).string());
    SetEnv(c.variable, "/srv/base/");
    EXPECT_EQ(c.folder(), "/srv/base/JQMarlin");
    SetEnv(c.variable, "relative");
    EXPECT_EQ(c.folder(), (home_ / c.below_home).string());
    // Unset again so that the next case starts from the defaults.
    UnsetEnv(c.variable);
  }
  // One variable never moves another's folder.
  SetEnv("XDG_STATE_HOME", "/srv/state");
  EXPECT_EQ(ProductCacheFolder(), (home_ / ".cache/JQMarlin").string());
  EXPECT_EQ(ConfigFolder(), (home_ / ".config").string());
}

TEST_F(SpecialFoldersTest, PicturesFallBackStepByStep) {
  // Nothing configured and no Pictures folder: the home folder.
  EXPECT_EQ(PicturesFolder(), home_.string());

  // Each step adds one source of higher priority, so the expected folder moves from home to
  // Pictures, then to the user-dirs entry, then to the variable.
  std::filesystem::create_directories(home_ / "Pictures");
  EXPECT_EQ(PicturesFolder(), (home_ / "Pictures").string());

  // The file sits under home/.config because XDG_CONFIG_HOME is unset. The desktop entry before it
  // must be skipped, and $HOME expands to give home/Bilder.
  dir_.WriteFile(
      "home/.config/user-dirs.dirs",
      "# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  EXPECT_EQ(PicturesFolder(), (home_ / "Bilder").string());

  SetEnv("XDG_PICTURES_DIR", "/media/photos");
  EXPECT_EQ(PicturesFolder(), "/media/photos");
}

TEST_F(SpecialFoldersTest, TempFolderEndsInASlash) {
  EXPECT_EQ(TempFolder(), "/tmp/");
  SetEnv("TMPDIR", dir_.path().string());
  EXPECT_EQ(TempFolder(), dir_.path().string() + "/");
  SetEnv("TMPDIR", (dir_ / "missing").string());
  EXPECT_EQ(TempFolder(), "/tmp/");
}

TEST_F(SpecialFoldersTest, ExecutableIsThisTestProgram) {
  // canonical resolves the same link through the library, giving the path that ExecutablePath must
  // match.
  std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
  EXPECT_EQ(ExecutablePath(), self.string());
  EXPECT_EQ(ExecutableFolder(), self.parent_path().string());
}

}  // namespace
}  // namespace platform
