// tessel-upload end to end: the built program against the reference album
// service on a free port of 127.0.0.1, with what the service stored checked
// through its own inventory.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <regex>
#include <sstream>

#include "tools/tessel-upload/tests/UploadFixture.h"

namespace uploadtest {
namespace {

using TesselUploadTest = UploadTest;

// The empty sample list copies every sample, plus two files that are not pictures; six pictures
// are expected in the end, so both extra files must be left out rather than fail the run.
TEST_F(TesselUploadTest, FolderOfMixedPicturesGoesIntoANewProtectedAlbumWithTags) {
  fs::path folder = SampleFolder({}, {{"notes.txt", "not a picture"}, {"drawing.wmf", "skipped too"}});
  UploadResult run = RunUpload(Args({"--create-album", "春游 2026", "--album-desc", "三月的照片",
                                     "--album-password", "p&w", "-t", "春天，花 旅行", folder.string()}));
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_TRUE(Has(run.out, "所有文件上传完毕。")) << run.out;
  EXPECT_TRUE(Has(run.out, "Album page: " + service_.base_url() + "/list/photo_b.php?uid=")) << run.out;
  EXPECT_TRUE(Has(run.err, "Verified: the album holds 6 pictures")) << run.err;

  std::string inventory = Inventory();
  EXPECT_TRUE(Has(inventory, "album 3 \"春游 2026\" (password), 6 pictures")) << inventory;
  EXPECT_EQ(Count(inventory, "tags [春天, 花, 旅行]"), 6u) << inventory;
  EXPECT_TRUE(Has(inventory, "picture 6 \"西湖\" image/jpeg")) << inventory;
  // The bitmap went up converted to JPEG, the GIF unchanged.
  EXPECT_TRUE(Has(inventory, "\"tiles\" image/jpeg")) << inventory;
  EXPECT_TRUE(Has(inventory, "\"leaf\" image/gif 972 bytes")) << inventory;
  // No registration may be left half done once the batch has finished.
  EXPECT_TRUE(Has(inventory, "pending uploads: 0"));
}

TEST_F(TesselUploadTest, TitlesKeepEveryDotButTheExtensions) {
  fs::path folder = dir_ / "dots";
  fs::create_directories(folder);
  // Only the last extension is dropped from a title: "2026.03.01 leaf.v2.gif" becomes "2026.03.01
  // leaf.v2", and "a.b.bmp" becomes "a.b", with the bitmap converted to JPEG.
  fs::copy_file(kSamples / "leaf.gif", folder / "2026.03.01 leaf.v2.gif");
  fs::copy_file(kSamples / "tiles.bmp", folder / "a.b.bmp");
  UploadResult run = RunUpload(Args({"-a", "我的相册", folder.string()}));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Has(Inventory(), "\"2026.03.01 leaf.v2\" image/gif")) << Inventory();
  EXPECT_TRUE(Has(Inventory(), "\"a.b\" image/jpeg")) << Inventory();
}

TEST_F(TesselUploadTest, LoginFailuresEndWithStatus2AndTheirText) {
  // The inactive account logs in with a correct password but gets a different text from the
  // wrong-password and unknown-user cases.
  ASSERT_TRUE(service_.AddUser("sleepy", "pw", {"--inactive"}));
  struct Case {
    std::string user, password, text;
  };
  const Case cases[] = {
      {"demo", "wrong", "用户登录失败。请确认用户名密码是否正确。"},
      {"nobody", "demo", "用户登录失败。请确认用户名密码是否正确。"},
      {"sleepy", "pw", "用户的相册尚未启用。"},
  };
  // Every case must end with status 2 and its own text on standard error.
  for (const Case& c : cases) {
    UploadResult run =
        RunUpload(Args({"-a", "我的相册", (kSamples / "leaf.gif").string()}, c.user, c.password));
    EXPECT_EQ(run.status, 2) << c.user;
    EXPECT_TRUE(Has(run.err, c.text)) << c.user << ": " << run.err;
  }
  // A refused login must leave no upload pending in the service.
  EXPECT_TRUE(Has(Inventory(), "pending uploads: 0"));
}

TEST_F(TesselUploadTest, AnUnreachableServiceIsNamedWithTheReasonNotAsAWrongPassword) {
  // A port nobody listens on: bound for a moment, then closed.
  int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  int port = ntohs(address.sin_port);
  close(probe);
  // With both schemes the failure must name the host, the port and the system's reason, and it
  // must not be reported as a login failure.
  for (const char* scheme : {"http", "https"}) {
    std::string base = std::string(scheme) + "://127.0.0.1:" + std::to_string(port);
    UploadResult run = RunUpload({"--service", base, "-u", "demo", "-p", "demo", "--list-albums"});
    EXPECT_EQ(run.status, 2) << scheme;
    EXPECT_TRUE(Has(run.err, "cannot reach the album service at 127.0.0.1:" + std::to_string(port) +
                                 ": Connection refused"))
        << run.err;
    EXPECT_FALSE(Has(run.err, "用户登录失败")) << run.err;
  }
}

TEST_F(TesselUploadTest, UnknownAlbumUploadsNothing) {
  // An album name the account does not have stops the run before anything is sent, and so does an
  // album id (999) that does not exist; in both cases no picture reaches the inventory.
  UploadResult run = RunUpload(Args({"-a", "没有的相册", (kSamples / "leaf.gif").string()}));
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(Has(run.err, "没有选择相册！")) << run.err;
  run = RunUpload(Args({"--album-id", "999", (kSamples / "leaf.gif").string()}));
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(Count(Inventory(), "picture "), 0u);
}

TEST_F(TesselUploadTest, BadFilesAreNamedBeforeTheLoginEachWithItsReason) {
  fs::path folder = dir_ / "bad";
  fs::create_directories(folder);
  // The folder holds an empty .jpg, a .png holding plain text and a .txt file; a fourth path that
  // does not exist is added in the cases below.
  std::ofstream(folder / "empty.jpg", std::ios::binary).flush();
  std::ofstream(folder / "text.png", std::ios::binary) << "this is text";
  std::ofstream(folder / "notes.txt", std::ios::binary) << "notes";
  struct Case {
    fs::path path;
    std::string code, text;
  };
  const Case cases[] = {
      {folder / "missing.jpg", "missing", "no such file"},
      {folder / "empty.jpg", "empty", "the file is empty"},
      {folder / "text.png", "not_a_picture", "the content is not a picture"},
      {folder / "notes.txt", "wrong_type", "not a picture type the uploader takes"},
  };
  // The password is wrong on purpose, so the login fails. Each bad file must still be named with
  // its JSON code and reason, earlier in the output than the login failure text, which shows that
  // files are checked before logging in.
  std::vector<std::string> args =
      Args({"--json", "-a", "我的相册", (kSamples / "leaf.gif").string()}, "demo", "wrong password");
  for (const Case& c : cases) args.push_back(c.path.string());
  UploadResult run = RunUpload(args);
  EXPECT_EQ(run.status, 2);
  size_t login = run.out.find("用户登录失败");
  ASSERT_NE(login, std::string::npos) << run.out;
  for (const Case& c : cases) {
    std::string expected =
        "\"path\":\"" + c.path.string() + "\",\"code\":\"" + c.code + "\",\"reason\":\"" + c.text;
    size_t named = run.out.find(expected);
    EXPECT_NE(named, std::string::npos) << expected << "\n" << run.out;
    EXPECT_LT(named, login);
  }
}

TEST_F(TesselUploadTest, APictureThatCannotBeDecodedFailsWhileTheRestGoThrough) {
  // b.jpg is a file whose content cannot be decoded, next to two good samples. The expected exit
  // status 1 means some pictures failed while the others were stored: two in album 1.
  fs::path folder =
      SampleFolder({"meadow.jpg", "sky.png"}, {{"b.jpg", "\xFF\xD8\xFF" + std::string(2000, '\x5a')}});
  UploadResult run = RunUpload(Args({"-a", "我的相册", folder.string()}));
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  EXPECT_TRUE(Has(run.out, "上传成功2个文件，失败1个文件。")) << run.out;
  EXPECT_TRUE(Has(run.err, (folder / "b.jpg").string() + ": 无法访问文件(可能是源文件已损坏)")) << run.err;
  EXPECT_TRUE(Has(Inventory(), "album 1 \"我的相册\", 2 pictures"));
}

TEST_F(TesselUploadTest, JsonModeWritesOnlyEventsWithCodesBytesIdsAndTimes) {
  // b.png is a file that cannot be read as a picture, so this batch holds one good picture and one
  // failure.
  fs::path folder = SampleFolder({"leaf.gif"}, {{"b.png", "\x89PNG broken"}});
  UploadResult run = RunUpload(Args({"--json", "-a", "我的相册", "-t", "x", folder.string()}));
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  std::vector<std::string> events;
  std::istringstream lines(run.out);
  // Every line of standard output must be one JSON object that begins with its event name and a
  // UTC time in milliseconds; anything else written to standard output fails the test.
  std::regex object(R"x(^\{"event":"([a-z_]+)","time":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z".*\}$)x");
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match, object)) << line;
    // Progress events are left out because how many of them appear can vary; the other events must
    // come in exactly the order listed below.
    if (match[1] != "progress") events.push_back(match[1]);
  }
  EXPECT_EQ(events, (std::vector<std::string>{"login", "album", "failed", "prepared", "start", "done",
                                              "receipt", "quota", "summary"}));
  EXPECT_TRUE(Has(
      run.out,
      R"("path":")" + (folder / "b.png").string() +
          R"x(","name":"b","code":"unreadable","http_status":0,"reason":"无法访问文件(可能是源文件已损坏)")x"))
      << run.out;
  // 972 is the size of leaf.gif, which goes up unchanged, and it is the first picture the service
  // stores in this test, so its id is 1.
  EXPECT_TRUE(Has(run.out, R"("bytes":972,"picture_id":"1")")) << run.out;
  EXPECT_TRUE(Has(run.out, R"("sent":1,"skipped":0,"failed":1,"sent_bytes":972,)")) << run.out;
  EXPECT_TRUE(Has(run.out, R"("text":"上传成功1个文件，失败1个文件。")")) << run.out;
  EXPECT_EQ(run.err, "");
}

TEST_F(TesselUploadTest, AFullAlbumAsksAndWithoutATerminalOnlyYesGoesOn) {
  // The account "small" may hold at most two pictures.
  ASSERT_TRUE(service_.AddUser("small", "pw", {"--max-photo", "2"}));
  std::vector<std::string> three{(kSamples / "leaf.gif").string(), (kSamples / "sky.png").string(),
                                 (kSamples / "meadow.jpg").string()};
  std::vector<std::string> create = Args({"--create-album", "小相册"}, "small", "pw");
  create.insert(create.end(), three.begin(), three.end());
  // Creating an album and sending three pictures needs an answer to a question, and without a
  // terminal that answer is no: status 2, with the number of pictures still allowed and a pointer
  // to --yes.
  UploadResult refused = RunUpload(create);
  EXPECT_EQ(refused.status, 2);
  EXPECT_TRUE(Has(refused.err, "相册还允许上传2张照片")) << refused.err;
  EXPECT_TRUE(Has(refused.err, "--yes"));

  std::vector<std::string> again = Args({"-a", "小相册", "-y"}, "small", "pw");
  again.insert(again.end(), three.begin(), three.end());
  // With -y the batch is cut down to the two pictures that fit, and the progress line ends at
  // [2/2].
  UploadResult trimmed = RunUpload(again);
  EXPECT_EQ(trimmed.status, 0) << trimmed.out << trimmed.err;
  EXPECT_TRUE(Has(trimmed.out, "[2/2]"));
  EXPECT_TRUE(Has(Inventory(), "\"小相册\", 2 pictures"));

  // The history skips the two sent; the third meets a full album.
  UploadResult full = RunUpload(again);
  // The third run repeats the same arguments: the upload history skips the two pictures already
  // sent, and the third picture then finds the album full.
  EXPECT_EQ(full.status, 2);
  EXPECT_TRUE(Has(full.err, "本相册已经达到最大照片数目，不能继续上传！")) << full.err;
}

TEST_F(TesselUploadTest, TagsAreSplitAndLimitedBeforeAnyAlbumIsMade) {
  struct Case {
    std::string tags, text;
  };
  const Case cases[] = {
      {"a b c d e f g h i j k l m n o p", "标签总数不能超过15个。"},
      {"九个汉字九个汉字九", "每个标签不能超过16个字符(8个汉字)。"},
  };
  for (const Case& c : cases) {
    UploadResult run =
        RunUpload(Args({"--create-album", "不该出现", "-t", c.tags, (kSamples / "leaf.gif").string()}));
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(Has(run.err, c.text)) << run.err;
  }
  EXPECT_FALSE(Has(Inventory(), "不该出现"));
}

TEST_F(TesselUploadTest, RememberedCredentialsLogInWithoutOptionsUntilForgotten) {
  std::vector<std::string> bare{"--lines", "--service", service_.base_url(), "--list-albums"};
  // With no user, no password and nothing stored, the run stops and asks for a login name.
  UploadResult before = RunUpload(bare);
  EXPECT_EQ(before.status, 2);
  EXPECT_TRUE(Has(before.err, "请填写登录名")) << before.err;

  std::vector<std::string> fromStdin{"--lines", "--service",        service_.base_url(), "-u",
                                     "demo",    "--password-stdin", "--list-albums"};
  // --password-stdin reads the password from standard input, and empty input fails with status 2.
  EXPECT_EQ(RunUpload(fromStdin, "demo\n").status, 0);
  EXPECT_EQ(RunUpload(fromStdin, "").status, 2);

  // --remember stores the credentials in the test's private state and settings folders, so the
  // bare run that follows logs in.
  ASSERT_EQ(RunUpload(Args({"--remember", "--list-albums"})).status, 0);
  UploadResult after = RunUpload(bare);
  EXPECT_EQ(after.status, 0) << after.err;
  // The album list alone is on standard output, ready for a pipe.
  EXPECT_EQ(after.out, "2\tTravel 旅行\n1\t我的相册\n");
  EXPECT_TRUE(Has(after.err, "Logged in as 演示用户 (demo)"));

  // After --forget the bare run fails again, this time asking for the password.
  EXPECT_EQ(RunUpload({"--forget"}).status, 0);
  UploadResult forgotten = RunUpload(bare);
  EXPECT_EQ(forgotten.status, 2);
  EXPECT_TRUE(Has(forgotten.err, "请填写密码")) << forgotten.err;
}

TEST_F(TesselUploadTest, KeepOriginalUploadsUnchangedAndNamesWhatItCannot) {
  UploadResult run = RunUpload(Args({"--keep-original", "-a", "我的相册", (kSamples / "sunset.jpg").string(),
                                     (kSamples / "tiles.bmp").string()}));
  // Exit 1 means tiles.bmp was refused while sunset.jpg was still uploaded.
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  EXPECT_TRUE(Has(run.err, (kSamples / "tiles.bmp").string() + ": with --keep-original only")) << run.err;
  std::string inventory = Inventory();
  // 1200 x 800 pixels and 144,298 bytes as on disk, not shrunk to 900 pixels.
  EXPECT_TRUE(
      Has(inventory, "\"sunset\" image/jpeg " + std::to_string(fs::file_size(kSamples / "sunset.jpg"))))
      << inventory;
  EXPECT_EQ(Count(inventory, "picture "), 1u);
}

TEST_F(TesselUploadTest, FullSizeUploadsMustFitTheRemainingSpace) {
  // "tight" has only 100 KB of space left, less than the original sunset.jpg, which the dry-run
  // test shows as 140.91 KB.
  ASSERT_TRUE(service_.AddUser("tight", "pw", {"--leave-kb", "100"}));
  std::vector<std::string> args =
      Args({"--create-album", "紧", (kSamples / "sunset.jpg").string()}, "tight", "pw");
  args.insert(args.begin(), "--keep-original");
  UploadResult full = RunUpload(args);
  EXPECT_EQ(full.status, 2);
  EXPECT_TRUE(Has(full.err, "超过了相册剩余空间100.00 KB")) << full.err;
  // Converted, the picture is small enough.
  args.erase(args.begin());
  EXPECT_EQ(RunUpload(args).status, 0);
}

TEST_F(TesselUploadTest, TheRealSizeAfterConversionIsCheckedAgainstTheQuotaBeforeAnythingIsSent) {
  // sunset.jpg goes up as about 50 KB, meadow.jpg as about 110 KB.
  ASSERT_TRUE(service_.AddUser("tight", "pw", {"--leave-kb", "100"}));
  // Counting about 50 KB for sunset and about 110 KB for meadow, only meadow goes over the 100 KB
  // left. Only meadow may be listed as not fitting, and the service's log must show no upload
  // request.
  UploadResult run = RunUpload(
      Args({"--create-album", "紧", (kSamples / "sunset.jpg").string(), (kSamples / "meadow.jpg").string()},
           "tight", "pw"));
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(Has(run.err, "these pictures would not fit:\n  " + (kSamples / "meadow.jpg").string()))
      << run.err;
  EXPECT_FALSE(Has(run.err, "  " + (kSamples / "sunset.jpg").string())) << run.err;
  EXPECT_FALSE(Has(RequestLog(), "pic_upload.php"));
  // Nothing was made either: the check comes before the new album.
  EXPECT_FALSE(Has(Inventory(), "紧")) << Inventory();
}

TEST_F(TesselUploadTest, DryRunPreparesAndTellsButSendsNothing) {
  fs::path folder = SampleFolder({"leaf.gif", "sunset.jpg", "tiles.bmp"});
  // -n still logs in, to show what would be sent, but it never uploads, registers or creates an
  // album.
  UploadResult run = RunUpload(Args({"-n", "--create-album", "试一试", folder.string()}));
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  struct Case {
    std::string line;
  };
  // leaf.gif is kept as it is, while sunset.jpg and tiles.bmp are converted, which gives the two
  // "(converted)" marks counted below.
  const Case cases[] = {
      {(folder / "leaf.gif").string() + " \"leaf\": image/gif 972 B -> image/gif 972 B (as it is)"},
      {(folder / "sunset.jpg").string() + " \"sunset\": image/jpeg 140.91 KB -> image/jpeg"},
      {(folder / "tiles.bmp").string() + " \"tiles\": image/bmp"},
  };
  for (const Case& c : cases) EXPECT_TRUE(Has(run.out, c.line)) << c.line << "\n" << run.out;
  EXPECT_EQ(Count(run.out, "(converted)"), 2u) << run.out;
  std::string log = RequestLog();
  EXPECT_TRUE(Has(log, "client_login.php")) << log;
  for (const char* sent : {"pic_upload.php", "upload_receive.php", "client_create_ctg.php"})
    EXPECT_FALSE(Has(log, sent)) << sent << "\n" << log;
  EXPECT_FALSE(Has(Inventory(), "试一试"));
}

TEST_F(TesselUploadTest, UsageErrorsAreOneLineWithAHint) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"-Z"}, "unknown option -Z"},
      {{"-a"}, "-a needs a value"},
      {{"--retry", "many", "-a", "x", "p.jpg"}, "--retry needs a number"},
      {{"-a", "x"}, "no pictures given"},
      {{(kSamples / "leaf.gif").string()}, "choose an album"},
      {{"-a", "x", "--album-id", "1", "p.jpg"}, "choose one of"},
      {{"--album-password", "pw", "-a", "x", "p.jpg"}, "belong to --create-album"},
      {{"--service", "ftp://127.0.0.1:1", "-a", "x", "p.jpg"}, "http:// or https://"},
  };
  // A single newline on standard error means the message is exactly one line, and it must end with
  // the hint to --help.
  for (const auto& [args, text] : cases) {
    UploadResult run = RunUpload(args);
    EXPECT_EQ(run.status, 2) << args[0];
    EXPECT_EQ(Count(run.err, "\n"), 1u) << run.err;
    EXPECT_TRUE(Has(run.err, text)) << run.err;
    EXPECT_TRUE(Has(run.err, "(see tessel-upload --help)")) << run.err;
  }
}

TEST_F(TesselUploadTest, CombinedShortOptionsAndTheSettingsFile) {
  // The fixture points XDG_CONFIG_HOME at dir_/config, so the settings file is read from this
  // test's own folder.
  fs::create_directories(dir_ / "config/JQMarlin");
  std::ofstream(dir_ / "config/JQMarlin/tessel-upload.conf")
      << "# the uploader's defaults\nservice = " << service_.base_url()
      << "\nalbum = Travel 旅行\ntags = 默认\n";
  // "-qyu demo" groups three short options and gives the last of them the next argument, while
  // "-pdemo" carries its value attached. The service, the album and the tags all come from the
  // settings file.
  UploadResult fromFile = RunUpload({"-qyu", "demo", "-pdemo", (kSamples / "leaf.gif").string()});
  ASSERT_EQ(fromFile.status, 0) << fromFile.err;
  EXPECT_TRUE(Has(Inventory(), "album 2 \"Travel 旅行\", 1 pictures")) << Inventory();
  EXPECT_TRUE(Has(Inventory(), "tags [默认]"));
  // The command line wins.
  UploadResult overridden = RunUpload(
      {"-u", "demo", "-p", "demo", "-a", "我的相册", "-t", "命令行", (kSamples / "sky.png").string()});
  ASSERT_EQ(overridden.status, 0) << overridden.err;
  EXPECT_TRUE(Has(Inventory(), "\"sky\" image/png")) << Inventory();
  EXPECT_TRUE(Has(Inventory(), "album 1 \"我的相册\", 1 pictures"));

  std::ofstream(dir_ / "config/JQMarlin/tessel-upload.conf") << "retries = lots\n";
  // Even a run that uploads nothing must reject a bad value in the settings file, naming the file,
  // the line and the setting.
  UploadResult bad = RunUpload({"--list-albums"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_TRUE(Has(bad.err, "tessel-upload.conf:1: bad setting \"retries = lots\"")) << bad.err;
}

}  // namespace
}  // namespace uploadtest
