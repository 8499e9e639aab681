// The static style commands on empty, forward, backward and column-block selections.
#include <gtest/gtest.h>

#include "KeyFixture.h"

namespace zorva {
namespace {

// gtest builds a new fixture for each test, so static formatting is on again at the start even
// after a test has switched it off.
struct StyleCommands : test::KeyFixture {
  StyleCommands() { memo.setStaticFormat(true); }
};

TEST_F(StyleCommands, NothingWithoutStaticFormat) {
  memo.setStaticFormat(false);
  start(u"abc", 1);
  memo.setSelLength(1);
  memo.SetBold();
  EXPECT_EQ(memo.getText(), u"abc");
}

TEST_F(StyleCommands, AnEmptySelectionGetsTwoCodesWithTheCaretBetween) {
  start(u"ab", 1);
  int changes = 0;
  int styleChanges = 0;
  memo.OnChange = [&](TObject*) { ++changes; };
  memo.OnStyleChange = [&](TObject*) { ++styleChanges; };
  memo.SetBold();
  // The literal is split because a hex escape takes in as many hex digits as follow it, and b is
  // one of them.
  EXPECT_EQ(memo.getText(), u"a\x02\x02" u"b");
  EXPECT_EQ(memo.getSelStart(), 2);
  EXPECT_TRUE(memo.getSelStyle().contains(zfsBold));
  EXPECT_EQ(changes, 1);  // the edit runs its modification pass like any other
  EXPECT_EQ(styleChanges, 1);
  type(u"x");
  EXPECT_EQ(memo.getText(), u"a\x02x\x02" u"b");
  // Position 3 lies between the x and the closing code, which still counts as bold.
  memo.setSelStart(3);
  EXPECT_TRUE(memo.getSelStyle().contains(zfsBold));
}

TEST_F(StyleCommands, ASelectionIsWrappedAndStaysSelectedInItsDirection) {
  struct Case {
    const char* what;
    void (TZorvaMemo::*command)();
    int32_t pos;
    int32_t length;
    UnicodeString want;
    int32_t wantPos;
    int32_t wantLength;
  };
  // Both codes end up inside the selection, so its length grows by 2 and keeps its sign: start 3
  // with length -2 covers "bc" and becomes start 5 with length -4.
  const Case cases[] = {
      {"bold, left to right", &TZorvaMemo::SetBold, 1, 2, u"a\x02" u"bc\x02" u"d", 1, 4},
      {"italic, right to left", &TZorvaMemo::SetItalic, 3, -2, u"a\x01" u"bc\x01" u"d", 5, -4},
      {"underline", &TZorvaMemo::SetUnderline, 0, 1, u"\x15" u"a\x15" u"bcd", 0, 3},
      {"highlight", &TZorvaMemo::SetHighlight, 3, 1, u"abc\x03" u"d\x03", 3, 3},
      {"alternate font", &TZorvaMemo::SetAltFont, 0, 4, u"\x04" u"abcd\x04", 0, 6},
  };
  for (const Case& c : cases) {
    start(u"abcd", c.pos);
    memo.setSelLength(c.length);
    (memo.*c.command)();
    EXPECT_EQ(memo.getText(), c.want) << c.what;
    EXPECT_EQ(memo.getSelStart(), c.wantPos) << c.what;
    EXPECT_EQ(memo.getSelLength(), c.wantLength) << c.what;
  }
}

TEST_F(StyleCommands, StylingStyledTextAgainTakesTheStyleAway) {
  // The range 1 to 5 takes in both codes, the same selection that wrapping "bc" leaves behind.
  start(u"a\x02" u"bc\x02" u"d", 1);
  memo.setSelLength(4);
  memo.SetBold();
  EXPECT_EQ(memo.getText(), u"abcd");
  EXPECT_FALSE(memo.getSelStyle().contains(zfsBold));
}

TEST_F(StyleCommands, AColumnBlockGetsCodesOnEachOfItsLines) {
  memo.setWordWrap(false);
  withOptions({zmoBlockSelection});
  start(u"abcdef\r\nab\r\nabcdef");
  memo.SelectBlock(1, 0, 4, 2);
  memo.SetBold();
  EXPECT_EQ(memo.getText(), u"a\x02" u"bcd\x02" u"ef\r\na\x02" u"b\x02\r\na\x02" u"bcd\x02" u"ef");
  EXPECT_EQ(memo.getParagraphCount(), 3);
  ASSERT_TRUE(memo.getColumnBlockSelection());
  EXPECT_EQ(memo.getColumnBlockXY(), (TRect{1, 0, 4, 2}));
  EXPECT_EQ(StripCodes(memo.getSelText()), u"bcd\r\nb\r\nbcd\r\n");
}

}  // namespace
}  // namespace zorva
