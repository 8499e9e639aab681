/*
 * Checks the memo mostly without a window: text, selection, notifications and the integrity check
 * work before one is created, and just the appearance and line height tests show it. An edit
 * through SetSelTextBuf replaces the selection, offers the new text to OnBeforeChange first and
 * then reports through OnChange and the listener list, while BeginUpdate holds OnChange back until
 * the outermost EndUpdate. Tests that damage a control or need fresh defaults build their own.
 * After a forced error, one more ordinary edit shows that no lock stays behind.
 */
#include <gtest/gtest.h>

#include "MemoFixture.h"
#include "platform/window/Cursors.h"
#include "platform/core/Exceptions.h"
#include "text_model/ParAccessors.h"

namespace zorva {
namespace {

using test::MemoFixture;
using test::TRecordingListener;

using MemoCore = MemoFixture;

// The fixture has set a host factory and bounds, which creates no window. Empty text still counts
// as one paragraph with one line.
TEST_F(MemoCore, NewControlDefaults) {
  EXPECT_EQ(memo.getParagraphCount(), 1);
  EXPECT_EQ(memo.getCharCount(), 0);
  EXPECT_EQ(memo.getLineCount(), 1);
  EXPECT_EQ(memo.getSelStart(), 0);
  EXPECT_EQ(memo.getSelLength(), 0);
  EXPECT_EQ(memo.getOptions(), kDefaultMemoOptions);
  EXPECT_EQ(memo.getSeparators(), std::string("\t\n\r $%&,./:;<=>"));
  EXPECT_TRUE(memo.getWordWrap());
  EXPECT_EQ(memo.getTabStops(), 8);
  EXPECT_EQ(memo.getLeftMargin(), 8);
  EXPECT_EQ(memo.getRightMargin(), 8);
  EXPECT_EQ(memo.getUpdateMode(), umBackground);
  EXPECT_EQ(memo.getProgressInterval(), 300u);
  EXPECT_TRUE(memo.getStripStrayCtrlCodes());
  EXPECT_TRUE(memo.getWantTabs());
  EXPECT_TRUE(memo.getPassOverCodes());
  EXPECT_EQ(memo.getFont().getName(), u"Arial");
  EXPECT_EQ(memo.getCursor(), crIBeam);
  EXPECT_FALSE(memo.HandleAllocated());
  memo.CheckIntegrity();
}

// CR and LF are added to the set given, and the getter returns it in character code order: "ba"
// reads back as LF, CR, a, b.
TEST_F(MemoCore, SeparatorsAlwaysIncludeTheBreaks) {
  memo.setSeparators("ba");
  EXPECT_EQ(memo.getSeparators(), std::string("\n\rab"));
}

// With word wrap on, the default, justification and alignment leave the layout valid. Each case
// takes a fresh control, so "same tab stops" meets the default of 8.
TEST_F(MemoCore, LayoutSettersReformatOnlyWhenTheyMatter) {
  struct Case {
    const char* what;
    void (*change)(TZorvaMemo&);
    bool reformats;
  };
  const Case cases[] = {
      {"tab stops", [](TZorvaMemo& m) { m.setTabStops(4); }, true},
      {"same tab stops", [](TZorvaMemo& m) { m.setTabStops(8); }, false},
      {"left margin", [](TZorvaMemo& m) { m.setLeftMargin(3); }, true},
      {"column wrap", [](TZorvaMemo& m) { m.setColumnWrap(20); }, true},
      {"word-wrap characters", [](TZorvaMemo& m) { m.setWordWrapChars(u"-"); }, true},
      {"word wrap off", [](TZorvaMemo& m) { m.setWordWrap(false); }, true},
      {"justified", [](TZorvaMemo& m) { m.setJustified(true); }, false},
      {"alignment with word wrap", [](TZorvaMemo& m) { m.setAlignment(taCenter); }, false},
  };
  for (const Case& c : cases) {
    TZorvaMemo memo2(nullptr);
    memo2.setText(u"one two three");
    // Marks the paragraph as laid out by hand; a setter that calls for a reformat clears the mark.
    memo2.getIParList().par(0)->ParState.include(zmpFormatted);
    c.change(memo2);
    EXPECT_EQ(!memo2.getIParList().par(0)->ParState.contains(zmpFormatted), c.reformats) << c.what;
  }
}

TEST_F(MemoCore, EditsGoThroughTheSelection) {
  memo.setText(u"hello world");
  EXPECT_EQ(memo.getText(), u"hello world");
  memo.setSelStart(5);
  memo.setSelLength(6);
  memo.SetSelTextBuf(u"\r\nthere");
  EXPECT_EQ(memo.getText(), u"hello\r\nthere");
  EXPECT_EQ(memo.getParagraphCount(), 2);
  EXPECT_EQ(memo.getSelStart(), 12) << "the caret goes behind the new text";
  EXPECT_EQ(memo.getSelLength(), 0);
  EXPECT_TRUE(memo.getModified());
  memo.CheckIntegrity();
}

// CR is at 2 and LF at 3, so the selection from 1 to 3 ends inside the break. Its end is taken as
// 2, which replaces b alone and keeps the pair whole.
TEST_F(MemoCore, SelectionEndOnTheSecondHalfOfABreakActsAsTheParagraphEnd) {
  memo.setText(u"ab\r\ncd");
  memo.setSelStart(1);
  memo.setSelLength(2);  // to the LF
  memo.SetSelTextBuf(u"X");
  EXPECT_EQ(memo.getText(), u"aX\r\ncd");
}

// The handler gets the text by reference, and what it leaves there is inserted. An edit with
// nothing to remove or insert still announces zmeBeforeChange, but no change follows.
TEST_F(MemoCore, BeforeChangeCanReplaceTheText) {
  int changes = 0;
  memo.OnChange = [&](TObject*) { ++changes; };
  memo.OnBeforeChange = [](TObject*, UnicodeString& text) {
    if (text == u"bad") text = u"good";
  };
  memo.SetSelTextBuf(u"bad");
  EXPECT_EQ(memo.getText(), u"good");
  EXPECT_EQ(changes, 1);
  TRecordingListener listener;
  memo.getNotifyList().Add(&listener);
  memo.SetSelTextBuf(u"");  // empty selection, nothing to insert
  EXPECT_EQ(changes, 1);
  ASSERT_EQ(listener.events.size(), 1u);
  EXPECT_EQ(listener.events[0], TzmEvents{zmeBeforeChange});
  memo.getNotifyList().Remove(&listener);
}

// The calls nest, so the inner EndUpdate reports nothing and the outer one reports three
// insertions as one change. The caret still advances in between, which is why the pieces join in
// order.
TEST_F(MemoCore, UpdatesBatchIntoOneChange) {
  int changes = 0;
  memo.OnChange = [&](TObject*) { ++changes; };
  memo.BeginUpdate();
  memo.BeginUpdate();
  for (const char16_t* piece : {u"a", u"b\r\n", u"c"}) memo.SetSelTextBuf(piece);
  memo.EndUpdate();
  EXPECT_EQ(changes, 0);
  memo.EndUpdate();
  EXPECT_EQ(changes, 1);
  memo.EndUpdate();  // unmatched: stays at 0
  EXPECT_EQ(memo.getText(), u"ab\r\nc");
  memo.CheckIntegrity();
}

// OnChange runs after the text is in, so x stays although the handler throws, as "xy" shows. A
// lock left by either throw would keep the last edit from raising OnChange.
TEST_F(MemoCore, ThrowingHandlersLeaveTheControlUsable) {
  memo.OnChange = [](TObject*) { throw EConvertError("handler failed"); };
  EXPECT_THROW(memo.SetSelTextBuf(u"x"), EConvertError);
  memo.OnChange = nullptr;
  memo.SetSelTextBuf(u"y");
  EXPECT_EQ(memo.getText(), u"xy");
  memo.OnBeforeChange = [](TObject*, UnicodeString&) { throw EConvertError("before failed"); };
  EXPECT_THROW(memo.SetSelTextBuf(u"z"), EConvertError);
  memo.OnBeforeChange = nullptr;
  int changes = 0;
  memo.OnChange = [&](TObject*) { ++changes; };
  memo.SetSelTextBuf(u"!");
  EXPECT_EQ(changes, 1) << "no lock was left behind";
}

TEST_F(MemoCore, TooLongTextLeavesTheControlUnlocked) {
  memo.setText(u"abc");
  {
    // The guard lives in this block so that the true lengths are back before the edit below, which
    // must succeed.
    test::TTooLongParagraph tooLong(memo, 0);
    memo.setSelStart(1);
    EXPECT_THROW(memo.SetSelTextBuf(u"x"), Exception);
  }
  int changes = 0;
  memo.OnChange = [&](TObject*) { ++changes; };
  memo.setSelStart(3);
  memo.SetSelTextBuf(u"d");
  EXPECT_EQ(changes, 1);
}

// First removes itself on its one event. Second then starts an inner walk, which reaches second
// and third, and the outer walk goes on to third: 1, 2 and 2 events. The nested counter stops
// second from starting yet another walk when the inner one reaches it.
TEST_F(MemoCore, ListenersLeavingDuringAWalkNeitherSkipNorRepeat) {
  TRecordingListener first, second, third;
  TzmListeners& list = memo.getNotifyList();
  list.Add(&first);
  list.Add(&second);
  list.Add(&third);
  first.onNotify = [&] { list.Remove(&first); };
  int nested = 0;
  second.onNotify = [&] {
    if (nested++ == 0) list.Walk(&memo, TzmEvents{zmeSelMove});  // a walk inside the walk
  };
  list.Walk(&memo, TzmEvents{zmeChange});
  EXPECT_EQ(first.events.size(), 1u);
  EXPECT_EQ(second.events.size(), 2u);
  EXPECT_EQ(third.events.size(), 2u);
  EXPECT_EQ(list.Count(), 2) << "packed once the outer walk ended";
}

// A MsgList listener that vetoes key messages.
struct TVetoListener : IzmsNotify {
  TZorvaMemo* memo = nullptr;
  std::vector<std::pair<TzmEvents, uint32_t>> seen;
  void Notify(TComponent*, TzmEvents events) override {
    seen.emplace_back(events, memo->WinMsg.Msg);
    // The veto travels in the message result: kSkipMessage set during zmeMessage keeps the key
    // from OnKeyDown, while zmeAfterMessage is still sent.
    if (events.contains(zmeMessage) && memo->WinMsg.Msg == WM_KEYDOWN) memo->WinMsg.Result = TZorvaMemo::kSkipMessage;
  }
};

TEST_F(MemoCore, MessageListenersSeeEveryMessageAndMayVetoIt) {
  TVetoListener listener;
  listener.memo = &memo;
  memo.getMsgList().Add(&listener);
  int keys = 0;
  memo.OnKeyDown = [&](TObject*, uint16_t&, TShiftState) { ++keys; };
  memo.Perform(WM_KEYDOWN, 'A', 0);
  EXPECT_EQ(keys, 0) << "vetoed";
  ASSERT_EQ(listener.seen.size(), 2u);
  EXPECT_EQ(listener.seen[1].first, TzmEvents{zmeAfterMessage});
  EXPECT_EQ(listener.seen[1].second, WM_KEYDOWN);
  memo.getMsgList().Remove(&listener);
}

// Sends a nested message while the outer one is being announced.
struct TNestingListener : IzmsNotify {
  TZorvaMemo* memo = nullptr;
  std::vector<uint32_t> afterMessages;
  void Notify(TComponent*, TzmEvents events) override {
    if (events.contains(zmeMessage) && memo->WinMsg.Msg == WM_USER + 50) memo->Perform(WM_USER + 51, 0, 0);
    if (events.contains(zmeAfterMessage)) afterMessages.push_back(memo->WinMsg.Msg);
  }
};

// The inner message runs to its end inside the announcement of the outer, so its after event comes
// first. For the outer one to report WM_USER + 50 then, WinMsg must be put back once the inner
// message is done.
TEST_F(MemoCore, NestedMessagesLeaveTheOuterWinMsgIntact) {
  TNestingListener listener;
  listener.memo = &memo;
  memo.getMsgList().Add(&listener);
  memo.Perform(WM_USER + 50, 0, 0);
  EXPECT_EQ(listener.afterMessages, (std::vector<uint32_t>{WM_USER + 51, WM_USER + 50}));
  memo.getMsgList().Remove(&listener);
}

// Each row damages one piece of bookkeeping in a fresh control and expects the message that
// belongs to it. The " in " after the number keeps "Error 6" apart from "Error 6.01".
TEST_F(MemoCore, IntegrityCheckNamesTheBrokenInvariant) {
  struct Case {
    const char* message;
    void (*breakIt)(TParagraphsList&);
  };
  const Case cases[] = {
      {"Error 1", [](TParagraphsList& l) { l.setStartLine(1, 9); }},
      {"Error 2 in ", [](TParagraphsList& l) { l.setStartOffset(1, 1); }},
      {"Error 3 in ", [](TParagraphsList& l) {
         LineInfo line = CompactFirstLine(2, 0);
         line.Start = 1;
         line.JustifyStart = 0;  // keeps the record from staying compact
         SetFirstLine(l.par(0), line);
       }},
      {"Error 4 in ", [](TParagraphsList& l) { SetFirstLine(l.par(0), CompactFirstLine(1, 0)); }},
      {"Error 5 in ", [](TParagraphsList& l) { l.fTextLen += 1; }},
      {"Error 6 in ", [](TParagraphsList& l) { l.fVisibleLineCount += 1; }},
      {"Error 6.01 in ", [](TParagraphsList& l) { l.fTrueLineCount += 1; }},
      {"Error 7 in ", [](TParagraphsList& l) { l.par(1)->BlockState = TBlockStates::fromBits(1); }},
  };
  for (const Case& c : cases) {
    TZorvaMemo m(nullptr);
    m.setText(u"ab\r\ncd");
    c.breakIt(m.getIParList());
    try {
      m.CheckIntegrity();
      ADD_FAILURE() << c.message;
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

// Seven bytes become eight characters because the text holds a break as CR LF, so OnParse sees 0
// to 8. With zmoAutoLineBreak the LF found is remembered as the line break, and saving writes it
// back in place of the pair.
TEST_F(MemoCore, LoadingReplacesTheTextAndNotifies) {
  TRecordingListener listener;
  memo.getNotifyList().Add(&listener);
  int parsed = 0;
  memo.OnParse = [&](TObject*, int32_t start, int32_t stop) {
    ++parsed;
    EXPECT_EQ(start, 0);
    EXPECT_EQ(stop, 8);
  };
  TMemoryStream s;
  s.WriteBuffer("one\ntwo", 7);
  s.setPosition(0);
  memo.setOptions(memo.getOptions() + TZorvaMemoOptions{zmoAutoLineBreak});
  memo.LoadFromStream(s, true);
  EXPECT_EQ(memo.getText(), u"one\r\ntwo");
  EXPECT_EQ(memo.getLineBreak(), zbLF);
  EXPECT_EQ(parsed, 1);
  ASSERT_GE(listener.events.size(), 2u);
  EXPECT_EQ(listener.events.back(), TzmEvents{zmeNewContent});
  memo.getNotifyList().Remove(&listener);
  TMemoryStream out;
  memo.SaveToStream(out, true);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.Memory()), 7), "one\ntwo");
}

// Setting the option strips the blanks from text already loaded. Modified is cleared first so that
// a reload counted as an edit would show.
TEST_F(MemoCore, DiscardingTrailingBlanksReloadsKeepingModified) {
  memo.setText(u"ab  \r\nc");
  memo.setModified(false);
  memo.setOptions(memo.getOptions() + TZorvaMemoOptions{zmoDiscardTrailingSpaces});
  EXPECT_EQ(memo.getText(), u"ab\r\nc");
  EXPECT_FALSE(memo.getModified());
}

// Until static format is on, the code is an ordinary character. Then it switches bold on, and with
// nothing to switch it off the second paragraph starts bold.
TEST_F(MemoCore, StaticFormatReinterpretsTheCodes) {
  memo.setText(u"a\x02" u"b\r\nc");
  EXPECT_TRUE(GetStartAttrib(memo.getIParList().par(1)).empty());
  memo.setStaticFormat(true);
  EXPECT_EQ(GetStartAttrib(memo.getIParList().par(1)), TZorvaFontStyles{zfsBold});
}

// The control is on the heap so that it can be deleted while the companion lives. The text read in
// Notification shows that the removal is announced before the paragraphs are freed.
TEST_F(MemoCore, CompanionsHearOfTheControlsEndWhileItsTextStillExists) {
  struct TCompanion : TComponent {
    TZorvaMemo* memo;
    UnicodeString textAtRemoval;
    explicit TCompanion(TZorvaMemo* m) : TComponent(nullptr), memo(m) { memo->FreeNotification(this); }
    void Notification(TComponent* c, TOperation op) override {
      if (c == memo && op == TOperation::opRemove) {
        textAtRemoval = memo->getText();
        memo = nullptr;
      }
    }
  };
  auto* m = new TZorvaMemo(nullptr);
  m->setText(u"kept");
  TCompanion companion(m);
  delete m;
  EXPECT_EQ(companion.memo, nullptr);
  EXPECT_EQ(companion.textAtRemoval, u"kept");
}

}  // namespace
}  // namespace zorva

namespace zorva {
namespace {

using MemoProperties = test::MemoFixture;

TEST_F(MemoProperties, AppearanceDefaultsAndRepaints) {
  EXPECT_EQ(memo.getBorderStyle(), bsSingle);
  EXPECT_EQ(memo.getScrollBars(), ssVertical);
  EXPECT_TRUE(memo.getHideSelection());
  EXPECT_EQ(memo.getHighlightColor(), 0x0000FF);
  EXPECT_EQ(memo.getHighlightBackgnd(), clWindow);
  EXPECT_EQ(memo.getSelBackColor(), clHighlight);
  EXPECT_EQ(memo.getSelTextColor(), clHighlightText);
  EXPECT_EQ(memo.getRightLinePos(), 0);
  EXPECT_TRUE(memo.getShowNonPrintChars().empty());
  EXPECT_TRUE(memo.getShowEndParSelected());
  EXPECT_TRUE(memo.getEnableHotKeys());
  EXPECT_EQ(memo.getMouseWheelFactor(), -1);
  EXPECT_EQ(memo.getScrollTime(), 300);
  showWindow();
  THeadlessHost* host = THeadlessHostFactory::HostOf(memo);
  ASSERT_NE(host, nullptr);
  EXPECT_NE(host->getCreateParams().Style & WS_BORDER, 0u);
  EXPECT_NE(host->getCreateParams().Style & WS_VSCROLL, 0u);
  memo.setScrollBars(ssBoth);
  // setScrollBars has replaced the window, so the host is looked up again instead of using the
  // earlier pointer.
  host = THeadlessHostFactory::HostOf(memo);
  EXPECT_NE(host->getCreateParams().Style & WS_HSCROLL, 0u) << "the window was recreated";
  memo.setBorderStyle(bsNone);
  EXPECT_EQ(THeadlessHostFactory::HostOf(memo)->getCreateParams().Style & WS_BORDER, 0u);
}

// A height of 0 means automatic, which at run time reads as the font height plus 1. Set values are
// capped, so 70000 reads back as 65535.
TEST_F(MemoProperties, LineHeightClipsAndFallsBackToTheFont) {
  showWindow();
  const int32_t fontHeight = canvas.Metrics.Height + 1;
  EXPECT_EQ(memo.getLineHeight(), fontHeight);
  memo.setLineHeight(70000);
  EXPECT_EQ(memo.getLineHeight(), 65535);
  memo.setLineHeight(20);
  EXPECT_EQ(memo.getLineHeightRT(), 20);
  memo.setLineHeight(0);
  EXPECT_EQ(memo.getLineHeight(), fontHeight);
  memo.SetDesigning(true);
  EXPECT_EQ(memo.getLineHeight(), 0) << "automatic at design time reads 0";
}

}  // namespace
}  // namespace zorva

namespace zorva {
namespace {

// Being a TComponent as well as a handler lets the memo hear of the recorder's destruction.
struct TLinkRecorder : TComponent, IzmCollapseHandler {
  std::vector<std::pair<TZorvaMemo*, bool>> links;
  TLinkRecorder() : TComponent(nullptr) {}
  void LinkMemo(TZorvaMemo* memo, bool link) override { links.emplace_back(memo, link); }
  void PaintLine(TZorvaMemo*, TCanvas&, int32_t, int32_t, int32_t, int32_t) override {}
};

TEST(MemoCollapseHandler, LinksOnceAndForgetsAHandlerThatGoes) {
  TZorvaMemo memo(nullptr);
  TLinkRecorder first;
  memo.setCollapseHandler(&first);
  memo.setCollapseHandler(&first);  // the same component: nothing
  ASSERT_EQ(first.links.size(), 1u);
  EXPECT_TRUE(first.links[0].second);
  memo.setCollapseHandler(nullptr);
  ASSERT_EQ(first.links.size(), 2u);
  EXPECT_FALSE(first.links[1].second) << "unlinked exactly once";

  auto* second = new TLinkRecorder;
  memo.setCollapseHandler(second);
  delete second;  // the control hears of it and keeps no reference
  EXPECT_EQ(memo.getCollapseHandler(), nullptr);
  // Had the memo kept the deleted handler, this would send it an unlink call.
  memo.setCollapseHandler(nullptr);

  auto* linked = new TLinkRecorder;
  {
    // Here the control goes first: the handler, still alive, gets the unlink call as its second
    // entry after the link.
    TZorvaMemo other(nullptr);
    other.setCollapseHandler(linked);
  }
  ASSERT_EQ(linked->links.size(), 2u);
  EXPECT_FALSE(linked->links[1].second) << "a destroyed control unlinks its handler";
  delete linked;
}

}  // namespace
}  // namespace zorva
