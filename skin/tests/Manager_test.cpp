// The program-wide manager: base folder of relative locations, the last
// error of loads, and "#doc.id" names across documents.
#include <gtest/gtest.h>

#include "skin/Reference.h"
#include "skin/SkinLoader.h"
#include "skin/elements/ImageElement.h"
#include "skin/elements/TextElement.h"
#include "skin/manager/Manager.h"
#include "skin/tests/SkinTestSupport.h"
#include "tools/testsupport/TempDir.h"

namespace VELL {
namespace {

// A manager registers itself as the program-wide instance. While it lives, ActiveDirectory returns
// it and any second Create yields null. Resetting it clears the active pointer, so each later test
// can create its own.
TEST(Manager, OnePerProgramStartingAtTheProgramsFolder) {
  std::unique_ptr<Manager> manager = Manager::Create();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(ActiveDirectory(), manager.get());
  // The base folder ends in a separator so that relative locations can be joined on directly.
  EXPECT_EQ(manager->BaseFolder().back(), '/');
  EXPECT_EQ(Manager::Create(), nullptr);
  manager.reset();
  EXPECT_EQ(ActiveDirectory(), nullptr);
}

TEST(Manager, RelativeLocationsStartAtTheBaseFolderAndErrorsReachIt) {
  testsupport::TempDir dir;
  dir.WriteFile("data/MainWnd/MainWnd.xml", "<Vell ID=\"Main\"><Text ID=\"t\">hi</Text></Vell>");
  std::unique_ptr<Manager> manager = Manager::Create();
  // The trailing "/" matters because relative locations are appended to this folder. The
  // backslash-written "MainWnd\\MainWnd.xml" below then lands on data/MainWnd/MainWnd.xml.
  manager->SetBaseFolder((dir / "data").string() + "/");

  Document document;
  ASSERT_TRUE(document.Load("MainWnd\\MainWnd.xml")) << manager->LastError();
  // Location() holds the resolved form, with backslash separators. So the expectation is built
  // with ResolveLocation and an empty base rather than compared with the disk path.
  EXPECT_EQ(document.Location(), ResolveLocation("", (dir / "data/MainWnd/MainWnd.xml").string()));

  Document missing;
  EXPECT_FALSE(missing.Load("..\\nowhere.jqp\\a.xml"));
  EXPECT_FALSE(manager->LastError().empty());
  // With no Skin.jqp present, the earlier failure only needs some message. Once a junk Skin.jqp
  // exists, "Skin.jqp/a.xml" classifies as a package, because the file is there, and opening it
  // fails with kPackageMissing.
  dir.WriteFile("data/Skin.jqp", "junk");
  EXPECT_FALSE(missing.Load("Skin.jqp/a.xml"));
  EXPECT_EQ(manager->LastError(), kPackageMissing);
  // Text loads report through the same manager error. A root other than <Vell> is refused with
  // this fixed message.
  EXPECT_FALSE(missing.LoadText("<Skin/>"));
  EXPECT_EQ(manager->LastError(), "Document format is not correct, does not find <Vell> tag!");
}

TEST(Manager, QualifiedNamesFindRegisteredDocuments) {
  std::unique_ptr<Manager> manager = Manager::Create();
  auto shared = skintest::Read(R"(<Vell ID="Common"><Defs><Image ID="Logo" Source="a.png"/></Defs>
      <Style ID="Link"><Color Fore="#0000FF"/></Style></Vell>)");
  Document* common = shared.get();
  // Ownership passes to the manager. The raw pointer `common` stays usable while the document
  // remains registered.
  manager->AddDocument(std::move(shared));
  // The lookup by document ID ignores case: "common" finds the document with ID "Common".
  EXPECT_EQ(manager->FindDocument("common"), common);
  EXPECT_NE(manager->FindReference("#Common.Logo", "Image"), nullptr);
  // The kind asked for must match the definition's element, so an Image definition is not returned
  // for "Font".
  EXPECT_EQ(manager->FindReference("#Common.Logo", "Font"), nullptr);
  EXPECT_NE(manager->FindStyle("#Common.Link"), nullptr);

  auto document = skintest::Read(R"(<Vell ID="Main"><Window>
      <Image ID="logo" Source="#Common.Logo"/>
      <Text ID="link" Style="#Common.Link">x</Text>
      <Text ID="nolink" Style="#Other.Link">x</Text>
    </Window></Vell>)");
  EXPECT_EQ(dynamic_cast<ImageElement*>(document->FindById("logo"))->Source(),
            manager->FindReference("#Common.Logo", "Image"));
  auto* link = dynamic_cast<TextElement*>(document->FindById("link"));
  ASSERT_NE(link->Color(), nullptr);
  // #0000FF is stored as 0xFF0000: the red and blue bytes swap, as the colour tests in
  // StyleText_test also show.
  EXPECT_EQ(link->Color()->fore, 0xFF0000);
  // The stored style name drops the leading "#".
  EXPECT_EQ(link->StyleName(), "Common.Link");
  // A name in an unregistered document leaves the colour unset, and the load still succeeds.
  EXPECT_EQ(dynamic_cast<TextElement*>(document->FindById("nolink"))->Color(), nullptr);

  EXPECT_TRUE(manager->RemoveDocument("Common"));
  // The first removal took the document out, so a repeat finds nothing and returns false.
  EXPECT_FALSE(manager->RemoveDocument("Common"));
}

}  // namespace
}  // namespace VELL
