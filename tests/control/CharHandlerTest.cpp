// The character handler: Enter with auto-indent and overwrite, Tab and smart tabs, overwrite,
// virtual blanks, and the control characters.
#include <gtest/gtest.h>

#include "KeyFixture.h"

namespace zorva {
namespace {

using test::kCtrl;
using test::kShiftAlt;

struct CharHandler : test::KeyFixture {};

TEST_F(CharHandler, TypedTextReplacesTheSelection) {
  start(u"abcd", 1);
  memo.setSelLength(2);
  type(u"xy");
  EXPECT_EQ(memo.getText(), u"axyd");
  EXPECT_EQ(memo.getSelStart(), 3);
}

TEST_F(CharHandler, EnterWithAutoIndentRepeatsTheLinesIndentation) {
  withOptions({zmoAutoIndent});
  start(u"\t  abcdefghijklm", 12);
  pressTyping(VK_RETURN, u'\r');
  EXPECT_EQ(memo.getText(), u"\t  abcdefghi\r\n\t  jklm");
  EXPECT_EQ(memo.getSelStart(), 17);
  // The indentation goes no further than the caret's column.
  start(u"    ab", 2);
  pressTyping(VK_RETURN, u'\r');
  EXPECT_EQ(memo.getText(), u"  \r\n    ab");
}

TEST_F(CharHandler, EnterAtAParagraphEndWithDiscardTrailingSpacesIndentsVirtually) {
  withOptions({zmoAutoIndent, zmoDiscardTrailingSpaces});
  memo.setTabStops(4);
  start(u"\t ab", 4);
  pressTyping(VK_RETURN, u'\r');
  EXPECT_EQ(memo.getText(), u"\t ab\r\n");
  EXPECT_EQ(memo.getExtraCols(), u"     ");  // the tab as TabStops spaces, the space as one
  // On the empty line, the nearest line above that has text gives the indentation.
  pressTyping(VK_RETURN, u'\r');
  EXPECT_EQ(memo.getExtraCols(), u"     ");
  type(u"x");
  EXPECT_EQ(memo.getText(), u"\t ab\r\n\r\n     x");
}

// Kept as the control has always done it: in overwrite mode Enter does not split the line.
TEST_F(CharHandler, EnterInOverwriteModeGoesToTheNextLine) {
  memo.setOverwrite(true);
  start(u"ab\r\ncd", 1);
  pressTyping(VK_RETURN, u'\r');
  EXPECT_EQ(memo.getText(), u"ab\r\ncd");
  EXPECT_EQ(memo.getSelStart(), 4);
  memo.setSelStart(5);
  pressTyping(VK_RETURN, u'\r');
  EXPECT_EQ(memo.getText(), u"ab\r\ncd\r\n");
  EXPECT_EQ(memo.getSelStart(), 8);
}

TEST_F(CharHandler, OverwriteReplacesOneCharacterButNotTheLineEnd) {
  memo.setOverwrite(true);
  struct Case {
    const char* what;
    UnicodeString text;
    int32_t pos;
    UnicodeString typed;
    UnicodeString want;
  };
  const Case cases[] = {
      {"a character", u"abc", 1, u"X", u"aXc"},
      {"at a line end the character goes in", u"ab\r\ncd", 2, u"X", u"abX\r\ncd"},
      {"a surrogate pair is one character", u"a\U0001F600b", 1, u"X", u"aXb"},
      {"a typed surrogate pair replaces one character", u"abc", 1, u"\U0001F600", u"a\U0001F600c"},
  };
  for (const Case& c : cases) {
    start(c.text, c.pos);
    type(c.typed);
    EXPECT_EQ(memo.getText(), c.want) << c.what;
  }
}

TEST_F(CharHandler, TabsAndSmartTabs) {
  memo.setWordWrap(false);
  start(u"abc  def\r\n", 10);
  pressTyping(VK_TAB, u'\t');
  EXPECT_EQ(memo.getText(), u"abc  def\r\n\t");
  withOptions({zmoSmartTabs});
  start(u"abc  def\r\n", 10);
  pressTyping(VK_TAB, u'\t');
  EXPECT_EQ(memo.getText(), u"abc  def\r\n     ");  // up to the start of the second word
  EXPECT_EQ(memo.getSelStart(), 15);
  start(u"abc", 1);
  EXPECT_EQ(memo.SmartTabText(), u"");  // nothing above the first paragraph
  memo.setWordWrap(true);
  EXPECT_EQ(memo.SmartTabText(), u"\t");
}

TEST_F(CharHandler, ASmartTabOnAColumnBlockInsertsOnlyTheBlanks) {
  memo.setWordWrap(false);
  withOptions({zmoSmartTabs, zmoBlockSelection});
  start(u"abc  def\r\nxyzw\r\nxyzw");
  memo.SelectBlock(1, 1, 3, 2);
  pressTyping(VK_TAB, u'\t');
  EXPECT_EQ(memo.getText(), u"abc  def\r\nxyzw\r\nxyz w");
  EXPECT_EQ(memo.getParagraphCount(), 3);
}

TEST_F(CharHandler, BlanksAtAParagraphEndStayVirtualWithDiscardTrailingSpaces) {
  withOptions({zmoDiscardTrailingSpaces});
  start(u"ab", 2);
  type(u" ");
  pressTyping(VK_TAB, u'\t');
  EXPECT_EQ(memo.getText(), u"ab");
  EXPECT_EQ(memo.getExtraCols(), u" \t");
  type(u"x");
  EXPECT_EQ(memo.getText(), u"ab \tx");
}

TEST_F(CharHandler, TypingKeepsASelectionWithNoOverwriteBlocks) {
  withOptions({zmoNoOverwriteBlocks, zmoPersistentBlocks});
  start(u"ab word", 3);
  memo.setSelLength(4);
  press(VK_LEFT);
  press(VK_LEFT);  // the caret alone moves
  type(u"X");
  EXPECT_EQ(memo.getText(), u"aXb word");
  EXPECT_EQ(memo.getSelText(), u"word");
  // Without persistent blocks the character goes in at the caret and the selection goes.
  withOptions({}, {zmoPersistentBlocks});
  start(u"ab word", 3);
  memo.setSelLength(4);
  type(u"X");
  EXPECT_EQ(memo.getText(), u"ab Xword");
  EXPECT_EQ(memo.getSelLength(), 0);
}

TEST_F(CharHandler, CtrlASelectsAll) {
  start(u"ab\r\ncd", 1);
  pressTyping('A', 1, kCtrl);
  EXPECT_EQ(memo.getSelStart(), 6);
  EXPECT_EQ(memo.getSelLength(), -6);
}

// Kept as the control has always done it: a read-only control ignores every character but
// Ctrl+C, Ctrl+A included, and characters typed with Shift+Alt held are dropped.
TEST_F(CharHandler, ReadOnlyAndShiftAltCharactersAreIgnored) {
  start(u"ab", 1);
  memo.setReadOnly(true);
  pressTyping('A', 1, kCtrl);
  type(u"x");
  EXPECT_EQ(memo.getSelLength(), 0);
  EXPECT_EQ(memo.getText(), u"ab");
  memo.setReadOnly(false);
  pressTyping('X', u'X', kShiftAlt);
  EXPECT_EQ(memo.getText(), u"ab");
  type(u"x");
  EXPECT_EQ(memo.getText(), u"axb");
}

}  // namespace
}  // namespace zorva
