// Documents and pictures from the resource table of the module that asks:
// here the test program's own table (skin/testdata/resources).
#include <gtest/gtest.h>

#include "codec/Picture.h"
#include "platform/system/CodePage.h"
#include "platform/system/ModuleResources.h"
#include "skin/Reference.h"
#include "skin/SkinLoader.h"
#include "skin/elements/ImageElement.h"
#include "skin/elements/WindowElement.h"
#include "skin/tests/SkinTestSupport.h"
#include "tools/testsupport/TempDir.h"

namespace VELL {
namespace {

// The module is chosen by an address inside it. The address of kHere lies in the test program,
// whose table holds resource 207 of type PNG.
TEST(ModuleResources, EachModuleSeesOnlyItsOwnTable) {
  static const char kHere = 0;
  EXPECT_FALSE(platform::FindModuleResource(&kHere, 207, "PNG").empty());
  // The type name matches without regard to case, while a different type under the same ID finds
  // nothing.
  EXPECT_FALSE(platform::FindModuleResource(&kHere, 207, "png").empty());
  EXPECT_TRUE(platform::FindModuleResource(&kHere, 207, "XML").empty());
  EXPECT_TRUE(platform::FindModuleResource(&kHere, 999, "PNG").empty());
  // The platform library is another module, without resources of its own.
  EXPECT_TRUE(platform::FindModuleResource(reinterpret_cast<const void*>(&platform::GbkLength), 207, "PNG").empty());
}

// Resource 207 is the 6 by 4 swatch, found in the calling program's table.
TEST(ModuleResources, PicturesLoadFromTheCallersTable) {
  Picture picture;
  ASSERT_TRUE(picture.LoadFromResource(207, "PNG", kImagePng)) << picture.LastError();
  EXPECT_EQ(picture.Width(), 6);
  EXPECT_EQ(picture.Height(), 4);
  // A missing ID fails with a fixed message in LastError.
  EXPECT_FALSE(picture.LoadFromResource(404, "PNG", kImagePng));
  EXPECT_EQ(picture.LastError(), "Unable to load resource!");
}

// Both spellings of scheme and type must load the same document. FakeView supplies the host
// window.
TEST(ResourceDocuments, LoadWithTheirImagesAndErrors) {
  skintest::FakeView view;
  for (const char* location : {"res://152|XML", "RES://152|xml"}) {
    Document document(&view);
    ASSERT_TRUE(document.Load(location)) << location;
    EXPECT_EQ(document.Kind(), LocationKind::kResource);
    // A resource document has no folder, so its base folder is empty.
    EXPECT_EQ(document.BaseFolder(), "");
    EXPECT_EQ(document.Name(), "Login");
    EXPECT_EQ(document.Version(), 3);
    // String() reads the document's named strings. The window title below holds the same UTF-8
    // text.
    EXPECT_EQ(document.String("title"), "登录");

    auto* window = dynamic_cast<WindowElement*>(document.FindByTag("Window"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Title(), "登录");
    ASSERT_NE(window->Background(), nullptr);
    ASSERT_NE(window->Background()->Image(), nullptr);
    // The background names a resource, and its decoded image has the swatch's width of 6.
    EXPECT_EQ(window->Background()->Image()->Width(), 6);
    // The Defs image names the same resource: its own reference, also loaded.
    auto* logo = dynamic_cast<ImageElement*>(document.FindById("Logo"));
    // Logo names the same resource as the background but gets its own reference, which is loaded
    // too.
    ASSERT_NE(logo->Source(), nullptr);
    EXPECT_NE(logo->Source()->Image(), nullptr);
    // A resource that does not decode leaves the image empty and one error.
    auto* broken = dynamic_cast<ImageElement*>(document.FindById("Broken"));
    ASSERT_NE(broken->Source(), nullptr);
    // A source that does not decode keeps its reference with no image. It adds exactly one error,
    // with code 0 and a message.
    EXPECT_EQ(broken->Source()->Image(), nullptr);
    ASSERT_EQ(document.Errors().size(), 1u);
    EXPECT_EQ(document.Errors()[0].code, 0);
    EXPECT_FALSE(document.Errors()[0].message.empty());
  }
}

// Unlike failed file loads, a missing resource, or an ID with the wrong type, fails and leaves
// LastError empty.
TEST(ResourceDocuments, MissingResourcesFailWithoutMessage) {
  Document document;
  EXPECT_FALSE(document.Load("res://153|XML"));
  EXPECT_FALSE(document.Load("res://152|PNG"));
  EXPECT_EQ(document.LastError(), "");
  // FindEngineResource returns the resource's bytes, which are non-empty for the document's own
  // location.
  EXPECT_TRUE(FindEngineResource("res://152|XML").size() > 0);
}

// Relative sources resolve against the document's folder. The file is copied as "Swatch.PNG" and
// named with that same case, since the disk compares case.
TEST(FileDocuments, ImagesResolveAgainstTheDocumentFolderAsWritten) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir / "Skin" / "Img");
  std::filesystem::copy_file(TESSEL_TESTDATA_DIR "/resources/swatch.png", dir / "Skin" / "Img" / "Swatch.PNG");
  const std::string location =
      dir.WriteFile("Skin/Main/Main.xml",
                    "<Vell><Image ID=\"up\" Source=\"../Img/Swatch.PNG\"/><Image ID=\"res\" Source=\"res://207|PNG\"/>"
                    "<Image ID=\"gone\" Source=\"../Img/missing.png\"/><Image ID=\"web\" Source=\"http://x/a.png\"/></Vell>")
          .string();
  Document document;
  ASSERT_TRUE(document.Load(location)) << document.LastError();
  EXPECT_EQ(document.BaseFolder(), ResolveLocation("", (dir / "Skin/Main/").string()));
  // Fetches the decoded image behind an element's source reference.
  auto image = [&](const char* id) { return dynamic_cast<ImageElement*>(document.FindById(id))->Source()->Image(); };
  ASSERT_NE(image("up"), nullptr);
  EXPECT_EQ(image("up")->Height(), 4);
  EXPECT_NE(image("res"), nullptr);
  EXPECT_EQ(image("gone"), nullptr);
  EXPECT_EQ(image("web"), nullptr);
  // Only the missing file records an error. The web source simply yields no image.
  EXPECT_EQ(document.Errors().size(), 1u);  // the missing file; web sources load nothing

  Document broken;
  // A mismatched end tag fails the load and reports the XML reader's message.
  EXPECT_FALSE(broken.Load(dir.WriteFile("bad.xml", "<Vell><a></Vell>").string()));
  EXPECT_NE(broken.LastError().find("does not match start tag"), std::string::npos) << broken.LastError();
  // A file that does not exist also fails, with a non-empty message.
  EXPECT_FALSE(broken.Load((dir / "absent.xml").string()));
  EXPECT_FALSE(broken.LastError().empty());
}

}  // namespace
}  // namespace VELL
