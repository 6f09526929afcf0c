// Location kinds, combination with a base folder (the Windows forms the
// documents were written with, and their Linux forms), image types.
#include <gtest/gtest.h>

#include "skin/Location.h"
#include "tools/testsupport/TempDir.h"

namespace VELL {
namespace {

TEST(Location, KindsAreDecidedOnTheLowerCasedText) {
  testsupport::TempDir dir;
  const std::string package = dir.WriteFile("Skin.jqp", "x").string();
  std::filesystem::create_directories(dir / "folder.jqp");
  struct Case {
    std::string location;
    LocationKind kind;
  } cases[] = {
      {"RES://152|xml", LocationKind::kResource},
      {"res://159|PNG", LocationKind::kResource},
      {"HTTP://example.invalid/a.xml", LocationKind::kWeb},
      {"ftp://host/a.xml", LocationKind::kFtp},
      {"Vell://frame", LocationKind::kEngine},
      {package + "/MainWnd/MainWnd.xml", LocationKind::kPackage},
      {package + "\\MainWnd\\MainWnd.xml", LocationKind::kPackage},
      // The package test opens the file as written: case matters on disk.
      {(dir / "skin.jqp").string() + "/MainWnd/MainWnd.xml", LocationKind::kFile},
      {"C:\\skins\\a.jqp\\MainWnd\\MainWnd.xml", LocationKind::kFile},
      {(dir / "folder.jqp").string() + "/a.xml", LocationKind::kFile},
      {"MainWnd\\MainWnd.xml", LocationKind::kFile},
  };
  for (const Case& c : cases) EXPECT_EQ(ClassifyLocation(c.location), c.kind) << c.location;
}

TEST(Location, CombiningWithABaseFolder) {
  struct Case {
    const char* base;
    const char* location;
    const char* combined;
  } cases[] = {
      // As the documents were written for drive letters.
      {"C:\\app\\skin", "..\\img\\a.png", "C:\\app\\img\\a.png"},
      {"C:\\app\\skin", "img/b.png", "C:\\app\\skin\\img\\b.png"},
      {"C:\\app\\skin", "D:\\x.png", "D:\\x.png"},
      {"C:\\app\\skin\\", "\\img\\c.png", "C:\\app\\skin\\img\\c.png"},
      {"C:\\app", "..\\..\\..\\x.png", "C:\\x.png"},
      // Their Linux forms: a leading '/' is absolute.
      {"/opt/app/skin", "../img/a.png", "\\opt\\app\\img\\a.png"},
      {"/opt/app/skin/", "img/b.png", "\\opt\\app\\skin\\img\\b.png"},
      {"/opt/app/skin", "/srv/x.png", "\\srv\\x.png"},
      {"/opt/app/skin", "res://207|PNG", "res:\\\\207|PNG"},
      // NOTE: "..\" anywhere counts, and each one cuts the first three characters.
      {"/a/b/c", "x/../y.png", "\\a\\b\\.\\y.png"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CombineLocation(c.base, c.location), c.combined) << c.base << " + " << c.location;
  }
  EXPECT_EQ(ToDiskPath("\\opt\\app\\img\\a.png"), "/opt/app/img/a.png");
  EXPECT_EQ(ResolveLocation("", "skins/Main.xml"), "skins\\Main.xml");
  EXPECT_EQ(ResolveLocation("", "/skins/Main.xml"), "\\skins\\Main.xml");
}

TEST(Location, ImageTypesAndResourceNames) {
  EXPECT_EQ(ImageTypeOfPath("a.PNG"), 4);
  EXPECT_EQ(ImageTypeOfPath("a.jpg"), 3);
  EXPECT_EQ(ImageTypeOfPath("a.jpeg"), 9);
  // The first extension of the table found anywhere decides.
  EXPECT_EQ(ImageTypeOfPath("a.bmp.png"), 1);
  EXPECT_EQ(ImageTypeOfPath("frames.gif"), 2);

  unsigned id = 0;
  std::string type;
  ASSERT_TRUE(ParseResourceLocation("RES://152|xml", &id, &type));
  EXPECT_EQ(id, 152u);
  EXPECT_EQ(type, "xml");
  EXPECT_FALSE(ParseResourceLocation("res:\\\\207|skin|PNG", &id, &type));
  ASSERT_TRUE(ParseResourceLocation("res://207|skin|PNG", &id, &type));
  EXPECT_EQ(type, "PNG");  // the type after the last bar
  EXPECT_FALSE(ParseResourceLocation("res://|PNG", &id, &type));
  EXPECT_FALSE(ParseResourceLocation("res://99999999999|PNG", &id, &type));

  std::string package;
  std::string inner;
  ASSERT_TRUE(SplitPackageLocation("/s/Skin.JQP/MainWnd/a.xml", &package, &inner));
  EXPECT_EQ(package, "/s/Skin.JQP");
  EXPECT_EQ(inner, "MainWnd/a.xml");
}

}  // namespace
}  // namespace VELL
