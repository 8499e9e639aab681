// The key-down table: moves with their options, selections with Shift, deleting keys, column
// blocks, hot keys, and the scrolling keys of a display-only control.
#include <gtest/gtest.h>

#include "KeyFixture.h"
#include "platform/core/Exceptions.h"
#include "platform/services/Clipboard.h"

namespace zorva {
namespace {

using test::kAlt;
using test::kCtrl;
using test::kCtrlShift;
using test::kNoMods;
using test::kShift;
using test::kShiftAlt;

struct KeyCommands : test::KeyFixture {};

// One row of the move table: the state before the key, the key, and the state expected after it.
// Positions count UTF-16 units and a paragraph break counts as two, so in "ab\r\ncd" the second
// paragraph starts at 4.
struct KeyCase {
  const char* what;
  UnicodeString text;
  int32_t pos;
  // Signed and counted from the caret: negative means the selected text lies before the caret.
  // Shift+Right from 0 over one character gives position 1 and length -1.
  int32_t selLength;
  std::initializer_list<TZorvaMemoOption> add;
  std::initializer_list<TZorvaMemoOption> remove;
  // When set, a control character such as \x02 in the text is a style code, which the caret steps
  // over together with a character.
  bool staticFormat;
  uint16_t key;
  TShiftState mods;
  int32_t wantPos;
  int32_t wantSelLength;
  // Columns the caret stands beyond the line end. They count here and not in the position, which
  // stays at the line end.
  size_t wantVirtualColumns;
};

TEST_F(KeyCommands, MovesFollowTheOptions) {
  // Right at 1 before a surrogate pair lands on 3, as the pair is two units. In "xy\r\n\x02ab"
  // only a code lies between the caret at 5 and the paragraph start, so Left goes on to 2, the end
  // of "xy".
  const KeyCase cases[] = {
      {"Right steps over a character", u"abc", 1, 0, {}, {}, false, VK_RIGHT, kNoMods, 2, 0, 0},
      {"Right at a paragraph end goes to the next one", u"ab\r\ncd", 2, 0, {}, {}, false, VK_RIGHT, kNoMods, 4, 0, 0},
      {"Right at a paragraph end, zmoKeepColumnPos without zmoWrapCaret: a virtual space", u"ab\r\ncd", 2, 0,
       {zmoKeepColumnPos}, {zmoWrapCaret}, false, VK_RIGHT, kNoMods, 2, 0, 1},
      {"Right steps over a surrogate pair whole", u"a\U0001F600b", 1, 0, {}, {}, false, VK_RIGHT, kNoMods, 3, 0, 0},
      {"Right steps over style codes and the character after them", u"a\x02" u"bc", 1, 0, {}, {}, true, VK_RIGHT,
       kNoMods, 3, 0, 0},
      {"Right at the end of the text stays", u"ab", 2, 0, {}, {}, false, VK_RIGHT, kNoMods, 2, 0, 0},
      // Kept as the control has always done it: not to the selection's far end.
      {"Right without Shift drops the selection and steps from the caret", u"abcd", 1, 2, {}, {}, false, VK_RIGHT,
       kNoMods, 2, 0, 0},
      {"Right with zmoPersistentBlocks moves the caret alone", u"abcd", 1, 2, {zmoPersistentBlocks}, {}, false,
       VK_RIGHT, kNoMods, 2, 2, 0},
      {"Left steps back over a surrogate pair whole", u"a\U0001F600b", 3, 0, {}, {}, false, VK_LEFT, kNoMods, 1, 0, 0},
      {"Left at a paragraph start goes to the previous end", u"ab\r\ncd", 4, 0, {}, {}, false, VK_LEFT, kNoMods, 2, 0,
       0},
      {"Left steps over style codes to the character before them", u"ab\x02" u"c", 3, 0, {}, {}, true, VK_LEFT,
       kNoMods, 1, 0, 0},
      {"Left over codes alone at a paragraph start goes to the previous paragraph", u"xy\r\n\x02" u"ab", 5, 0, {}, {},
       true, VK_LEFT, kNoMods, 2, 0, 0},
      {"Left at the start of the text stays", u"ab", 0, 0, {}, {}, false, VK_LEFT, kNoMods, 0, 0, 0},
      {"Left over codes at the start of the text stops there", u"\x02" u"ab", 1, 0, {}, {}, true, VK_LEFT, kNoMods, 0,
       0, 0},
      {"Ctrl+Right goes to the next word", u"one two", 0, 0, {}, {}, false, VK_RIGHT, kCtrl, 4, 0, 0},
      {"Ctrl+Left goes to the previous word", u"one two", 7, 0, {}, {}, false, VK_LEFT, kCtrl, 4, 0, 0},
      {"Ctrl+Shift+Right selects to the end of the word", u"one two", 0, 0, {}, {}, false, VK_RIGHT, kCtrlShift, 3,
       -3, 0},
      {"Ctrl+Shift+Right after a paragraph's last word stops at its end", u"one \r\ntwo", 3, 0, {}, {}, false,
       VK_RIGHT, kCtrlShift, 4, -1, 0},
      {"Ctrl+Shift+Right with zmoLargeWordSelect goes to the next word", u"one two", 0, 0, {zmoLargeWordSelect}, {},
       false, VK_RIGHT, kCtrlShift, 4, -4, 0},
      {"Shift+Right extends from the anchor", u"abc", 0, 0, {}, {}, false, VK_RIGHT, kShift, 1, -1, 0},
      {"Shift+Left shrinks a selection made to the right", u"abc", 3, -3, {}, {}, false, VK_LEFT, kShift, 2, -2, 0},
      {"Home goes to the start of the line", u"abc", 2, 0, {}, {}, false, VK_HOME, kNoMods, 0, 0, 0},
      {"End goes to the end of the line", u"abc\r\nd", 1, 0, {}, {}, false, VK_END, kNoMods, 3, 0, 0},
      {"Shift+End selects to the end of the line", u"abc", 1, 0, {}, {}, false, VK_END, kShift, 3, -2, 0},
      {"Ctrl+End goes to the end of the text", u"ab\r\ncd", 0, 0, {}, {}, false, VK_END, kCtrl, 6, 0, 0},
      {"Ctrl+Home goes to the start of the text", u"ab\r\ncd", 6, 0, {}, {}, false, VK_HOME, kCtrl, 0, 0, 0},
      {"Alt+Home does nothing", u"abc", 2, 0, {}, {}, false, VK_HOME, kAlt, 2, 0, 0},
  };
  for (const KeyCase& c : cases) {
    memo.setStaticFormat(c.staticFormat);
    // The rows share one control, so the options go back to the defaults first; otherwise a row
    // would inherit the changes of the row above.
    memo.setOptions(kDefaultMemoOptions);
    withOptions(c.add, c.remove);
    start(c.text, c.pos);
    const UnicodeString loaded = memo.getText();  // with static format, codes are closed
    memo.setSelLength(c.selLength);
    press(c.key, c.mods);
    EXPECT_EQ(memo.getSelStart(), c.wantPos) << c.what;
    EXPECT_EQ(memo.getSelLength(), c.wantSelLength) << c.what;
    EXPECT_EQ(memo.getExtraCols().size(), c.wantVirtualColumns) << c.what;
    EXPECT_EQ(memo.getText(), loaded) << c.what;
  }
}

// The caret starts in column 20, passes a line of 5 characters and reaches one of 30. The last
// line shows which column was remembered: 20 if the first was kept, 5 if the short line replaced
// it. With zmoKeepColumnPos the caret stays at 20 on the short line too, on 20 - 5 = 15 virtual
// columns.
TEST_F(KeyCommands, VerticalMovesAimAtTheRememberedColumn) {
  const UnicodeString text = UnicodeString(30, u'a') + u"\r\nbbbbb\r\n" + UnicodeString(30, u'c');
  struct Case {
    const char* what;
    bool wordWrap;
    bool keepColumn;
    int32_t wantShortCol;
    size_t wantVirtual;
    int32_t wantLastCol;
  };
  const Case cases[] = {
      {"word wrap remembers the column", true, false, 5, 0, 20},
      {"without word wrap, zmoPutExtraSpaces alone takes the column of each line", false, false, 5, 0, 5},
      {"zmoKeepColumnPos stands in virtual spaces on the short line", false, true, 20, 15, 20},
  };
  for (const Case& c : cases) {
    memo.setWordWrap(c.wordWrap);
    memo.setOptions(kDefaultMemoOptions);
    if (c.keepColumn) withOptions({zmoKeepColumnPos});
    start(text, 20);
    press(VK_DOWN);
    EXPECT_EQ(memo.getSelPar(), 1) << c.what;
    EXPECT_EQ(memo.getSelCol(), c.wantShortCol) << c.what;
    EXPECT_EQ(memo.getExtraCols().size(), c.wantVirtual) << c.what;
    press(VK_DOWN);
    EXPECT_EQ(memo.getSelPar(), 2) << c.what;
    EXPECT_EQ(memo.getSelCol(), c.wantLastCol) << c.what;
    press(VK_UP, kShift);
    EXPECT_EQ(memo.getSelPar(), 1) << c.what;
    EXPECT_NE(memo.getSelLength(), 0) << c.what;
  }
}

TEST_F(KeyCommands, PagesMoveTheCaretAndTheViewByAPageLessALine) {
  memo.setText(test::shortParagraphs(200));
  memo.setSelStart(0);
  const int32_t lineHeight = memo.getLineHeightRT();
  const int32_t page = memo.getClientHeight() / lineHeight + 1;
  press(VK_NEXT);
  EXPECT_EQ(memo.getSelLine(), page - 1);
  EXPECT_EQ(memo.getTopOrigin(), (page - 1) * lineHeight);
  press(VK_NEXT, kShift);
  EXPECT_EQ(memo.getSelLine(), 2 * (page - 1));
  EXPECT_LT(memo.getSelLength(), 0);
  press(VK_PRIOR);
  EXPECT_EQ(memo.getSelLine(), page - 1);
  EXPECT_EQ(memo.getSelLength(), 0);
  press(VK_PRIOR, kCtrl);  // the caret moves, the view stays where it can show it
  EXPECT_EQ(memo.getSelLine(), 0);
  EXPECT_EQ(memo.getTopOrigin(), 0);
}

TEST_F(KeyCommands, ShiftAltArrowsSelectAColumnBlock) {
  memo.setWordWrap(false);
  withOptions({zmoBlockSelection});
  start(u"abcdef\r\nab\r\nabcdef", 2);
  press(VK_DOWN, kShiftAlt);
  press(VK_DOWN, kShiftAlt);
  press(VK_RIGHT, kShiftAlt, 3);
  ASSERT_TRUE(memo.getColumnBlockSelection());
  const TRect block = memo.getColumnBlockXY();
  EXPECT_EQ(block, (TRect{2, 0, 5, 2}));
  EXPECT_EQ(memo.getSelText(), u"cde\r\n\r\ncde\r\n");
  press(VK_LEFT);
  EXPECT_FALSE(memo.getColumnBlockSelection());
}

// One row of the deletion table. A deletion has to end without a selection in every row, so the
// loop checks that directly and there is no field for it.
struct EditCase {
  const char* what;
  UnicodeString text;
  int32_t pos;
  int32_t selLength;
  std::initializer_list<TZorvaMemoOption> add;
  bool staticFormat;
  uint16_t key;
  TShiftState mods;
  UnicodeString wantText;
  int32_t wantPos;
};

// In the zmoBackIndent row the last paragraph starts at 18, so the caret at 26 is in column 8. The
// paragraph above is indented by 4, so four blanks go and the caret ends at 22. Deleting "b" in
// "a\x02bc" takes the code along; the store sets it again before "c", which leaves the caret at 2,
// behind the code.
TEST_F(KeyCommands, BackspaceAndDeleteRemoveWhatTheOptionsSay) {
  const EditCase cases[] = {
      {"Backspace removes the character before the caret", u"abc", 2, 0, {}, false, VK_BACK, kNoMods, u"ac", 1},
      {"Backspace at a paragraph start joins it to the one before", u"ab\r\ncd", 4, 0, {}, false, VK_BACK, kNoMods,
       u"abcd", 2},
      {"Backspace removes a surrogate pair whole", u"a\U0001F600b", 3, 0, {}, false, VK_BACK, kNoMods, u"ab", 1},
      {"Backspace with zmoBackIndent goes back to the indentation above", u"        a\r\n    b\r\n        ", 26, 0,
       {zmoBackIndent}, false, VK_BACK, kNoMods, u"        a\r\n    b\r\n    ", 22},
      {"Backspace takes a style code together with the character before it", u"ab\x02", 3, 0, {}, true, VK_BACK,
       kNoMods, u"a", 1},
      {"Ctrl+Backspace removes back to the previous word", u"one two", 7, 0, {}, false, VK_BACK, kCtrl, u"one ", 4},
      {"Backspace removes the selection", u"abcd", 1, 2, {}, false, VK_BACK, kNoMods, u"ad", 1},
      {"Delete removes the character at the caret", u"abc", 1, 0, {}, false, VK_DELETE, kNoMods, u"ac", 1},
      {"Delete at a paragraph end joins the next one", u"ab\r\ncd", 2, 0, {}, false, VK_DELETE, kNoMods, u"abcd", 2},
      {"Delete removes a surrogate pair whole", u"a\U0001F600b", 1, 0, {}, false, VK_DELETE, kNoMods, u"ab", 1},
      // The codes go with the character; the store puts back the one the text after it needs.
      {"Delete takes the style codes before the next character with it", u"a\x02" u"bc", 1, 0, {}, true, VK_DELETE,
       kNoMods, u"a\x02" u"c\x02", 2},
      {"Ctrl+Delete removes to the end of the line", u"abc def\r\nx", 2, 0, {}, false, VK_DELETE, kCtrl, u"ab\r\nx",
       2},
      {"Delete at the end of the text does nothing", u"ab", 2, 0, {}, false, VK_DELETE, kNoMods, u"ab", 2},
      // The code goes; the store puts it back for the text it styles.
      {"Backspace after codes at the start of the text stops there", u"\x02" u"ab", 1, 0, {}, true, VK_BACK, kNoMods,
       u"\x02" u"ab\x02", 1},
  };
  for (const EditCase& c : cases) {
    memo.setOptions(kDefaultMemoOptions);
    withOptions(c.add);
    memo.setStaticFormat(c.staticFormat);
    start(c.text, c.pos);
    memo.setSelLength(c.selLength);
    press(c.key, c.mods);
    EXPECT_EQ(memo.getText(), c.wantText) << c.what;
    EXPECT_EQ(memo.getSelStart(), c.wantPos) << c.what;
    EXPECT_EQ(memo.getSelLength(), 0) << c.what;
  }
}

// Kept as the control has always done it: Shift+Delete cuts a selection, and without one it
// only selects the character before the caret.
TEST_F(KeyCommands, ShiftDeleteWithoutASelectionOnlySelectsTheCharacterBefore) {
  start(u"abc", 2);
  press(VK_DELETE, kShift);
  EXPECT_EQ(memo.getText(), u"abc");
  EXPECT_EQ(memo.getSelStart(), 2);
  EXPECT_EQ(memo.getSelLength(), -1);
}

TEST_F(KeyCommands, BackspaceRemovesVirtualColumnsOneByOne) {
  memo.setWordWrap(false);
  // Right makes virtual columns at a line end with zmoKeepColumnPos on and zmoWrapCaret off, the
  // same pair as in the move table.
  withOptions({zmoKeepColumnPos}, {zmoWrapCaret});
  start(u"ab", 2);
  // Three steps past "ab" reach column 5 on virtual columns alone. The first Backspace takes one
  // of them away and leaves the text as it is; the second comes after typing has turned the other
  // two into blanks and removes the real "x".
  press(VK_RIGHT, kNoMods, 3);
  EXPECT_EQ(memo.getSelCol(), 5);
  press(VK_BACK);
  EXPECT_EQ(memo.getSelCol(), 4);
  EXPECT_EQ(memo.getText(), u"ab");
  type(u"x");
  EXPECT_EQ(memo.getText(), u"ab  x");  // zmoPutExtraSpaces: the virtual columns become blanks
  press(VK_BACK);
  EXPECT_EQ(memo.getText(), u"ab  ");
  EXPECT_EQ(memo.getSelCol(), 4);  // the caret goes back with the text
  EXPECT_TRUE(memo.getExtraCols().empty());
}

TEST_F(KeyCommands, DeleteBeyondALineEndKeepsTheCaretsColumn) {
  memo.setWordWrap(false);
  withOptions({zmoKeepColumnPos}, {zmoWrapCaret});
  start(u"abc\r\n\r\nx", 3);
  press(VK_RIGHT, kNoMods, 3);
  press(VK_DELETE);  // joins the empty paragraph below
  EXPECT_EQ(memo.getText(), u"abc\r\nx");
  EXPECT_EQ(memo.getSelCol(), 6);
  // Nothing came up from the empty paragraph to stand behind the virtual columns, so they stay
  // virtual and do not become blanks: column 6 is 3 characters plus 3 spaces.
  EXPECT_EQ(memo.getExtraCols(), u"   ");
}

TEST_F(KeyCommands, ReadOnlyMovesButDoesNotEdit) {
  start(u"abc", 1);
  memo.setReadOnly(true);
  press(VK_BACK);
  press(VK_DELETE);
  // 2 is the control character that comes with Ctrl+B. Neither the command nor the character may
  // reach the text.
  pressTyping('B', 2, kCtrl);
  type(u"x\r");
  EXPECT_EQ(memo.getText(), u"abc");
  press(VK_RIGHT);
  EXPECT_EQ(memo.getSelStart(), 2);
}

TEST_F(KeyCommands, HotKeysStyleInsertUndoAndRedo) {
  memo.setStaticFormat(true);
  start(u"abc", 3);
  memo.setSelLength(-2);
  pressTyping('B', 2, kCtrl);
  EXPECT_EQ(memo.getText(), u"a\x02" u"bc\x02");
  memo.setSelStart(1);
  pressTyping('T', 20, kCtrl);
  EXPECT_EQ(memo.getText(), u"a\t\x02" u"bc\x02");
  pressTyping('Z', 26, kCtrl);
  EXPECT_EQ(memo.getText(), u"a\x02" u"bc\x02");
  pressTyping('Z', 26, kCtrlShift);
  EXPECT_EQ(memo.getText(), u"a\t\x02" u"bc\x02");
  pressTyping('P', 16, kCtrl);
  EXPECT_EQ(memo.getText(), u"a\t\r\n\f\x02" u"bc\x02");
  // With hot keys off the commands do nothing, and the characters 26 and 2 sent with the keys are
  // not typed in either.
  memo.setEnableHotKeys(false);
  pressTyping('Z', 26, kCtrl);
  pressTyping('B', 2, kCtrl);
  EXPECT_EQ(memo.getText(), u"a\t\r\n\f\x02" u"bc\x02");
}

TEST_F(KeyCommands, ClipboardKeysCopyCutAndPaste) {
  const auto device = std::make_shared<TMemoryClipboardDevice>();
  // Clipboard calls go to the memory device while this object lives, so the test neither reads nor
  // changes the system clipboard.
  const TClipboardDeviceScope inMemory(device);
  start(u"one two", 4);
  memo.setSelLength(3);
  pressTyping('C', 3, kCtrl);
  EXPECT_EQ(device->GetText(), u"two");
  press(VK_DELETE, kShift);  // cuts
  EXPECT_EQ(memo.getText(), u"one ");
  press(VK_INSERT, kShift);  // pastes
  pressTyping('V', 22, kCtrl);
  EXPECT_EQ(memo.getText(), u"one twotwo");
  memo.setSelStart(0);
  memo.setSelLength(3);
  press(VK_INSERT, kCtrl);  // copies
  pressTyping('X', 24, kCtrl);
  EXPECT_EQ(device->GetText(), u"one");
  EXPECT_EQ(memo.getText(), u" twotwo");
  // The caret is at 0 after the cut, so the length of 2 selects " t". Copying it works, while the
  // paste and cut keys that follow leave the text alone.
  memo.setReadOnly(true);
  memo.setSelLength(2);
  pressTyping('C', 3, kCtrl);  // a read-only control still copies
  EXPECT_EQ(device->GetText(), u" t");
  press(VK_INSERT, kShift);
  pressTyping('V', 22, kCtrl);
  pressTyping('X', 24, kCtrl);
  EXPECT_EQ(memo.getText(), u" twotwo");
}

TEST_F(KeyCommands, InsertTogglesOverwriteAndReportsTheStyle) {
  start(u"abc", 1);
  int styleChanges = 0;
  memo.OnStyleChange = [&](TObject*) { ++styleChanges; };
  press(VK_INSERT);
  EXPECT_TRUE(memo.getOverwrite());
  EXPECT_EQ(styleChanges, 1);
  // Without zmoInsertKeyActive the key does nothing, so overwrite stays on from the first press.
  withOptions({}, {zmoInsertKeyActive});
  press(VK_INSERT);
  EXPECT_TRUE(memo.getOverwrite());
}

// Counts the calls over a whole press, key down and key up. Moving with a selection gives one, and
// so does deleting that selection, although text, caret and selection all change.
TEST_F(KeyCommands, OneKeyPressReportsOneSelectionMove) {
  start(u"abc def", 0);
  int moves = 0;
  memo.OnSelMove = [&](TObject*) { ++moves; };
  press(VK_RIGHT, kCtrlShift);
  EXPECT_EQ(moves, 1);
  press(VK_BACK);
  EXPECT_EQ(moves, 2);
  press(0x70);  // F1, not a command: nothing moved, nothing reported
  EXPECT_EQ(moves, 2);
}

// The handler's exception passes through Perform in the middle of a key command. The keys pressed
// afterwards must still move, type and report each move once.
TEST_F(KeyCommands, AKeyWhoseEditThrowsLeavesTheKeyboardWorking) {
  withOptions({zmoNoOverwriteBlocks, zmoPersistentBlocks});
  start(u"abc def", 5);
  memo.setSelLength(2);
  bool fail = true;
  memo.OnBeforeChange = [&](TObject*, UnicodeString&) {
    if (fail) throw Exception(u"refused");
  };
  // The throw leaves press before its key-up message and its reset of the modifiers. None were
  // held, so none stay behind for the next key.
  EXPECT_THROW(press(VK_BACK), Exception);
  fail = false;
  press(VK_END);
  type(u"!");
  // The block "ef" is still there: Backspace did not remove it and the typed character did not
  // replace it.
  EXPECT_EQ(memo.getText(), u"abc def!");
  int moves = 0;
  memo.OnSelMove = [&](TObject*) { ++moves; };
  press(VK_HOME);
  EXPECT_EQ(moves, 1);
}

TEST_F(KeyCommands, ADisplayOnlyControlScrollsAndKeepsItsText) {
  memo.setWordWrap(false);
  memo.setText(test::shortParagraphs(200) + UnicodeString(200, u'w'));
  memo.setDisplayOnly(true);
  const int32_t lineHeight = memo.getLineHeightRT();
  const int32_t page = memo.getClientHeight() / lineHeight + 1;
  // Takes the paragraph count as the line count, which holds because word wrap is off. From this
  // line on, page - 1 lines are left, the whole lines that fit.
  const int32_t lastTop = memo.getParagraphCount() - page + 1;
  const int32_t width = memo.getClientWidth();
  const int32_t rightmost = memo.getMaxLineWidth() + memo.getRightMargin() - width;
  struct Case {
    uint16_t key;
    TShiftState mods;
    int32_t wantTopLine;
    int32_t wantLeft;
  };
  const Case cases[] = {
      {VK_DOWN, kNoMods, 1, 0},
      {VK_NEXT, kNoMods, page, 0},
      {VK_UP, kNoMods, page - 1, 0},
      {VK_NEXT, kCtrl, lastTop, 0},
      {VK_DOWN, kNoMods, lastTop, 0},
      {VK_PRIOR, kNoMods, lastTop - page + 1, 0},
      {VK_PRIOR, kCtrl, 0, 0},
      {VK_RIGHT, kNoMods, 0, width / 5 + 1},
      {VK_END, kNoMods, 0, rightmost},
      {VK_RIGHT, kNoMods, 0, rightmost},
      {VK_LEFT, kNoMods, 0, rightmost - width / 5 - 1},
      {VK_HOME, kNoMods, 0, 0},
      {VK_LEFT, kNoMods, 0, 0},
  };
  for (const Case& c : cases) {
    press(c.key, c.mods);
    EXPECT_EQ(memo.getTopOrigin(), c.wantTopLine * lineHeight) << c.key;
    EXPECT_EQ(memo.getLeftOrigin(), c.wantLeft) << c.key;
  }
  type(u"x");
  press(VK_DELETE);
  EXPECT_EQ(memo.getSelStart(), 0);
  // 200 short paragraphs at 6 characters each and the 200 of the last line: neither the typed
  // character nor Delete has changed the text.
  EXPECT_EQ(memo.getCharCount(), 200 * 6 + 200);
}

// Sends keys that move, select, indent and delete while the space width and the tab pitch are both
// 0. Coming to an end is the main result: a loop that advances by 0 would hang.
TEST_F(KeyCommands, ATabPitchAndASpaceWidthOfZeroNeitherDivideNorLoop) {
  canvas.setCharWidth(u' ', 0);
  memo.getFont().setSize(memo.getFont().getSize() + 1);  // the space width is measured again
  // Stops here if the width is not really 0, since the rest would then prove nothing.
  ASSERT_EQ(memo.getSpaceWidth(), 0);
  memo.setTabStops(0);
  memo.setWordWrap(false);
  withOptions({zmoKeepColumnPos, zmoAutoIndent, zmoSmartTabs, zmoBlockSelection});
  start(u"\tabc def\r\nx\r\n\tlonger line", 6);
  press(VK_DOWN);
  press(VK_DOWN, kShiftAlt);
  press(VK_RIGHT, kShiftAlt);
  press(VK_END);
  pressTyping(VK_RETURN, u'\r');
  pressTyping(VK_TAB, u'\t');
  press(VK_BACK);
  press(VK_UP);
  press(VK_DELETE);
  EXPECT_NO_THROW(memo.CheckIntegrity());
  EXPECT_EQ(memo.getParagraphCount(), 4);
}

}  // namespace
}  // namespace zorva
