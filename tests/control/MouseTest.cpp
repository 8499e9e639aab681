// The mouse on the headless backend: clicks, Shift, Alt and double clicks, margin line
// selection, dragging the selection, automatic scrolling on the virtual clock, run cursors,
// context clicks, the built-in context menu, drops from outside and the composition window.
#include <gtest/gtest.h>

#include "KeyFixture.h"
#include "control/MouseState.h"
#include "platform/services/Clipboard.h"
#include "platform/services/PopupMenu.h"

namespace zorva::test {
namespace {

// Characters are 7 pixels wide, lines 14 high, the text starts at x = 8.
constexpr int32_t kCharWidth = 7;
constexpr int32_t kLineHeight = 14;
constexpr int32_t kLeft = 8;

// Adds a recording menu presenter and an in-memory clipboard to the keyboard fixture, plus helpers
// that turn columns and lines into mouse messages. The helpers send messages straight to the
// control, so a test sees the result as soon as they return.
struct MouseFixture : KeyFixture {
  std::shared_ptr<THeadlessPopupMenuPresenter> menus = std::make_shared<THeadlessPopupMenuPresenter>();
  std::shared_ptr<TMemoryClipboardDevice> clipboard = std::make_shared<TMemoryClipboardDevice>();
  // Stands after clipboard because members are initialised in declaration order and this one is
  // built from it; it is also destroyed first.
  TClipboardDeviceScope clipboardInUse{clipboard};

  // Wrapping is off so that a display line is a paragraph, which lets xAt and yAt address text by
  // plain column and line. The margin test turns it on again.
  MouseFixture() {
    memo.setWordWrap(false);
    SetPopupMenuPresenter(menus);
  }
  // The presenter is installed through a free function, not on the control, so it has to be taken
  // out here or it would stay in place after the test.
  ~MouseFixture() override {
    SetPopupMenuPresenter(nullptr);
  }
  // Looked up at every call instead of being kept, because some tests destroy or recreate the
  // window and a stored reference would still mean the old host.
  THeadlessHost& host() { return *THeadlessHostFactory::HostOf(memo); }
  // Client x of the boundary before column col, y inside line `line`.
  static int32_t xAt(int32_t col) { return kLeft + col * kCharWidth + 1; }
  // Counts lines from the top of the client area, not of the text: yAt(2) is 33, inside the row
  // from 28 to 42, whatever line is scrolled there.
  static int32_t yAt(int32_t line) { return line * kLineHeight + 5; }

  // keys is the button and modifier state carried by the message. The default 0 says that no
  // button is held, so a move that continues a drag must pass MK_LBUTTON.
  void move(int32_t x, int32_t y, uint16_t keys = 0) { memo.Perform(WM_MOUSEMOVE, keys, PointToLParam(x, y)); }
  // Hovers over the point before pressing, as a real mouse would. A test that needs a press with
  // no earlier move has to send WM_LBUTTONDOWN itself.
  void down(int32_t x, int32_t y, uint16_t keys = 0) {
    move(x, y, keys);
    memo.Perform(WM_LBUTTONDOWN, MK_LBUTTON | keys, PointToLParam(x, y));
  }
  void up(int32_t x, int32_t y, uint16_t keys = 0) { memo.Perform(WM_LBUTTONUP, keys, PointToLParam(x, y)); }
  void click(int32_t x, int32_t y, uint16_t keys = 0) {
    down(x, y, keys);
    up(x, y, keys);
  }
  // Goes to the end point in one move and releases there. Ctrl or Shift in keys accompanies all
  // the messages, so a copying drag has MK_CONTROL at the drop too.
  void drag(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t keys = 0) {
    down(x0, y0, keys);
    move(x1, y1, MK_LBUTTON | keys);
    up(x1, y1, keys);
  }
  // Leaves the button down after the second press, so a test can go on dragging by words; it must
  // call up itself to finish.
  void doubleClick(int32_t x, int32_t y) {
    click(x, y);
    memo.Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, PointToLParam(x, y));
  }
  void rightClick(int32_t x, int32_t y) {
    move(x, y);
    memo.Perform(WM_RBUTTONDOWN, MK_RBUTTON, PointToLParam(x, y));
    memo.Perform(WM_RBUTTONUP, 0, PointToLParam(x, y));
  }
  // Selected from start to stop, caret at caret.
  void expectSelection(int32_t start, int32_t stop, int32_t caret) {
    // The navigators give the ends in text order while getSelStart gives the caret, so a selection
    // made backwards from 8 to 2 reads 2, 8, 2.
    EXPECT_EQ(memo.getSelStartNav().getPos(), start);
    EXPECT_EQ(memo.getSelStopNav().getPos(), stop);
    EXPECT_EQ(memo.getSelStart(), caret);
  }
};

// ---- clicks

TEST_F(MouseFixture, AClickPlacesTheCaretAndPastTheLineEndKeepsTheColumnOnlyWhenAsked) {
  start(u"hello world\r\nab\r\nlast");
  click(xAt(3), yAt(0));
  expectSelection(3, 3, 3);
  click(xAt(9), yAt(1));
  EXPECT_EQ(memo.getSelStart(), 15) << "past a short line: its end";
  EXPECT_TRUE(memo.getExtraCols().empty());
  withOptions({zmoKeepColumnPos});
  click(xAt(9), yAt(1));
  EXPECT_EQ(memo.getSelStart(), 15);
  EXPECT_EQ(memo.getSelCol(), 9) << "the clicked column, in virtual spaces";
  // y = 280 is far below the three lines, so the click has no line of its own to land on.
  click(xAt(2), 20 * kLineHeight);
  EXPECT_EQ(memo.getSelStart(), memo.getCharCount()) << "below the text: its end";
}

TEST_F(MouseFixture, ShiftClickAndDragExtendFromTheAnchor) {
  start(u"hello world, hello mouse");
  click(xAt(8), yAt(0));
  // The anchor stays at 8 from the plain click. Shift at 2 selects backwards to 2..8, and Shift at
  // 12 then gives 8..12, not 2..12.
  click(xAt(2), yAt(0), MK_SHIFT);
  expectSelection(2, 8, 2);
  click(xAt(12), yAt(0), MK_SHIFT);
  expectSelection(8, 12, 12);
  // Column 3 lies outside the selection 8..12, so this press starts a new selection instead of
  // dragging the old one.
  drag(xAt(3), yAt(0), xAt(10), yAt(0));
  expectSelection(3, 10, 10);
  EXPECT_EQ(memo.getSelText(), u"lo worl");
}

TEST_F(MouseFixture, AltDragSelectsAColumnBlockOnlyWithBlockSelectionAndNoWrap) {
  start(u"abcdef\r\nabcdef\r\nabcdef");
  // Mouse messages have no flag for Alt, so it is set as the keyboard state of the factory, and
  // cleared after the drag to keep later clicks plain.
  factory.KeyShiftState = kAlt;
  drag(xAt(1), yAt(0), xAt(4), yAt(2));
  factory.KeyShiftState = {};
  EXPECT_FALSE(memo.getColumnBlockSelection()) << "zmoBlockSelection is off";
  click(xAt(0), yAt(0));  // a press inside the selection would drag it
  withOptions({zmoBlockSelection});
  factory.KeyShiftState = kAlt;
  drag(xAt(1), yAt(0), xAt(4), yAt(2));
  factory.KeyShiftState = {};
  ASSERT_TRUE(memo.getColumnBlockSelection());
  // Columns 1 to 4 on three lines give "bcd" three times; each row ends with a break, the last one
  // included.
  EXPECT_EQ(memo.SelectedBlockText(), u"bcd\r\nbcd\r\nbcd\r\n");
  click(xAt(0), yAt(0));
  EXPECT_FALSE(memo.getColumnBlockSelection()) << "a plain click ends the block";
}

TEST_F(MouseFixture, DoubleClickSelectsAWordAndDraggingThenGoesByWords) {
  start(u"one two three four");
  // The words lie at 0..3, 4..7, 8..13 and 14..18, so column 5 is inside "two". The button stays
  // down for the moves that follow.
  doubleClick(xAt(5), yAt(0));
  EXPECT_EQ(memo.getSelText(), u"two");
  move(xAt(10), yAt(0), MK_LBUTTON);
  EXPECT_EQ(memo.getSelText(), u"two three");
  // The double-clicked word is the anchor as a whole: going left to column 1 selects 0..7, which
  // keeps "two" although the mouse has passed its start.
  move(xAt(1), yAt(0), MK_LBUTTON);
  EXPECT_EQ(memo.getSelText(), u"one two") << "backwards the double-clicked word stays whole";
  up(xAt(1), yAt(0));
  // Column 16 is inside "four", so the selection would grow to that word if the move still counted
  // as a drag.
  move(xAt(16), yAt(0));
  EXPECT_EQ(memo.getSelText(), u"one two") << "moving without the button selects nothing";
}

// ---- the margin

TEST_F(MouseFixture, TheMarginSelectsWholeLinesWithTheRightArrow) {
  memo.setWordWrap(true);
  memo.SetBounds(0, 0, kLeft + 8 + 10 * kCharWidth, 300);  // ten characters a line
  start(u"aaaa bbbb cccc dddd\r\nnext\r\nlast");
  // x = 2 is left of the text, which starts at 8, so the pointer is in the margin.
  move(2, yAt(1));
  EXPECT_EQ(host().getCursor(), crRightArrow);
  EXPECT_EQ(memo.Perform(WM_SETCURSOR, 0, MakeLParam(HTCLIENT, WM_MOUSEMOVE)), 1);
  down(2, yAt(0));
  EXPECT_EQ(memo.getSelText(), u"aaaa bbbb ") << "a display line that is not its paragraph's last: no break";
  move(2, yAt(2), MK_LBUTTON);
  expectSelection(0, 27, 27);
  EXPECT_EQ(memo.getSelText(), u"aaaa bbbb cccc dddd\r\nnext\r\n") << "down to the start of the line after";
  up(2, yAt(2));
  click(2, yAt(2));
  EXPECT_EQ(memo.getSelText(), u"next\r\n") << "a paragraph's last line takes its break";
  click(2, yAt(3));
  EXPECT_EQ(memo.getSelText(), u"last") << "the last paragraph has none";
  move(xAt(2), yAt(0));
  EXPECT_EQ(host().getCursor(), crIBeam) << "back over the text";
  EXPECT_EQ(memo.Perform(WM_SETCURSOR, 0, MakeLParam(HTCLIENT, WM_MOUSEMOVE)), 1) << "the platform's answer";
  // With this option the same margin click that selected "next" above leaves nothing selected.
  withOptions({zmoNoLineSelection});
  click(2, yAt(2));
  EXPECT_EQ(memo.getSelLength(), 0);
}

// ---- dragging the selection

TEST_F(MouseFixture, DraggingTheSelectionMovesItAndWithCtrlCopiesItOneUndoStepEach) {
  // One drag of a three-character word: the keys held, the column it is dropped at, and the text
  // and selection expected afterwards. An empty selected means that the drop changes nothing.
  struct Case {
    const char* name;
    uint16_t keys;
    int32_t dropCol;
    const char* text;
    const char* selected;
  };
  const Case cases[] = {
      {"move after", 0, 11, " def ghiabc", "abc"},
      {"copy after", MK_CONTROL, 11, "abc def ghiabc", "abc"},
      {"move before", 0, 0, "ghiabc def ", "ghi"},
      {"inside: only the caret", 0, 1, "abc def ghi", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start(u"abc def ghi");
    // Empties the undo list after the setup, so the single Undo below can only take back the drag.
    // For a move it has to restore both the removal and the insertion.
    memo.ClearUndo();
    // A drop at column 0 takes "ghi" at 8..11, the other cases take "abc" at 0..3. The grab points
    // 9 and 1 are both one character inside the word.
    const bool before = c.dropCol == 0;
    memo.setSelStart(before ? 8 : 0);
    memo.setSelLength(3);
    move(xAt(before ? 9 : 1), yAt(0));
    EXPECT_EQ(memo.getCursor(), crArrow) << "over a selection that can be dragged";
    drag(xAt(before ? 9 : 1), yAt(0), xAt(c.dropCol), yAt(0), c.keys);
    EXPECT_FALSE(memo.getDraggingSelection());
    EXPECT_EQ(text(), c.text);
    const UnicodeString selected = memo.getSelText();
    // Narrows each UTF-16 unit to a char, which is right only for ASCII text such as these cases
    // use.
    EXPECT_EQ(std::string(selected.begin(), selected.end()), c.selected);
    // A drop inside the selection edits nothing, so there is no undo step to check.
    if (std::string(c.selected).empty()) continue;
    memo.Undo();
    EXPECT_EQ(text(), "abc def ghi") << "one undo step";
  }
}

TEST_F(MouseFixture, ADragOutsideEscapeOrAReadOnlyControlLeavesTheText) {
  start(u"abc def ghi");
  memo.setSelStart(0);
  memo.setSelLength(3);
  // The release lies outside the client area on both axes, so no position in the text can take the
  // drop.
  drag(xAt(1), yAt(0), -100, -100);
  EXPECT_EQ(text(), "abc def ghi") << "dropped outside the control";
  EXPECT_EQ(host().getDraggedTexts().size(), 1u) << "offered to the window system's drag";
  EXPECT_EQ(memo.getCursor(), crIBeam);

  memo.setSelStart(0);
  memo.setSelLength(3);
  down(xAt(1), yAt(0));
  // The drag is left open here, with the button still held, so that Escape has something to
  // cancel; the release at the same point then must not drop the text.
  move(xAt(9), yAt(0), MK_LBUTTON);
  EXPECT_TRUE(memo.getDraggingSelection());
  press(VK_ESCAPE);
  EXPECT_FALSE(memo.getDraggingSelection());
  up(xAt(9), yAt(0));
  EXPECT_EQ(text(), "abc def ghi");
  EXPECT_EQ(memo.getSelStart(), 9) << "Escape leaves the caret at the mouse";

  memo.setReadOnly(true);
  memo.setSelStart(0);
  memo.setSelLength(3);
  // The press is inside the selection 0..3 again, but here it sets a new anchor at 1 and the drag
  // selects up to 9.
  drag(xAt(1), yAt(0), xAt(9), yAt(0));
  EXPECT_EQ(text(), "abc def ghi");
  expectSelection(1, 9, 9);  // a read-only control selects instead
}

TEST_F(MouseFixture, APressOverTheSelectionDragsItWithoutAMoveBefore) {
  start(u"abc def ghi");
  memo.setSelStart(0);
  memo.setSelLength(3);
  // Sent directly because down() would hover first. The press alone has to find that the point is
  // over the selection.
  memo.Perform(WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(xAt(1), yAt(0)));
  EXPECT_TRUE(memo.getDraggingSelection());
  move(xAt(11), yAt(0), MK_LBUTTON);
  up(xAt(11), yAt(0));
  EXPECT_EQ(text(), " def ghiabc");
}

TEST_F(MouseFixture, AReleaseThatWentElsewhereEndsThePressAtTheNextMove) {
  start(u"abc def ghi");
  memo.setSelStart(0);
  memo.setSelLength(3);
  down(xAt(1), yAt(0));
  move(xAt(9), yAt(0), MK_LBUTTON);
  ASSERT_TRUE(memo.getDraggingSelection());
  // The missing button flag is the only sign that the release was lost. The press ends without a
  // drop, so "abc" stays selected where it was.
  move(xAt(10), yAt(0));  // no button: the release never came
  EXPECT_FALSE(memo.getMouseIsDown());
  EXPECT_FALSE(memo.getDraggingSelection());
  EXPECT_EQ(text(), "abc def ghi");
  EXPECT_EQ(memo.getSelText(), u"abc");
}

TEST_F(MouseFixture, TheDragCursorFollowsCtrl) {
  start(u"abc def ghi");
  memo.setSelStart(0);
  memo.setSelLength(3);
  down(xAt(1), yAt(0));
  EXPECT_EQ(memo.getCursor(), crDrag);
  // No mouse message is sent until the final release, so the change to the copy cursor and back
  // has to come from the key messages.
  factory.KeyShiftState = kCtrl;
  memo.Perform(WM_KEYDOWN, VK_CONTROL, 0);
  EXPECT_EQ(memo.getCursor(), crDragCopy);
  memo.Perform(WM_KEYUP, VK_CONTROL, 0);
  factory.KeyShiftState = {};
  EXPECT_EQ(memo.getCursor(), crDrag);
  // The release is where the press was, inside 0..3. It ends as a click that clears the selection,
  // so the pointer is over plain text again.
  up(xAt(1), yAt(0));
  EXPECT_EQ(memo.getCursor(), crIBeam) << "dropped inside the selection: the caret moved there";
}

TEST_F(MouseFixture, TextDroppedFromAnotherApplicationGoesInAtTheDropPoint) {
  start(u"abc def");
  // The three flags are false, so this is only a hover. It already answers 1, and the second call,
  // with Drop set, inserts at column 4, between "abc " and "def".
  TDropText over{{xAt(4), yAt(0)}, u"XYZ", false, false, false};
  EXPECT_EQ(memo.Perform(CM_DROPTEXT, 0, reinterpret_cast<intptr_t>(&over)), 1);
  EXPECT_EQ(text(), "abc def") << "only over the window";
  TDropText dropped = over;
  dropped.Drop = true;
  EXPECT_EQ(memo.Perform(CM_DROPTEXT, 0, reinterpret_cast<intptr_t>(&dropped)), 1);
  EXPECT_EQ(text(), "abc XYZdef");
  EXPECT_EQ(memo.getSelText(), u"XYZ");
  memo.Undo();
  EXPECT_EQ(text(), "abc def");
  memo.setReadOnly(true);
  // The same drop now answers 0, so the return value tells the sender whether the control takes
  // the text.
  EXPECT_EQ(memo.Perform(CM_DROPTEXT, 0, reinterpret_cast<intptr_t>(&dropped)), 0);
  EXPECT_EQ(text(), "abc def");
}

// ---- automatic scrolling

struct AutoScroll : MouseFixture {
  AutoScroll() {
    start(shortParagraphs(100));
    down(xAt(1), yAt(1));
  }
  int32_t top() { return memo.getFirstVisibleLine(); }
};

TEST_F(AutoScroll, BelowTheControlTheDistanceSetsTheInterval) {
  struct Case {
    int32_t below;
    uint32_t interval;
  };
  // The interval does not simply shrink with the distance: 4, 10, 13 and 21 pixels give 400, 200,
  // 130 and 30 ms, while both 1 and 25 give 0.
  for (const Case c : {Case{10, 200}, Case{21, 30}, Case{1, 0}, Case{25, 0}, Case{4, 400}, Case{13, 130}}) {
    SCOPED_TRACE(c.below);
    memo.SetTopLeft(0, 0, 0);
    move(xAt(1), memo.getClientHeight() + c.below, MK_LBUTTON);
    EXPECT_EQ(top(), 1) << "the first step at once";
    ASSERT_EQ(host().getTimers().count(kAutoScrollTimer), 1u);
    EXPECT_EQ(host().getTimers().at(kAutoScrollTimer).Interval, c.interval);
    const uint32_t step = std::max<uint32_t>(c.interval, 1);
    factory.AdvanceTime(step - 1);
    EXPECT_EQ(top(), 1);
    factory.AdvanceTime(1);
    EXPECT_EQ(top(), 2);
    factory.AdvanceTime(step * 3);
    EXPECT_EQ(top(), 5);
    EXPECT_EQ(memo.getSelStart(), memo.getSelStopNav().getPos()) << "the caret follows the revealed lines";
    EXPECT_GE(memo.getSelStopNav().getVisibleLineNumber(), 5 + 20);
    move(xAt(1), yAt(3), MK_LBUTTON);
    EXPECT_EQ(host().getTimers().count(kAutoScrollTimer), 0u) << "back inside: no more steps";
  }
}

TEST_F(AutoScroll, UpAndSidewaysAndTheEndsOfScrolling) {
  memo.SetTopLeft(50 * kLineHeight, 0, 0);
  move(xAt(1), -10, MK_LBUTTON);
  EXPECT_EQ(top(), 49);
  // 300 ms has room for one 200 ms step; the second would come at 400.
  factory.AdvanceTime(300);
  EXPECT_EQ(top(), 48) << "up, speed 3: every 200 ms";
  up(xAt(1), -10);
  const int32_t released = top();  // the caret a line above the view came into it
  factory.AdvanceTime(1000);
  EXPECT_EQ(top(), released) << "stopped by the release";
  EXPECT_TRUE(host().getTimers().empty());

  // Losing the capture and losing the focus must each stop the scrolling, without any button
  // release reaching the control.
  const std::function<void()> stoppers[] = {
      [&] { factory.CancelCapture(); },
      [&] { memo.Perform(WM_KILLFOCUS, 0, 0); },
  };
  for (const auto& stop : stoppers) {
    down(xAt(1), yAt(1));
    move(xAt(1), -10, MK_LBUTTON);
    stop();
    const int32_t stoppedAt = top();
    // At one step every 200 ms a surviving timer would scroll five times in this second.
    factory.AdvanceTime(1000);
    EXPECT_EQ(top(), stoppedAt);
    EXPECT_TRUE(host().getTimers().empty());
    // Ends the press and gives the focus back, so the next stopper starts from the same state as
    // the first.
    up(xAt(1), yAt(1));
    memo.SetFocus();
  }
  down(xAt(1), yAt(1));
  move(xAt(1), memo.getClientHeight() + 10, MK_LBUTTON);
  // The window goes while the button is down and the timer runs, so neither may be left over when
  // it is shown again.
  memo.DestroyHandle();
  factory.AdvanceTime(1000);  // no timer of a window that is gone
  showWindow();
  EXPECT_EQ(memo.getParagraphCount(), 101) << "the text stays";
  EXPECT_FALSE(memo.getMouseIsDown());
}

TEST_F(AutoScroll, DraggingASelectionFarOutsideDoesNotScroll) {
  // Ends the constructor's press. The two characters selected from the caret then lie under the
  // mouse, so the next press drags them instead of selecting.
  up(xAt(1), yAt(1));
  memo.setSelLength(2);
  move(xAt(1), yAt(1));
  down(xAt(1), yAt(1));
  ASSERT_TRUE(memo.getDraggingSelection());
  move(xAt(1), memo.getClientHeight() + 30, MK_LBUTTON);
  EXPECT_EQ(top(), 0) << "the selection leaves the window instead";
  EXPECT_TRUE(host().getTimers().empty());
  up(xAt(1), memo.getClientHeight() + 30);
}

// ---- runs, context clicks and the context menu

TEST_F(MouseFixture, ARunCarriesItsCursorAndItsContext) {
  start(u"see the link here");
  // Covers "link", characters 8 to 12, with context 5 and the hand cursor; the checks below read
  // all of these back.
  memo.SetDynStyle(8, 12, 1, false, 5, crHandPoint, -1, -1, false);
  move(xAt(9), yAt(0));
  EXPECT_EQ(memo.getCursor(), crHandPoint);
  move(xAt(2), yAt(0));
  EXPECT_EQ(memo.getCursor(), crIBeam);

  std::vector<std::array<int32_t, 3>> contexts;
  memo.OnContext = [&](TObject*, int32_t context, int32_t from, int32_t to) { contexts.push_back({context, from, to}); };
  TRecordingListener listener;
  memo.getNotifyList().Add(&listener);
  click(xAt(9), yAt(0));
  rightClick(xAt(10), yAt(0));
  // The listener is a local object, so it leaves the list before it goes out of scope. The clicks
  // further down are not recorded.
  memo.getNotifyList().Remove(&listener);
  ASSERT_EQ(contexts.size(), 2u);
  EXPECT_EQ(contexts[0], (std::array<int32_t, 3>{5, 8, 12}));
  EXPECT_EQ(memo.LastContext, 5);
  bool left = false, right = false;
  // Gathers the flags over all notifications, so the test does not depend on how many there were
  // or which came first.
  for (const TzmEvents e : listener.events) {
    left = left || e.contains(zmeContext);
    right = right || e.contains(zmeRightContext);
  }
  EXPECT_TRUE(left && right);
  EXPECT_EQ(menus->Shown().size(), 1u) << "the right click shows the menu";

  // The handler runs before the menu is decided on, which is how clearing LastContext can hold the
  // menu back.
  memo.OnContext = [&](TObject*, int32_t, int32_t, int32_t) { memo.LastContext = 0; };
  rightClick(xAt(10), yAt(0));
  EXPECT_EQ(menus->Shown().size(), 1u) << "a handler that clears LastContext suppresses it";
  rightClick(xAt(2), yAt(0));
  EXPECT_EQ(menus->Shown().size(), 2u) << "no run: the menu";
}

TEST_F(MouseFixture, TheBuiltInMenuHasEightItemsWithTags) {
  start(u"abc");
  TPopupMenu& menu = memo.InternalPopup();
  ASSERT_EQ(menu.Items.size(), 8u);
  const char16_t* captions[] = {u"&Undo", u"&Redo", u"-", u"Cu&t", u"&Copy", u"&Paste", u"-", u"&Select all"};
  // Commands are looked up by tag through IndexOfTag, so these numbers must stay with their
  // captions. The two separators share 0, so that tag does not pick out one item.
  const int32_t tags[] = {100, 101, 0, 102, 103, 104, 0, 105};
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(menu.Items[i].Caption, captions[i]);
    EXPECT_EQ(menu.Items[i].Tag, tags[i]);
  }
  EXPECT_EQ(&memo.InternalPopup(), &menu) << "created once";
}

TEST_F(MouseFixture, TheMenuEnablesWhatTheModeAllows) {
  // The first four flags set up the control and the clipboard, the last four say which commands
  // the menu must offer.
  struct Case {
    const char* name;
    bool readOnly, displayOnly, selection, clipboardText;
    bool undo, cut, copy, paste;
  };
  const Case cases[] = {
      {"editable with a selection", false, false, true, true, true, true, true, true},
      {"editable, nothing selected, empty clipboard", false, false, false, false, true, false, false, false},
      {"read-only", true, false, true, true, false, false, true, false},
      {"display-only", false, true, true, true, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before may have left either mode on. Both are cleared first, because the setup has
    // to edit the text so that there is something to undo.
    memo.setReadOnly(false);
    memo.setDisplayOnly(false);
    start(u"abc def");
    memo.setSelText(u"x");  // something to undo
    memo.setSelStart(0);
    if (c.selection) memo.setSelLength(3);
    clipboard->SetContent(c.clipboardText ? TClipboardContent{u"t", {}} : TClipboardContent{});
    // The modes come on only after the edit, so a disabled Undo is due to the mode and not to an
    // empty undo list.
    memo.setReadOnly(c.readOnly);
    memo.setDisplayOnly(c.displayOnly);
    int opened = 0;
    memo.OnInternalPopup = [&](TObject* sender) { opened += sender == &memo.InternalPopup(); };
    rightClick(xAt(1), yAt(0));
    ASSERT_FALSE(menus->Shown().empty());
    // The presenter keeps the menus of earlier cases too, so the latest one is at the back.
    const std::vector<TMenuItem>& items = menus->Shown().back().Items;
    EXPECT_EQ(items[0].Enabled, c.undo) << "Undo";
    EXPECT_FALSE(items[1].Enabled) << "Redo";
    EXPECT_EQ(items[3].Enabled, c.cut) << "Cut";
    EXPECT_EQ(items[4].Enabled, c.copy) << "Copy";
    EXPECT_EQ(items[5].Enabled, c.paste) << "Paste";
    EXPECT_TRUE(items[7].Enabled) << "Select all";
    EXPECT_EQ(memo.CanDelete(), c.cut);
    EXPECT_EQ(opened, 1);
  }
}

TEST_F(MouseFixture, MenuCommandsRunAndScrollAsTheirItemsSay) {
  start(shortParagraphs(60));
  memo.setSelStart(0);
  memo.setSelLength(4);
  // Scrolls the selected first line out of view, so a command that brings the caret into view
  // shows up as a changed top origin.
  memo.SetTopLeft(30 * kLineHeight, 0, 0);
  TPopupMenu& menu = memo.InternalPopup();
  rightClick(xAt(1), yAt(1));
  menu.Choose(menu.IndexOfTag(103));
  EXPECT_EQ(clipboard->GetText(), u"line");
  EXPECT_EQ(memo.getTopOrigin(), 30 * kLineHeight) << "copy does not scroll";
  rightClick(xAt(1), yAt(1));
  // Selects the first four characters again for the cut. They are the whole first paragraph, which
  // is why it is empty afterwards.
  memo.setSelStart(0);
  memo.setSelLength(4);
  menu.Choose(menu.IndexOfTag(102));
  EXPECT_EQ(memo.getParsArray(0), u"");
  EXPECT_EQ(memo.getTopOrigin(), 0) << "cut scrolls the caret into view";
  memo.setReadOnly(true);
  // The clipboard still holds "line", so a paste that got through would fill the empty first
  // paragraph.
  menu.Choose(menu.IndexOfTag(104));  // enabled when the menu opened
  EXPECT_EQ(memo.getParsArray(0), u"") << "a paste into a now read-only control does nothing";
  menu.Choose(menu.IndexOfTag(105));
  EXPECT_EQ(memo.getSelLength(), -memo.getCharCount());
}

TEST_F(MouseFixture, AnApplicationMenuOrNoDefaultMenuReplacesTheBuiltInOne) {
  start(u"abc");
  TPopupMenu own;
  memo.setPopupMenu(&own);
  rightClick(xAt(1), yAt(0));
  ASSERT_EQ(menus->Shown().size(), 1u);
  EXPECT_EQ(menus->LastMenu(), &own);
  // The menu is a local object and is destroyed before the control, so the control must give up
  // its pointer while the menu still exists.
  memo.setPopupMenu(nullptr);
  withOptions({zmoNoDefaultPopup});
  rightClick(xAt(1), yAt(0));
  press(VK_APPS);
  EXPECT_EQ(menus->Shown().size(), 1u);
  withOptions({}, {zmoNoDefaultPopup});
  memo.setSelStart(2);
  press(VK_APPS);
  ASSERT_EQ(menus->Shown().size(), 2u);
  // A screen position is compared with the caret's client position, so this relies on the two
  // coinciding on this backend.
  EXPECT_EQ(menus->Shown().back().ScreenPos, (TPoint{memo.getCaretX(), memo.getCaretY()})) << "the key: at the caret";
}

// ---- the middle click, input methods, the window

TEST_F(MouseFixture, TheMiddleClickPastesTheSelectionBufferWhereItClicks) {
  start(u"abc def");
  // The text comes from a callback, apart from the ordinary clipboard content, which this test
  // never fills.
  clipboard->SetSelectionSource([] { return UnicodeString(u"XY"); });
  memo.Perform(WM_MBUTTONDOWN, MK_MBUTTON, PointToLParam(xAt(4), yAt(0)));
  memo.Perform(WM_MBUTTONUP, 0, PointToLParam(xAt(4), yAt(0)));
  EXPECT_EQ(text(), "abc XYdef");
  memo.setReadOnly(true);
  memo.Perform(WM_MBUTTONDOWN, MK_MBUTTON, PointToLParam(xAt(1), yAt(0)));
  EXPECT_EQ(text(), "abc XYdef");
}

TEST_F(MouseFixture, TheCompositionWindowStandsAtTheCaret) {
  start(u"abc def", 4);
  memo.Perform(WM_IME_STARTCOMPOSITION, 0, 0);
  EXPECT_EQ(host().getComposition().Point, (TPoint{memo.getCaretX(), memo.getCaretY()}));
  EXPECT_TRUE(host().getComposition().FontSet);
  type(u"x");
  EXPECT_EQ(host().getComposition().Point.X, memo.getCaretX()) << "each character moves it along";
  EXPECT_EQ(host().getComposition().Moves, 2);
  // Once the composition has ended, typing y still moves the caret but must not move the
  // composition window, so the count stays at 2.
  memo.Perform(WM_IME_ENDCOMPOSITION, 0, 0);
  type(u"y");
  EXPECT_EQ(host().getComposition().Moves, 2);
}

TEST_F(MouseFixture, ANewWindowKeepsTextSelectionAndSettings) {
  start(u"abc def");
  memo.setSelStart(1);
  memo.setSelLength(3);
  withOptions({zmoBlockSelection});
  // Changing the border makes a new window, so what was set before has to be carried over by the
  // control itself.
  memo.setBorderStyle(bsNone);
  EXPECT_EQ(text(), "abc def");
  EXPECT_EQ(memo.getSelText(), u"bc ");
  EXPECT_TRUE(memo.getOptions().contains(zmoBlockSelection));
  click(xAt(5), yAt(0));
  EXPECT_EQ(memo.getSelStart(), 5) << "the mouse works in the new window";
  memo.SetFocus();
  memo.Perform(CM_CTL3DCHANGED, 0, 0);
  // host() finds the new window here. The old one was given the focus just before, so a missing
  // focus shows that the window was replaced.
  EXPECT_FALSE(host().HasFocus()) << "a new look: a new window (not focused yet)";
  EXPECT_EQ(text(), "abc def");
}

}  // namespace
}  // namespace zorva::test
