// The skin documents of the control's dialogs, read by the engine from the
// same resource table the control library is built with: each loads cleanly
// with every picture it names, and holds the elements its dialog binds to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codec/Picture.h"
#include "skin/Document.h"
#include "skin/Reference.h"
#include "skin/elements/ButtonElement.h"
#include "skin/elements/ImageElement.h"
#include "skin/elements/ObjectElement.h"
#include "skin/elements/TextElement.h"
#include "skin/elements/VellElement.h"
#include "skin/elements/WindowElement.h"

namespace VELL {
namespace {

// Stands in for the host view. It answers GetHostWindow with a fixed, non-null handle that belongs
// to no real window, which is enough for the documents here to load without a screen.
class HostStandIn : public IAbstractView {
 public:
  HWND GetHostWindow() override { return reinterpret_cast<HWND>(static_cast<std::intptr_t>(0x4711)); }
};

struct Dialog {
  const char* location;
  const char* window_id;
  const char* style_id;
  const char* title;
  int min_width, min_height;
  int background;
  int title_picture;
};

const Dialog kDialogs[] = {
    {"res://152|XML", "UserLogin Wnd", "LoginWindow", "用户登录", 287, 177, 159, 207},
    {"res://161|XML", "UploadAlbumWnd", "UploadAlbumWnd", "相册上传", 369, 208, 151, 208},
    {"res://165|XML", "NewAlbum Wnd", "NewAlbumWnd", "新建相册", 369, 303, 151, 210},
    {"res://166|XML", "UploadingAlbum Wnd", "UploadingAlbumWnd", "相册上传", 349, 263, 151, 208},
    {"res://219|XML", "UploadErrorInfo Wnd", "UploadErrorInfoWnd", "错误信息", 349, 263, 151, 208},
};

// Every Image element below `element`, in document order.
void CollectImages(const Element& element, std::vector<const ImageElement*>& out) {
  // A pre-order walk that takes an element before its children, which is what lets the test below
  // read images[0] as the title picture.
  if (auto* image = dynamic_cast<const ImageElement*>(&element)) out.push_back(image);
  for (const auto& child : element.Children()) CollectImages(*child, out);
}

TEST(DialogSkins, EachLoadsWithoutErrorsAndWithAllItsPictures) {
  for (const Dialog& dialog : kDialogs) {
    SCOPED_TRACE(dialog.location);
    HostStandIn host;
    // A fresh document per dialog, so nothing loaded for one skin carries into the next.
    Document document(&host);
    ASSERT_TRUE(document.Load(dialog.location)) << document.LastError();
    // front() is read only when the expectation fails, which is exactly when the list is not
    // empty.
    EXPECT_TRUE(document.Errors().empty()) << document.Errors().front().message;
    // The root element of every dialog skin is named Frame.
    EXPECT_EQ(document.Name(), "Frame");

    // The first Window element, which holds the size, title and background checked below.
    auto* window = dynamic_cast<WindowElement*>(document.FindByTag("Window"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Id(), dialog.window_id);
    EXPECT_EQ(window->StyleName(), dialog.style_id);
    EXPECT_EQ(window->Title(), dialog.title);
    EXPECT_EQ(window->MinWidth(), dialog.min_width);
    EXPECT_EQ(window->MinHeight(), dialog.min_height);
    EXPECT_TRUE(window->Resizable());
    EXPECT_TRUE(window->Moved());
    // The window's back colour is what the middle of the nine-grid background shows.
    ASSERT_NE(window->Color(), nullptr);
    // All five skins share the back colour 0xF4F4F5.
    EXPECT_EQ(window->Color()->back, 0xF4F4F5);
    ASSERT_NE(window->Background(), nullptr);
    ASSERT_NE(window->Background()->Image(), nullptr) << "res://" << dialog.background << "|PNG";
    EXPECT_EQ(window->Background()->Source(), "res://" + std::to_string(dialog.background) + "|PNG");

    // Every Image names a picture that decodes: the title first, then the
    // close strip's frame part, then the dialog's own.
    std::vector<const ImageElement*> images;
    CollectImages(*window, images);
    // There must be at least the title picture and the close button's strip.
    ASSERT_GE(images.size(), 2u);
    // Every image needs a source that decoded, and the failure message shows any source that did
    // not.
    for (const ImageElement* image : images) {
      ASSERT_NE(image->Source(), nullptr);
      EXPECT_NE(image->Source()->Image(), nullptr) << image->Source()->Source();
    }
    EXPECT_EQ(images[0]->Source()->Source(), "res://" + std::to_string(dialog.title_picture) + "|PNG");

    auto* close = dynamic_cast<ButtonElement*>(document.FindById("Close"));
    ASSERT_NE(close, nullptr);
    // 61536 is SC_CLOSE, which the window test checks arrives as a system command when Close is
    // clicked.
    EXPECT_EQ(close->Command(), 61536);
    EXPECT_EQ(close->Tooltip(), "关闭");
    EXPECT_EQ(close->StyleName(), "SysButton");
    // Close holds exactly one child, its picture strip.
    ASSERT_EQ(close->Children().size(), 1u);
    auto* strip = dynamic_cast<ImageElement*>(close->Children()[0].get());
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->Id(), "Button.Image");
    // Three frames, held in a picture of 54 by 15.
    EXPECT_EQ(strip->FrameCount(), 3);
    ASSERT_NE(strip->Source(), nullptr);
    ASSERT_NE(strip->Source()->Image(), nullptr);
    EXPECT_EQ(strip->Source()->Image()->Width(), 54);
    EXPECT_EQ(strip->Source()->Image()->Height(), 15);
  }
}

// The places the dialogs bind their native controls to, and the texts they
// set or click.
TEST(DialogSkins, HoldTheElementsTheirDialogsUse) {
  // A row with width 0 checks only its position, because that element's size follows its text.
  struct Placed {
    const char* location;
    const char* id;
    int left, top, width, height;  // width 0: measured from its text
  };
  const Placed kPlaced[] = {
      {"res://152|XML", "EditUserID", 67, 57, 113, 19},
      {"res://152|XML", "EditPassword", 67, 87, 113, 19},
      {"res://152|XML", "CheckAutoLogin", 66, 118, 13, 13},
      {"res://152|XML", "ButtonLogin", 66, 141, 76, 22},
      {"res://152|XML", "ButtonCancel", 152, 141, 76, 22},
      {"res://152|XML", "Status", 20, 34, 0, 0},
      {"res://161|XML", "CmbMyAlbums", 102, 44, 111, 18},
      {"res://161|XML", "BtnRefresh", 219, 44, 39, 21},
      {"res://161|XML", "BtnNewAlbum", 265, 44, 82, 21},
      {"res://161|XML", "EditTags", 127, 81, 121, 19},
      {"res://161|XML", "BtnUpload", 103, 143, 76, 22},
      {"res://161|XML", "BtnBack", 191, 143, 76, 22},
      {"res://161|XML", "Status", 8, 188, 0, 0},
      {"res://165|XML", "EdtAlbumName", 105, 44, 187, 19},
      {"res://165|XML", "NameEditStatus", 44, 66, 248, 19},
      {"res://165|XML", "EdtAlbumComment", 105, 90, 187, 82},
      {"res://165|XML", "CommentEditStatus", 44, 175, 248, 19},
      {"res://165|XML", "BtnRadioSec0", 105, 195, 12, 12},
      {"res://165|XML", "BtnRadioSec1", 105, 216, 12, 12},
      {"res://165|XML", "EdtSecPwd", 161, 216, 130, 19},
      {"res://165|XML", "BtnCreate", 103, 250, 76, 22},
      {"res://165|XML", "BtnBack", 191, 250, 76, 22},
      {"res://165|XML", "Status", 8, 290, 0, 0},
      {"res://166|XML", "UploadingImage", 137, 29, 75, 90},
      {"res://166|XML", "ProgressBar", 32, 120, 285, 14},
      {"res://166|XML", "Finished", 134, 139, 0, 0},
      {"res://166|XML", "Remain", 134, 157, 0, 0},
      {"res://166|XML", "Rate", 134, 175, 0, 0},
      {"res://166|XML", "BtnOpenAlbum", 92, 202, 76, 22},
      {"res://166|XML", "BtnCancel", 180, 202, 76, 22},
      {"res://166|XML", "Status", 8, 243, 0, 0},
      {"res://219|XML", "UploadErrorInfo", 3, 30, 343, 206},
      {"res://219|XML", "BtnOk", 151, 240, 76, 22},
  };
  // One host serves every document in this test.
  HostStandIn host;
  for (const Placed& p : kPlaced) {
    SCOPED_TRACE(std::string(p.location) + " " + p.id);
    // Each row loads its skin anew, so no row depends on another.
    Document document(&host);
    ASSERT_TRUE(document.Load(p.location));
    auto* drawable = dynamic_cast<Drawable*>(document.FindById(p.id));
    ASSERT_NE(drawable, nullptr);
    // Compared with the skin's own numbers, for example EditUserID at (67, 57), sized 113 by 19.
    const Rect rect = drawable->GetRect();
    EXPECT_EQ(rect.left, p.left);
    EXPECT_EQ(rect.top, p.top);
    if (p.width != 0) {
      EXPECT_EQ(rect.Width(), p.width);
      EXPECT_EQ(rect.Height(), p.height);
    }
  }
  // The album window's public and private choices exist only in a comment.
  Document album(&host);
  ASSERT_TRUE(album.Load("res://161|XML"));
  // A null result means no element carries the id.
  EXPECT_EQ(album.FindById("radAlbumPublic"), nullptr);
  EXPECT_EQ(album.FindById("radAlbumPrivate"), nullptr);
}

TEST(DialogSkins, ClickableTextsCarryTheirCommandsAndTheirTextsAreExact) {
  // Each row gives the exact text, its command and the inline style whose colour and underline
  // must reach the element.
  struct Clickable {
    const char* location;
    const char* text;
    int command;  // 0: a label
    const char* style;
  };
  const Clickable kTexts[] = {
      {"res://152|XML", "请输入登录名和密码：", 0, "font-color:#5F5F5F;"},
      {"res://152|XML", "密　码：", 0, "font-color:#383838;"},
      {"res://152|XML", "注册新用户", 32019, "font-color:#383838;font-style:underline"},
      {"res://152|XML", "找回密码", 32020, "font-color:#383838;font-style:underline"},
      {"res://152|XML", "自动登录", 32023, "font-color:#383838;"},
      {"res://161|XML", "标签间请用“空格”或“，”分开。", 0, "font-color:#797979;"},
      {"res://161|XML", "什么是标签？", 32021, "font-color:#797979;font-style:underline"},
      {"res://165|XML", "（必填）", 0, "font-color:#A7292A;"},
      {"res://165|XML", "最多可输入250个汉字或500字符", 0, "font-color:#797979;"},
      {"res://165|XML", "不加密", 104, "font-color:#383838;"},
      {"res://165|XML", "加密", 105, "font-color:#383838;"},
      {"res://166|XML", "正在计算剩余时间...", 0, "font-color:#383838;"},
      {"res://166|XML", "正在计算传输速率...", 0, "font-color:#383838;"},
  };
  HostStandIn host;
  for (const Clickable& c : kTexts) {
    SCOPED_TRACE(std::string(c.location) + " " + c.text);
    Document document(&host);
    ASSERT_TRUE(document.Load(c.location));
    std::vector<const TextElement*> found;
    // An iterative walk over every element that counts all matches instead of stopping at the
    // first, so a duplicated text fails the size check below.
    std::vector<const Element*> stack = {document.Root()};
    while (!stack.empty()) {
      const Element* e = stack.back();
      stack.pop_back();
      // Equality, not containment: a text that also appears inside a longer one, as with the two
      // choices of the 165 skin, matches only its own element.
      if (auto* text = dynamic_cast<const TextElement*>(e); text != nullptr && text->Text() == c.text) {
        found.push_back(text);
      }
      for (const auto& child : e->Children()) stack.push_back(child.get());
    }
    ASSERT_EQ(found.size(), 1u);
    const TextElement* text = found[0];
    // Command 0 marks a plain label.
    EXPECT_EQ(text->Command(), c.command);
    // Texts with a command take clicks; labels let them through to the window.
    EXPECT_EQ(text->IsEnabled(), c.command != 0);
    // The inline colour and underline reach the element's references.
    ASSERT_NE(text->Color(), nullptr);
    ASSERT_NE(text->Font(), nullptr);
    const std::string style = c.style;
    // Underline is expected exactly when the style text names it, as for the two link texts of the
    // login skin.
    const bool underline = style.find("underline") != std::string::npos;
    // Bit 8 of the font style is read here as the underline flag.
    EXPECT_EQ((text->Font()->style & 8) != 0, underline);
    // Six hex digits after '#', so "#A7292A" gives rgb 0xA7292A.
    const int rgb = std::stoi(style.substr(style.find('#') + 1, 6), nullptr, 16);
    // The expected fore colour swaps red and blue so that red sits in the low byte: 0xA7292A
    // becomes 0x2A29A7.
    EXPECT_EQ(text->Color()->fore, ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
  }
}

}  // namespace
}  // namespace VELL
