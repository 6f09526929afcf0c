// The uploader speaks Chinese where the locale is Chinese and English
// elsewhere; the service's and the product's own Chinese texts are shown as
// they are either way. The locales are made for the test in a private folder
// (LOCPATH), as a machine may have only the C locales.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tools/tessel-upload/tests/UploadFixture.h"

namespace uploadtest {
namespace {

class UploadTextsTest : public UploadTest {
 protected:
  // Where the locale `name` (e.g. "zh_CN.UTF-8") can be found: the system's
  // (the install step makes it), else a private folder it is made in now
  // (LOCPATH); empty when localedef cannot make it.
  std::optional<std::string> LocaleFolder(const std::string& name) {
    std::string system =
        "locale -a 2>/dev/null | grep -qix '" + name.substr(0, name.find('.')) + ".utf-\\?8'";
    if (std::system(system.c_str()) == 0) return std::string();
    fs::path folder = dir_ / "locales";
    fs::create_directories(folder);
    std::string command = "localedef -i " + name.substr(0, name.find('.')) + " -f UTF-8 '" +
                          (folder / name).string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0 || !fs::exists(folder / name)) return std::nullopt;
    return folder.string();
  }
};

TEST_F(UploadTextsTest, TheLocaleChoosesTheCatalogue) {
  std::optional<std::string> folder = LocaleFolder("zh_CN.UTF-8");
  if (!folder) GTEST_SKIP() << "localedef cannot make zh_CN.UTF-8";
  ScopedEnv path("LOCPATH", folder->empty() ? nullptr : folder->c_str());
  ScopedEnv all("LC_ALL", nullptr);
  ScopedEnv messages("LC_MESSAGES", nullptr);
  ScopedEnv language("LANGUAGE", nullptr);
  struct Case {
    const char* lang;
    std::string usage, loggedIn;
  };
  const Case cases[] = {
      {"zh_CN.UTF-8", "tessel-upload: 未知选项 --bogus (见 tessel-upload --help)\n",
       "已登录为 演示用户 (demo)"},
      {"C", "tessel-upload: unknown option --bogus (see tessel-upload --help)\n",
       "Logged in as 演示用户 (demo)"},
  };
  int n = 0;
  for (const Case& c : cases) {
    ScopedEnv lang("LANG", c.lang);
    EXPECT_EQ(RunUpload({"--bogus"}).err, c.usage) << c.lang;
    UploadResult run =
        RunUpload(Args({"--create-album", "语言" + std::to_string(++n), (kSamples / "leaf.gif").string()}));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Has(run.err, c.loggedIn)) << c.lang << ": " << run.err;
    // The product's own words stay as they are.
    EXPECT_TRUE(Has(run.out, "所有文件上传完毕。")) << c.lang << ": " << run.out;
    EXPECT_TRUE(Has(run.out, "本月剩余存储空间")) << run.out;
  }
  ScopedEnv lang("LANG", "zh_CN.UTF-8");
  EXPECT_TRUE(Has(RunUpload({"--help"}).out, "用法: tessel-upload [选项] 路径..."))
      << RunUpload({"--help"}).out;
}

}  // namespace
}  // namespace uploadtest
