// Edit boxes without a display: the GBK byte limit as typing and pasting
// meet it, and the change notifications.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "platform/controls/Edit.h"
#include "platform/controls/TextLimit.h"
#include "platform/window/Messaging.h"
#include "platform/window/Window.h"

namespace platform {
namespace {

// Concatenates piece times times; a count of zero or less gives an empty string, so Repeat("相",
// 24) is 24 copies of the UTF-8 character.
std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// Each case gives the text already kept, the insertion, the byte limit and the part of the
// insertion that fits, counting a Chinese character as two GBK bytes and ASCII as one. 24 相 take
// 48 bytes, so 册 makes exactly 50 and is kept. A limit of 0 means no limit. In every case here the
// result is a prefix: with 49 bytes used, 中 needs two, so the a after it is dropped too. "ab" plus
// 中文a makes 2+2+2+1 = 7.
TEST(TextLimitTest, InsertionsAreCutAtWholeCharactersWithinTheGbkBytes) {
  struct Case {
    const char* name;
    std::string kept;
    std::string insertion;
    size_t limit;
    std::string fitted;
  };
  const Case cases[] = {
      {"25 Chinese fill 50 bytes", Repeat("相", 24), "册", 50, "册"},
      {"the 26th is refused", Repeat("相", 25), "册", 50, ""},
      {"the 51st ASCII is refused", Repeat("a", 50), "b", 50, ""},
      {"one byte left: no half character", Repeat("a", 49), "中a", 50, ""},
      {"a paste is cut where it stops fitting", "ab", "中文abc", 7, "中文a"},
      {"no limit", Repeat("a", 100), "xyz", 0, "xyz"},
      {"a character without a GBK form counts one", "", "\xF0\x9F\x98\x80x", 2, "\xF0\x9F\x98\x80x"},
  };
  // The case name goes into the failure message so a failing row can be told apart.
  for (const Case& c : cases) EXPECT_EQ(FitToByteLimit(c.kept, c.insertion, c.limit), c.fitted) << c.name;
}

// Hidden parent with no style bits. For each WM_COMMAND its children send, it records the
// notification code, the high word of wParam, and then lets the default handling run.
class CRecordingParent : public CWnd {
 public:
  CRecordingParent() { CreateEx(0, RegisterWndClass(0), "parent", 0, RECT{0, 0, 300, 200}, nullptr, 0); }
  ~CRecordingParent() override { DestroyWindow(); }
  std::vector<UINT> codes;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND) codes.push_back(HIWORD(wParam));
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Limit 6: 中 and 文 take 2 bytes each and a takes 1, leaving 1 byte. The paste therefore keeps only
// b, and the two backspaces then remove b and a.
TEST(EditTest, TypingAndPastingStopAtTheLimitAndReportChanges) {
  CRecordingParent parent;
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_VISIBLE | WS_TABSTOP, RECT{10, 10, 200, 32}, parent.m_hWnd, 1102));
  edit.SetLimitText(6);
  for (unsigned ch : {0x4E2Du, 0x6587u, unsigned{'a'}}) SendMessage(edit.m_hWnd, WM_CHAR, ch, 1);
  EXPECT_EQ(edit.GetWindowText(), "中文a");
  SendMessage(edit.m_hWnd, WM_CHAR, 0x5B57, 1);  // two more bytes would make 7
  EXPECT_EQ(edit.GetWindowText(), "中文a");
  edit.ReplaceSel("bcd");
  EXPECT_EQ(edit.GetWindowText(), "中文ab");
  SendMessage(edit.m_hWnd, WM_CHAR, 0x08, 1);
  SendMessage(edit.m_hWnd, WM_CHAR, 0x08, 1);
  EXPECT_EQ(edit.GetWindowText(), "中文");
  const size_t changes = static_cast<size_t>(std::count(parent.codes.begin(), parent.codes.end(), EN_CHANGE));
  EXPECT_EQ(changes, 6u);  // 中, 文, a, b (the paste), and two backspaces
  // EN_MAXTEXT must appear at least once among the codes, since input was refused or cut at the
  // limit.
  EXPECT_NE(std::find(parent.codes.begin(), parent.codes.end(), EN_MAXTEXT), parent.codes.end());

  // The program may set any text: the limit is for what users type.
  edit.SetWindowText("一二三四五");
  // Five Chinese characters make 10 GBK bytes, over the 6-byte limit, yet SetWindowText keeps them
  // all.
  EXPECT_EQ(edit.GetWindowText(), "一二三四五");
}

}  // namespace
}  // namespace platform
