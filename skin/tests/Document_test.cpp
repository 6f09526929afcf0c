// Reading skin documents into element trees: the root, the grammar, IDs and
// searches, Defs, styles and the references elements share.
#include <gtest/gtest.h>

#include "skin/Reference.h"
#include "skin/StyleText.h"
#include "skin/elements/ButtonElement.h"
#include "skin/elements/ImageElement.h"
#include "skin/elements/StyleElement.h"
#include "skin/elements/TextElement.h"
#include "skin/elements/VellElement.h"
#include "skin/elements/WindowElement.h"
#include "skin/tests/SkinTestSupport.h"

namespace VELL {
namespace {

using skintest::Read;

// The Vell tag must be the document's root: a root with another tag fails, and so does a Vell that
// is only a child of another root.
TEST(DocumentRoot, MissingVellFailsWithItsMessage) {
  for (const char* xml : {"<Skin><Window/></Skin>", "<Frame><Vell/></Frame>"}) {
    Document document;
    EXPECT_FALSE(document.LoadText(xml)) << xml;
    // The message is compared character for character, so any change to its wording shows up here.
    EXPECT_EQ(document.LastError(), "Document format is not correct, does not find <Vell> tag!");
    // A failed load leaves the document without a root.
    EXPECT_EQ(document.Root(), nullptr);
  }
}

TEST(DocumentRoot, RootIsFoundWithoutRegardToCaseAndGivesNameAndVersion) {
  struct Case {
    const char* xml;
    const char* name;
    int version;
  } cases[] = {
      {"<vell ID=\"Main\"/>", "Main", 0},
      {"<VELL ID=\"Main\" Version=\"7\"></VELL>", "Main", 7},
      {"<?xml version=\"1.0\"?><!-- skin --><Vell Bind=\"Other\" ID=\"Main\" Version=\"x\"/>", "Other", 0},
  };
  for (const Case& c : cases) {
    Document document;
    // Before any load the version reads 1000; a load replaces it with the root's Version
    // attribute, which gives 0 when it is absent or not a number, as "x" is in the third case.
    EXPECT_EQ(document.Version(), 1000);
    ASSERT_TRUE(document.LoadText(c.xml)) << c.xml;
    // Bind takes the place of ID as the document's name: the third case has both and is named
    // "Other".
    EXPECT_EQ(document.Name(), c.name);
    EXPECT_EQ(document.Version(), c.version);
    // The root tag is matched whatever its case ("vell", "VELL"), yet Tag() reports "Vell" for
    // each spelling.
    EXPECT_EQ(document.Root()->Tag(), "Vell");
  }
}

TEST(DocumentTree, BindReplacesIdAndTheFirstMatchDepthFirstWins) {
  auto document = Read(R"(<Vell><Window>
      <Panel ID="p"><Text ID="twin">inner</Text></Panel>
      <Text ID="twin">outer</Text>
      <Image ID="a" Bind="b"/>
    </Window></Vell>)");
  // An element with Bind is indexed only under its Bind value; its ID no longer finds it.
  EXPECT_EQ(document->FindById("a"), nullptr);
  ASSERT_NE(document->FindById("b"), nullptr);
  EXPECT_EQ(document->FindById("b")->Tag(), "Image");
  // The panel's child comes before the window's later child.
  EXPECT_EQ(document->FindById("twin")->NodeValue(), "inner");
  // ID lookup is case sensitive: "Twin" misses both "twin" texts.
  EXPECT_EQ(document->FindById("Twin"), nullptr);
  // Tag lookup also returns the first match depth first, and it is also case sensitive.
  EXPECT_EQ(document->FindByTag("Text")->NodeValue(), "inner");
  EXPECT_EQ(document->FindByTag("text"), nullptr);
}

TEST(DocumentTree, DefsUnknownTagsAndNonElementsCreateNothing) {
  auto document = Read(R"(<Vell><Defs><Item ID="Hello">Hi</Item></Defs>
    <Window>
      <Label ID="gone"><Text ID="insideLabel"/></Label>
      <!-- a comment --><?pi x?>
      <Panel ID="p">loose text<Defs><Item ID="Later">Bye</Item><Text ID="insideDefs"/></Defs></Panel>
      <text ID="lowercase"/>
    </Window></Vell>)");
  const Element* window = document->FindByTag("Window");
  ASSERT_NE(window, nullptr);
  // The unknown Label tag drops its Text child with it; the comment, the processing instruction,
  // the Panel's loose text and its Defs leave nothing behind.
  ASSERT_EQ(window->Children().size(), 1u);  // only the Panel
  EXPECT_TRUE(window->Children()[0]->Children().empty());
  // Inside Defs only Item entries are read, so the Text there is never created; "text" in lower
  // case is not a known tag, unlike the root's Vell.
  for (const char* id : {"gone", "insideLabel", "insideDefs", "lowercase"}) EXPECT_EQ(document->FindById(id), nullptr) << id;
  EXPECT_EQ(document->FindByTag("Defs"), nullptr);
  // Items of every Defs block land in the string table, keyed without case.
  EXPECT_EQ(document->String("hello"), "Hi");
  EXPECT_EQ(document->String("LATER"), "Bye");
  // A key that no Defs block defined gives an empty string.
  EXPECT_EQ(document->String("missing"), "");
  // Skipping unknown tags and other node kinds records no error.
  EXPECT_TRUE(document->Errors().empty());
}

TEST(DocumentTree, WindowWithoutHostViewIsDroppedWithItsMessage) {
  // This document has no host view.
  Document document(nullptr);
  ASSERT_TRUE(document.LoadText("<Vell><Window ID=\"w\"><Text ID=\"t\"/></Window><Text ID=\"after\"/></Vell>"));
  // The Window and its whole subtree are dropped, yet the load still succeeds and the Text after
  // it is created.
  EXPECT_EQ(document.FindByTag("Window"), nullptr);
  EXPECT_EQ(document.FindById("t"), nullptr);
  EXPECT_NE(document.FindById("after"), nullptr);
  EXPECT_EQ(document.LastError(), "No host window, create WindowElement failed.");

  skintest::FakeView view;
  auto hosted = Read("<Vell><Window ID=\"w\"/></Vell>", &view);
  auto* window = dynamic_cast<WindowElement*>(hosted->FindByTag("Window"));
  ASSERT_NE(window, nullptr);
  // With a host view, the Window element takes the view's host window.
  EXPECT_EQ(window->HostWindow(), view.GetHostWindow());
}

TEST(DocumentTree, DeepNestingStopsAtTheDepthLimit) {
  std::string xml = "<Vell>";
  // 5000 nested Panels, far beyond the limit.
  for (int i = 0; i < 5000; ++i) xml += "<Panel>";
  for (int i = 0; i < 5000; ++i) xml += "</Panel>";
  xml += "</Vell>";
  auto document = Read(xml);
  int depth = 0;
  // Each step follows the first child one level down, so depth counts the Panels kept below the
  // root; the deeper ones are cut off.
  for (const Element* e = document->Root(); !e->Children().empty(); e = e->Children()[0].get()) ++depth;
  EXPECT_EQ(depth, Document::kMaxDepth);
}

TEST(DocumentTree, DrawableAttributesAndKeywords) {
  struct Case {
    const char* attributes;
    Rect rect;
    int align;
    bool enabled;
    int cursor;
  } cases[] = {
      {"Rect=\"10,20,30,40\"", {10, 20, 40, 60}, kAlignLeft, true, kCursorArrow},
      {"Left=\"5\" Top=\"6\" Width=\"7\" Height=\"8\" Align=\"RIGHT\"", {5, 6, 12, 14}, kAlignRight, true, kCursorArrow},
      // Left and Top set both edges: without a width the element is empty.
      {"Left=\"5\" Top=\"6\"", {5, 6, 5, 6}, kAlignLeft, true, kCursorArrow},
      {"Point=\"3,4\" Size=\"1,2\" Enable=\"FALSE\" Cursor=\"Hand\"", {3, 4, 4, 6}, kAlignLeft, false, kCursorHand},
      {"Rect=\"1\" Enable=\"maybe\" Align=\"middle\" Cursor=\"pointer\"", {1, 0, 1, 0}, kAlignNone, false, kCursorArrow},
  };
  // Rect is left, top, width, height, so "10,20,30,40" ends at 40, 60; Left plus Width and Top
  // plus Height give 12 and 14; Point plus Size gives 4 and 6. Keyword values ignore case
  // ("RIGHT", "FALSE"), but an unknown Enable value such as "maybe" disables, an unknown Align
  // gives kAlignNone, an unknown Cursor keeps the arrow, and a one-number Rect gives an empty
  // rectangle at x 1.
  for (const Case& c : cases) {
    // Rectangle serves as a plain Drawable for reading the shared attributes.
    auto document = Read(std::string("<Vell><Rectangle ID=\"r\" ") + c.attributes + "/></Vell>");
    auto* element = dynamic_cast<Drawable*>(document->FindById("r"));
    ASSERT_NE(element, nullptr) << c.attributes;
    EXPECT_EQ(element->GetRect(), c.rect) << c.attributes;
    EXPECT_EQ(element->Align(), c.align) << c.attributes;
    EXPECT_EQ(element->IsEnabled(), c.enabled) << c.attributes;
    EXPECT_EQ(element->CursorKind(), c.cursor) << c.attributes;
  }
}

TEST(Styles, InlineStylesShareReferenceObjects) {
  auto document = Read(R"(<Vell><Window>
      <Text ID="a" Style="font-color:#5F5F5F;">A</Text>
      <Text ID="b" Style="FONT-COLOR:#5f5f5f;">B</Text>
      <Text ID="plain">C</Text>
    </Window></Vell>)");
  auto* a = dynamic_cast<Drawable*>(document->FindById("a"));
  auto* b = dynamic_cast<Drawable*>(document->FindById("b"));
  auto* plain = dynamic_cast<Drawable*>(document->FindById("plain"));
  ASSERT_TRUE(a && b && plain);
  ASSERT_NE(a->Color(), nullptr);
  // The reference's text is canonical: lower-case keys and the colour as a decimal number,
  // 0x5F5F5F being 6250335.
  EXPECT_EQ(a->Color()->Text(), "fore:6250335;");
  EXPECT_EQ(a->Color()->fore, 0x5F5F5F);
  // A back of -1 marks a colour the style did not give.
  EXPECT_EQ(a->Color()->back, -1);
  // A Text gets this default font reference even when no style names a font.
  EXPECT_EQ(a->Font()->Text(), "family:default;style:1;size:9;");
  // Both spellings reduce to the same canonical text, so the two texts share one colour object and
  // one font object.
  EXPECT_EQ(a->Color(), b->Color());
  EXPECT_EQ(a->Font(), b->Font());
  // The default font of a text is the same object; no colour until a style gives one.
  EXPECT_EQ(plain->Font(), a->Font());
  EXPECT_EQ(plain->Color(), nullptr);
}

TEST(Styles, NamedStylesApplyOnceAndMissingOnesChangeNothing) {
  auto document = Read(R"(<Vell>
    <Style ID="Hot"><Color Fore="#FF0000"/><Font Family="SimSun" Style="bold" Size="12"/>
      <Action Status="MouseHover" Property="Style" Value="font-color:#00FF00"/>
      <Action Event="OnClick" Status="MouseHover" Property="Style" Value="x"/>
      <Action Property="Style" Value="ignored"/>
    </Style>
    <Window>
      <Text ID="twice" Style="#Hot"><Style ID="Again"><Color Fore="#0000FF"/></Style></Text>
      <Text ID="missing" Style="#NoSuchStyle">x</Text>
      <Text ID="notastyle" Style="#twice">x</Text>
    </Window></Vell>)");
  auto* styled = dynamic_cast<TextElement*>(document->FindById("twice"));
  ASSERT_NE(styled, nullptr);
  // The name is kept without its leading '#'.
  EXPECT_EQ(styled->StyleName(), "Hot");
  // The inline Style child applied after the attribute replaces the colour.
  EXPECT_EQ(styled->Color()->fore, 0xFF0000);
  // "bold" becomes font style 3, which carries the bold bit that gives weight 700 in
  // References.KindsReadTheirKeys.
  EXPECT_EQ(styled->Font()->style, 3);
  EXPECT_EQ(styled->Font()->size, 12);
  // Only two of the three actions are kept: the one with neither Status nor Event is dropped.
  ASSERT_EQ(styled->Actions().size(), 2u);
  // When an action has both, its key is the hash of the Event name rather than of the Status.
  EXPECT_EQ(styled->Actions()[1].key, HashText("OnClick"));
  // Applying the same style again adds no duplicate actions.
  styled->SetStyle("#Hot");
  EXPECT_EQ(styled->Actions().size(), 2u);
  // A Style nested inside an element is not indexed by its ID.
  EXPECT_EQ(document->FindById("Again"), nullptr);

  // A name that no element has, and a name that belongs to a Text rather than a Style, both leave
  // the element unstyled.
  for (const char* id : {"missing", "notastyle"}) {
    auto* text = dynamic_cast<TextElement*>(document->FindById(id));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->StyleName(), "") << id;
    EXPECT_EQ(text->Color(), nullptr) << id;
    EXPECT_TRUE(text->Actions().empty()) << id;
  }
}

TEST(Styles, ButtonTakesItsPartsFromTheStyleTemplate) {
  auto document = Read(R"(<Vell>
    <Style ID="SysButton"><Box Pad="2"/>
      <Action Status="MousePress" Property="FrameIndex" Value="2"/>
      <Button Space="4"><Image Bind="Button.Image" Cursor="hand" FrameCount="3" Repeat="Frame"/></Button>
    </Style>
    <Window><Button ID="Close" Style="#SysButton" Image="res://154|PNG" FrameIndex="1" Command="61536"/></Window>
    </Vell>)");
  auto* button = dynamic_cast<ButtonElement*>(document->FindById("Close"));
  ASSERT_NE(button, nullptr);
  // Space comes from the template's Button; Command comes from the button's own attribute.
  EXPECT_EQ(button->Space(), 4);
  EXPECT_EQ(button->Command(), 61536);
  ASSERT_NE(button->Box(), nullptr);
  // Pad sets every side; the left one is checked here.
  EXPECT_EQ(button->Box()->pad_left, 2);
  auto* part = dynamic_cast<ImageElement*>(button->FindPart("Button.Image"));
  ASSERT_NE(part, nullptr);
  // FrameCount, Repeat and Cursor come from the template's Image, while FrameIndex and the picture
  // come from the button's own attributes, which reach its Image part.
  EXPECT_EQ(part->FrameCount(), 3);
  EXPECT_EQ(part->FrameIndex(), 1);
  EXPECT_EQ(part->StyleRepeat(), kRepeatFrame);
  EXPECT_EQ(part->CursorKind(), kCursorHand);
  ASSERT_NE(part->Source(), nullptr);
  // The source text is lower-cased like all reference text, "PNG" included.
  EXPECT_EQ(part->Source()->Text(), "source:res://154|png;");
  // The template inside the style is untouched and still one part.
  const Element* templ = document->FindByTag("Button");
  EXPECT_EQ(templ->Parent()->Tag(), "Style");
  // The template's Image still has no source: the button's Image attribute went only to the
  // button's own part.
  EXPECT_EQ(static_cast<const ImageElement*>(templ->Children()[0].get())->Source(), nullptr);
}

TEST(References, TableSharesByCanonicalTextWhateverTheKind) {
  Document document;
  Reference* color = document.GetReference("Color", "FORE:255;", false);
  ASSERT_NE(color, nullptr);
  // The text is lower-cased before it is stored.
  EXPECT_EQ(color->Text(), "fore:255;");
  // The hash is HashText of that canonical text.
  EXPECT_EQ(color->Hash(), HashText("fore:255;"));
  EXPECT_EQ(document.GetReference("Color", "fore:255;", false), color);
  // The same text asked for as another kind still gives the first object.
  EXPECT_EQ(document.GetReference("Border", "fore:255;", false), color);
  // Empty text creates no reference.
  EXPECT_EQ(document.GetReference("Color", "", false), nullptr);
  // No reference comes back for the Gradient kind.
  EXPECT_EQ(document.GetReference("Gradient", "stops:2;", false), nullptr);
}

TEST(References, KindsReadTheirKeys) {
  Document document;
  auto* border = dynamic_cast<BorderReference*>(document.GetReference("Border", "width:3;border:255;left:65280;", false));
  ASSERT_NE(border, nullptr);
  // The general colour draws every side one pixel wide; a side colour after it wins.
  EXPECT_EQ(border->width, 1);
  EXPECT_EQ(border->top, 255);
  EXPECT_EQ(border->left, 65280);
  auto* empty_border = dynamic_cast<BorderReference*>(document.GetReference("Border", "style:2;", false));
  // With no colour keys every side stays -1; the style key sets the line style.
  EXPECT_EQ(empty_border->top, -1);
  EXPECT_EQ(empty_border->line_style, 2);

  auto* box = dynamic_cast<BoxReference*>(document.GetReference("Box", "pad:5;padleft:7;", false));
  // A side key after pad overrides that side only: left is 7, while bottom keeps 5.
  EXPECT_EQ(box->pad_left, 7);
  EXPECT_EQ(box->pad_bottom, 5);

  auto* font = dynamic_cast<FontReference*>(
      document.GetReference("Font", "family:AVeryLongFontFamilyNameOfMoreThan31Bytes;style:13;size:10;", false));
  ASSERT_NE(font, nullptr);
  // Describe takes the dpi: 10 × 96 / 72 = 13.33, which the height gives as -13.
  const FontSpec spec = font->Describe(96);
  EXPECT_EQ(spec.height, -13);  // 10 pt at 96 dpi, rounded
  EXPECT_EQ(spec.weight, 400);  // bit 2 is not set in 13
  // 13 is 8 + 4 + 1: the italic and underline bits are set, and the bold bit 2 is not.
  EXPECT_TRUE(spec.italic);
  EXPECT_TRUE(spec.underline);
  // The face is the lower-cased family cut to 31 characters.
  EXPECT_EQ(spec.face, "averylongfontfamilynameofmoreth");
  // Style 3 has bit 2 set, so the weight is 700.
  EXPECT_EQ(dynamic_cast<FontReference*>(document.GetReference("Font", "family:default;style:3;size:9;", false))
                ->Describe(96)
                .weight,
            700);
}

TEST(References, NamedImagesComeFromDefsAndMustBeImages) {
  auto document = Read(R"(<Vell><Defs>
      <Image ID="Logo" Source="Pictures/Logo.PNG"/>
      <Color ID="Ink" Fore="#FF0000"/>
    </Defs><Window>
      <Image ID="byName" Source="#LOGO"/>
      <Image ID="wrongKind" Source="#Ink"/>
      <Image ID="missing" Source="#Nothing"/>
      <Image ID="otherDocument" Source="#Frame.Logo"/>
    </Window></Vell>)");
  // Each lookup assumes the element exists and is an ImageElement.
  auto source = [&](const char* id) { return dynamic_cast<ImageElement*>(document->FindById(id))->Source(); };
  ASSERT_NE(source("byName"), nullptr);
  // A '#' name is matched whatever its case ("#LOGO" finds "Logo"), and the reference text carries
  // both the id and the source, lower-cased.
  EXPECT_EQ(source("byName")->Text(), "id:logo;source:pictures/logo.png;");
  // The key stays lower-cased; the file name keeps the case it was written in.
  EXPECT_EQ(source("byName")->Source(), "Pictures/Logo.PNG");
  // An ID that names a Defs entry of another kind gives no source.
  EXPECT_EQ(source("wrongKind"), nullptr);
  // An unknown name gives none either.
  EXPECT_EQ(source("missing"), nullptr);
  EXPECT_EQ(source("otherDocument"), nullptr);  // no manager here
}

}  // namespace
}  // namespace VELL
