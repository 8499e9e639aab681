// Handlers that throw or destroy their control: during loads, reloads, edits, formatting
// and background steps, and while listener lists are walked.
#include <gtest/gtest.h>

#include "MemoFixture.h"
#include "platform/core/Exceptions.h"
#include "platform/window/ExceptionReporting.h"

namespace zorva {
namespace {

using test::loadText;
using test::MemoFixture;
using test::shortParagraphs;
using test::TRecordingListener;

// A memory stream on which every read takes a second of virtual time, so that the reader's
// progress deadline passes while it reads.
struct TSlowStream : TMemoryStream {
  // Held by reference, so the clock must outlive the stream; the tests pass the clock of their
  // fixture.
  TVirtualClock& clock;
  explicit TSlowStream(TVirtualClock& c, const UnicodeString& text) : clock(c) {
    // The size is in bytes, two for each UTF-16 unit. Writing leaves the position at the end, so
    // without the rewind below the first read would find nothing.
    WriteBuffer(text.data(), static_cast<int64_t>(text.size() * 2));
    setPosition(0);
  }
  int64_t Read(void* buffer, int64_t count) override {
    // Time moves before the data is handed over, so the reader already sees a later clock when it
    // gets control back from this read.
    clock.advance(1000);
    return TMemoryStream::Read(buffer, count);
  }
};

// A type of its own lets EXPECT_THROW prove that the handler's exception came through the control,
// since another kind of Exception would fail the check. The destructor test compares the message
// text.
struct EHandlerFailed : Exception {
  EHandlerFailed() : Exception("handler failed") {}
};

// After a handler threw: the text is whole, the control unlocked and the next edit and load work.
void expectUsable(TZorvaMemo& memo) {
  // Callers take their throwing handlers off first, or the edit and load below would throw again.
  // The control's text is replaced, so this comes last in a test or a round of its loop.
  memo.CheckIntegrity();
  int changes = 0;
  // The count is checked before loadText, so only the one-character edit can contribute to it.
  // Zero would mean that change events are still held back, two or more that an earlier one was
  // delivered late.
  memo.OnChange = [&](TObject*) { ++changes; };
  memo.setSelStart(0);
  memo.SetSelTextBuf(u"!");
  EXPECT_EQ(changes, 1) << "no lock left behind";
  EXPECT_EQ(memo.getSelStart(), 1);
  loadText(memo, u"next\r\nload");
  EXPECT_EQ(memo.getText(), u"next\r\nload");
  EXPECT_EQ(memo.getParagraphCount(), 2);
  memo.CheckIntegrity();
  // The lambda refers to the local counter, so it must not stay in a control that lives on after
  // this function returns.
  memo.OnChange = nullptr;
}

struct HandlerSafety : MemoFixture {
  UnicodeString longText = shortParagraphs(40000);  // about four reader buffers
};

// The slow stream makes progress reports fall due while text is still being read, so the exception
// arrives in the middle of the load. The text read so far stays: more than one paragraph, but
// fewer than the 40001 that would mean the load ran on to its end.
TEST_F(HandlerSafety, ProgressThatThrowsCancelsALoadAndLeavesTheControlConsistent) {
  showWindow();
  memo.OnProgress = [&](TObject*) { throw EHandlerFailed(); };
  TSlowStream stream(clock, longText);
  EXPECT_THROW(memo.LoadFromStream(stream, false), EHandlerFailed);
  EXPECT_GT(memo.getParagraphCount(), 1) << "cancelled within the stream";
  EXPECT_LT(memo.getParagraphCount(), 40001);
  EXPECT_EQ(memo.getFormatCompleted(), memo.getIParList().fUpdateStartPar) << "no longer loading";
  EXPECT_EQ(memo.getSelStart(), 0);
  EXPECT_EQ(memo.getTopOrigin(), 0);
  memo.OnProgress = nullptr;
  expectUsable(memo);
}

// Here the exception comes after the text is in, so nothing may be missing from it. Each case has
// a new control, in immediate mode and with a window handle, and both paragraphs must be formatted
// although the load threw.
TEST_F(HandlerSafety, HandlersThatThrowAfterALoadPassOnWithTheLoadComplete) {
  struct Case {
    const char* name;
    bool parse;  // OnParse throws, else the last OnProgress
  };
  for (const Case& c : {Case{"OnParse", true}, Case{"OnProgress", false}}) {
    SCOPED_TRACE(c.name);
    TZorvaMemo local(nullptr);
    local.setHostFactory(&factory);
    local.SetBounds(0, 0, 400, 300);
    local.setUpdateMode(umImmediate);
    local.HandleNeeded();
    if (c.parse) local.OnParse = [](TObject*, int32_t, int32_t) { throw EHandlerFailed(); };
    else local.OnProgress = [](TObject*) { throw EHandlerFailed(); };
    EXPECT_THROW(loadText(local, u"one\r\ntwo"), EHandlerFailed);
    EXPECT_EQ(local.getText(), u"one\r\ntwo");
    EXPECT_EQ(local.getFormatCompleted(), 2) << "formatted";
    local.OnParse = nullptr;
    local.OnProgress = nullptr;
    expectUsable(local);
  }
}

// The text is read while the throwing handler is still set, so it is Clear itself that must have
// emptied it and not some later call.
TEST_F(HandlerSafety, ClearWithAThrowingHandlerStillEmptiesTheText) {
  memo.setText(u"some text");
  memo.OnParse = [](TObject*, int32_t, int32_t) { throw EHandlerFailed(); };
  EXPECT_THROW(memo.Clear(), EHandlerFailed);
  EXPECT_EQ(memo.getText(), u"");
  memo.OnParse = nullptr;
  expectUsable(memo);
}

// Changing either setting loads the text again, and OnParse throws out of that reload. The new
// setting must hold and the text be whole: with trailing spaces discarded, "ab" loses its two
// spaces and the rest is the same, while the static format case gives the text back unchanged.
TEST_F(HandlerSafety, ReloadsCancelledByAHandlerKeepTheWholeText) {
  // The literals are split after \x02 because a hex escape takes in every hex digit that follows:
  // in one piece, the b of "bold" would become part of the code.
  const UnicodeString text = u"ab  \r\n\x02" u"bold\x02 c";
  struct Case {
    const char* name;
    std::function<void(TZorvaMemo&)> change;
    UnicodeString expected;
  };
  const Case cases[] = {
      {"Options", [](TZorvaMemo& m) { m.setOptions(m.getOptions() + TZorvaMemoOptions{zmoDiscardTrailingSpaces}); },
       u"ab\r\n\x02" u"bold\x02 c"},
      {"StaticFormat", [](TZorvaMemo& m) { m.setStaticFormat(true); }, text},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TZorvaMemo local(nullptr);
    loadText(local, text);
    // Cleared after the first load, so that a set flag at the end could only come from the reload,
    // which must not count as a change by the user.
    local.setModified(false);
    local.OnParse = [](TObject*, int32_t, int32_t) { throw EHandlerFailed(); };
    EXPECT_THROW(c.change(local), EHandlerFailed);
    EXPECT_EQ(local.getText(), c.expected) << "loaded again whole under the new setting";
    EXPECT_FALSE(local.getModified());
    EXPECT_TRUE(local.OnParse) << "handlers are back";
    local.OnParse = nullptr;
    expectUsable(local);
  }
}

// The counterpart of the test above: the exception comes while the old text is being saved, before
// anything is replaced. So the option must not be taken over either, and the two trailing spaces
// after "ab" remain.
TEST_F(HandlerSafety, AReloadWhoseSaveIsCancelledChangesNothing) {
  loadText(memo, u"ab  \r\nc");
  const TZorvaMemoOptions before = memo.getOptions();
  memo.OnProgress = [](TObject*) { throw EHandlerFailed(); };  // the save's last report
  EXPECT_THROW(memo.setOptions(before + TZorvaMemoOptions{zmoDiscardTrailingSpaces}), EHandlerFailed);
  EXPECT_EQ(memo.getOptions(), before);
  EXPECT_EQ(memo.getText(), u"ab  \r\nc");
  memo.OnProgress = nullptr;
  expectUsable(memo);
}

// Position 5 is the start of "def", after "abc" and the two characters of the line break.
// Inserting the four characters of "x\r\ny" must put the caret at 9, on the third line, so two
// line heights down, whichever handler throws.
TEST_F(HandlerSafety, AnEditWhoseHandlersThrowIsCompleted) {
  showWindow();
  loadText(memo, u"abc\r\ndef");
  struct Case {
    const char* name;
    std::function<void()> arm;
  };
  TRecordingListener listener;
  const Case cases[] = {
      {"OnParse", [&] { memo.OnParse = [](TObject*, int32_t, int32_t) { throw EHandlerFailed(); }; }},
      {"OnChange", [&] { memo.OnChange = [](TObject*) { throw EHandlerFailed(); }; }},
      {"zmeChange listener", [&] {
         listener.onNotify = [&] {
           // Looks at the last recorded events, so it relies on the recording listener storing
           // them before it calls onNotify.
           if (listener.events.back().contains(zmeChange)) throw EHandlerFailed();
         };
         memo.getNotifyList().Add(&listener);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    memo.setSelStart(5);
    c.arm();
    EXPECT_THROW(memo.SetSelTextBuf(u"x\r\ny"), EHandlerFailed);
    memo.OnParse = nullptr;
    memo.OnChange = nullptr;
    // Done in every round, though only the third case adds the listener. It has to go before the
    // text is loaded again, or that load could throw from it too.
    memo.getNotifyList().Remove(&listener);
    EXPECT_EQ(memo.getSelStart(), 9) << "the caret after the new text";
    EXPECT_EQ(memo.getSelLength(), 0);
    const int32_t caretY = memo.getCaretY();
    EXPECT_EQ(caretY, memo.getLineHeightRT() * 2) << "the caret placed on its new line";
    EXPECT_EQ(memo.getFormatCompleted(), memo.getParagraphCount());
    memo.CheckIntegrity();
    // Puts the starting text back, so that position 5 means the same place in the next case.
    loadText(memo, u"abc\r\ndef");
  }
  expectUsable(memo);
}

// The selection covers "cde", offsets 2 to 5, and both navigators stand inside it, so replacing it
// with "X" frees them. The first one's OnFree throws, yet the second must still be freed and the
// caret end up after the new character, at 3.
TEST_F(HandlerSafety, AnOnFreeThatThrowsDuringAnEditPassesOnWithTheEditComplete) {
  memo.setText(u"abcdef");
  auto* doomed = new TZorvaNavigator(&memo);
  doomed->setPos(3);
  doomed->FreeOnDelete = true;
  doomed->OnFree = [](TObject*) { throw EHandlerFailed(); };
  auto* other = new TZorvaNavigator(&memo);  // freed with it, after the throw
  other->setPos(4);
  other->FreeOnDelete = true;
  memo.setSelStart(2);
  memo.setSelLength(3);
  EXPECT_THROW(memo.SetSelTextBuf(u"X"), EHandlerFailed);
  EXPECT_EQ(memo.getText(), u"abXf");
  EXPECT_EQ(memo.getSelStart(), 3);
  // Both navigators have been freed by the control, so the pointers serve only as values to look
  // up and must not be used to reach the objects.
  EXPECT_EQ(memo.getINavigators().IndexOf(doomed), -1);
  EXPECT_EQ(memo.getINavigators().IndexOf(other), -1);
  expectUsable(memo);
}

// Formatting is broken off part of the way through 301 paragraphs, the last of them empty. What
// was formatted before the exception must stay valid, navigators included, and a later call must
// be able to finish the rest.
TEST_F(HandlerSafety, ProgressThatThrowsStopsFormattingNowAndKeepsTheRestWaiting) {
  memo.setUpdateMode(umOnNeed);
  showWindow();
  UnicodeString text;
  for (int i = 0; i < 300; ++i) text += u"a paragraph long enough to wrap into several lines at this width\r\n";
  loadText(memo, text);
  TZorvaNavigator nav(&memo);
  // Offset 60 lies in the last word of the 64-character paragraph, so it moves to a later line as
  // soon as the paragraph wraps.
  nav.setPos(memo.getIParList().getStartOffset(100) + 60);
  EXPECT_EQ(nav.getParLine(), 0) << "one line while unformatted";
  // With no interval and a clock that the handler itself moves on, progress is reported again and
  // again during one call. The handler lets these reports pass until more than 150 paragraphs are
  // done, so paragraph 100, where the navigator stands, is already wrapped when it throws.
  memo.setProgressInterval(0);
  memo.OnProgress = [&](TObject*) {
    clock.advance(1);
    if (memo.getFormatCompleted() > 150) throw EHandlerFailed();
  };
  EXPECT_THROW(memo.FormatNow(0, memo.getParagraphCount() - 1, false, true), EHandlerFailed);
  memo.OnProgress = nullptr;
  EXPECT_LT(memo.getFormatCompleted(), memo.getParagraphCount());
  memo.CheckIntegrity();
  EXPECT_GT(nav.getTrueLineNumber(), memo.getIParList().getStartLine(100)) << "navigators follow the formatted lines";
  memo.FormatNow(0, memo.getParagraphCount() - 1, false, false);
  EXPECT_EQ(memo.getFormatCompleted(), memo.getParagraphCount());
  memo.CheckIntegrity();
}

// ---- destruction from a handler: each case must run clean under AddressSanitizer

struct Destruction : ::testing::Test {
  // The clock and canvas are declared before the factory that uses them. The control is a plain
  // pointer because a handler may delete it in the middle of a call; the flag tells whether the
  // pointer is still valid.
  TVirtualClock clock{1000};
  TMeasuringCanvas canvas;
  THeadlessHostFactory factory{clock, &canvas};
  TZorvaMemo* memo = new TZorvaMemo(nullptr);
  bool destroyed = false;

  Destruction() {
    canvas.Logging = false;
    memo->setHostFactory(&factory);
    memo->SetBounds(0, 0, 400, 300);
  }
  ~Destruction() override {
    if (!destroyed) delete memo;
  }
  void destroy() {
    if (destroyed) return;
    // Set before the delete, so that a handler called again while the control is going returns at
    // once and does not delete it twice.
    destroyed = true;
    delete memo;
  }
  TNotifyEvent destroyingHandler() {
    return [this](TObject*) { destroy(); };
  }
};

TEST_F(Destruction, InTheProgressOfABackgroundStep) {
  memo->HandleNeeded();
  loadText(*memo, shortParagraphs(20000));
  memo->OnProgress = destroyingHandler();
  ASSERT_TRUE(factory.PumpUntil([&] { return destroyed; }));
  // Delivers what is still queued after the control has gone, so that a message left behind for it
  // would show up as a use of freed memory.
  factory.PumpMessages();
}

TEST_F(Destruction, InTheProgressOfFormattingNow) {
  memo->setUpdateMode(umOnNeed);
  memo->HandleNeeded();
  loadText(*memo, shortParagraphs(500));
  memo->setProgressInterval(0);
  memo->OnProgress = [this](TObject*) {
    clock.advance(1);
    destroy();
  };
  // The control is deleted inside this call, which still has to return through its own code
  // without touching the object. From here on memo points to freed memory.
  memo->setUpdateMode(umImmediate);  // formats the waiting paragraphs with progress
  EXPECT_TRUE(destroyed);
}

TEST_F(Destruction, InTheProgressOfALoadOrASave) {
  memo->OnProgress = destroyingHandler();
  TSlowStream stream(clock, shortParagraphs(40000));
  memo->LoadFromStream(stream, false);
  ASSERT_TRUE(destroyed);

  // A new control goes into the same pointer and the flag is reset, so that the fixture's
  // destructor deletes it if the save does not. The text is loaded before the handler is set,
  // which leaves the save as the only call that can trigger it.
  memo = new TZorvaMemo(nullptr);
  destroyed = false;
  loadText(*memo, shortParagraphs(100));
  memo->OnProgress = destroyingHandler();
  TMemoryStream out;
  memo->SaveToStream(out, false);
  EXPECT_TRUE(destroyed);
}

// The handler captures the fixture and not the control, so the same lambda works for the second
// control, created after the first was deleted by its own edit.
TEST_F(Destruction, InTheParseOfAnEditOrALoad) {
  memo->OnParse = [this](TObject*, int32_t, int32_t) { destroy(); };
  memo->SetSelTextBuf(u"x");
  ASSERT_TRUE(destroyed);
  memo = new TZorvaMemo(nullptr);
  destroyed = false;
  memo->OnParse = [this](TObject*, int32_t, int32_t) { destroy(); };
  loadText(*memo, u"abc");
  EXPECT_TRUE(destroyed);
}

// For each event, the first listener destroys the control when it hears it, and the second, added
// later, must not be told of it any more. The action in each round is chosen to raise the event in
// question: a load, a font change, a scroll message or an edit.
TEST_F(Destruction, WhileNotificationListenersAreWalked) {
  for (const TzmEvent event : {zmeBeforeChange, zmeChange, zmeNewContent, zmeSelMove, zmeFontChanged, zmeVScroll}) {
    SCOPED_TRACE(static_cast<int>(event));
    memo->HandleNeeded();
    memo->setScrollTime(0);
    // Enough text to scroll in a window 300 pixels high, loaded before the listeners are added so
    // that they don't hear this load.
    if (event == zmeVScroll) loadText(*memo, shortParagraphs(100));
    TRecordingListener first, second;
    first.onNotify = [&] {
      if (first.events.back().contains(event)) destroy();
    };
    memo->getNotifyList().Add(&first);
    memo->getNotifyList().Add(&second);
    if (event == zmeNewContent) loadText(*memo, u"abc");
    else if (event == zmeFontChanged) memo->getFont().setSize(20);
    else if (event == zmeVScroll) memo->Perform(WM_VSCROLL, ScrollWParam(SB_LINEDOWN), 0);
    else memo->SetSelTextBuf(u"abc");
    ASSERT_TRUE(destroyed);
    // The second listener may have heard earlier events of the same action, such as the one before
    // a change when the change itself is tested, so only its last entry is checked.
    EXPECT_TRUE(second.events.empty() || !second.events.back().contains(event)) << "the walk stopped";
    memo = new TZorvaMemo(nullptr);
    memo->setHostFactory(&factory);
    memo->SetBounds(0, 0, 400, 300);
    destroyed = false;
  }
}

// Destroys the control when it hears the given events.
struct TDestroyingListener : IzmsNotify {
  std::function<void(TzmEvents)> onNotify;
  void Notify(TComponent*, TzmEvents events) override { onNotify(events); }
};

TEST_F(Destruction, WhileMessageListenersAreWalked) {
  for (const TzmEvent event : {zmeMessage, zmeAfterMessage}) {
    SCOPED_TRACE(static_cast<int>(event));
    TDestroyingListener first;
    TRecordingListener second;
    first.onNotify = [&](TzmEvents events) {
      if (events.contains(event)) destroy();
    };
    memo->getMsgList().Add(&first);
    memo->getMsgList().Add(&second);
    memo->Perform(WM_USER + 50, 0, 0);
    ASSERT_TRUE(destroyed);
    // If the control goes while zmeMessage is sent round, the second listener hears nothing. If it
    // goes at zmeAfterMessage, the second has already heard zmeMessage, which makes one entry.
    EXPECT_EQ(second.events.size(), event == zmeMessage ? 0u : 1u);
    memo = new TZorvaMemo(nullptr);
    destroyed = false;
  }
}

TEST_F(Destruction, InTheChangeOfAStrayCodePass) {
  memo->setStaticFormat(true);
  memo->setText(u"a\x02" u"b\x02" u"c\x02" u"d\x02");
  memo->OnChange = destroyingHandler();
  memo->setSelStart(0);
  memo->SetSelTextBuf(u"\x02\x02");
  EXPECT_TRUE(destroyed);
}

// The handler is set after setText, so the count starts with the edit: the first parse is let
// through and the second destroys the control while the outer edit is still under way.
TEST_F(Destruction, InTheParseOfAStrayCodePass) {
  memo->setStaticFormat(true);
  memo->setText(u"a\x02" u"b\x02" u"c");
  int parses = 0;
  memo->OnParse = [&](TObject*, int32_t, int32_t) {
    if (++parses == 2) destroy();  // the first nested edit removing a code
  };
  memo->setSelStart(0);
  memo->SetSelTextBuf(u"\x02\x02");
  EXPECT_TRUE(destroyed);
}

// Throws at the same point where the test above destroys the control. The remaining text is not
// compared; what counts is that no selection is left, the structure is intact and the control goes
// on working.
TEST_F(HandlerSafety, AStrayCodePassWhoseHandlerThrowsEndsWithTheEditComplete) {
  memo.setStaticFormat(true);
  memo.setText(u"a\x02" u"b\x02" u"c");
  int parses = 0;
  memo.OnParse = [&](TObject*, int32_t, int32_t) {
    if (++parses == 2) throw EHandlerFailed();
  };
  memo.setSelStart(1);
  EXPECT_THROW(memo.SetSelTextBuf(u"\x02\x02"), EHandlerFailed);
  memo.OnParse = nullptr;
  EXPECT_EQ(memo.getSelLength(), 0);
  memo.CheckIntegrity();
  expectUsable(memo);
}

// Finalize ends the background work from inside one of its own steps. Queued messages are
// delivered before the progress is noted, and pumping again must not move it; formatting on
// request must still complete the text.
TEST_F(Destruction, FinalizeFromTheProgressOfABackgroundStep) {
  std::vector<std::string> reported;
  SetExceptionHandler([&](std::exception_ptr e) { reported.push_back(ExceptionMessage(e)); });
  memo->HandleNeeded();
  loadText(*memo, shortParagraphs(20000));
  bool finalized = false;
  memo->OnProgress = [&](TObject*) {
    // The handler stays set and may be called again, so the flag keeps Finalize to a single call.
    if (finalized) return;
    finalized = true;
    memo->Finalize();
  };
  ASSERT_TRUE(factory.PumpUntil([&] { return finalized; }));
  factory.PumpMessages();
  memo->OnProgress = nullptr;
  const int64_t completed = memo->getFormatCompleted();
  factory.PumpMessages();
  EXPECT_EQ(memo->getFormatCompleted(), completed) << "no step after the thread ended";
  memo->FormatNow(0, memo->getParagraphCount() - 1, false, false);
  EXPECT_EQ(memo->getFormatCompleted(), memo->getParagraphCount());
  // The handler is global and refers to the local vector, so it is taken off before the test ends.
  SetExceptionHandler(nullptr);
  // The message part of the macro is evaluated only on failure, so front() is not called on an
  // empty vector.
  EXPECT_TRUE(reported.empty()) << reported.front();
}

// An exception must not leave a destructor, as that would end the program, so one from OnFree has
// to reach the installed exception handler, and exactly once. The control owns the navigator, so
// the test deletes only the control.
TEST(MemoDestructor, HandlersThatThrowWhileTheControlGoesAreReported) {
  std::vector<std::string> reported;
  SetExceptionHandler([&](std::exception_ptr e) { reported.push_back(ExceptionMessage(e)); });
  auto* memo = new TZorvaMemo(nullptr);
  auto* nav = new TZorvaNavigator(memo);
  nav->OnFree = [](TObject*) { throw EHandlerFailed(); };
  delete memo;  // frees nav
  SetExceptionHandler(nullptr);
  EXPECT_EQ(reported, std::vector<std::string>{"handler failed"});
}

TEST(MemoTextChanged, MessageListenersHearItWithoutAWindow) {
  TZorvaMemo memo(nullptr);
  struct TMessages : IzmsNotify {
    // A local struct cannot use the variables of the function around it, so the control is handed
    // in through this pointer.
    TZorvaMemo* memo = nullptr;
    std::vector<uint32_t> seen;
    void Notify(TComponent*, TzmEvents events) override {
      if (events.contains(zmeMessage)) seen.push_back(memo->WinMsg.Msg);
    }
  } listener;
  listener.memo = &memo;
  memo.getMsgList().Add(&listener);
  memo.SetSelTextBuf(u"x");
  EXPECT_FALSE(memo.HandleAllocated());
  EXPECT_EQ(listener.seen, std::vector<uint32_t>{45074});
  // The listener is declared after the control and so is destroyed first; without this the control
  // would keep a pointer to it during its own destruction.
  memo.getMsgList().Remove(&listener);
}

}  // namespace
}  // namespace zorva
