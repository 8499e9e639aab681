/*
 * Loads wrapping text into a memo on the headless window and compares the number of formatted
 * paragraphs with the paragraph count at the points where each update mode should have stopped or
 * finished. umImmediate finishes inside the call that changes the text, umOnNeed leaves the rest
 * until FormatNow asks for it, and background formatting advances while the test pumps messages.
 * The mode is set before the window is created, and each test runs CheckIntegrity once its
 * formatting is done.
 */
#include <gtest/gtest.h>

#include "MemoFixture.h"
#include "text_model/ParAccessors.h"

namespace zorva {
namespace {

using test::loadText;

using test::MemoFixture;

UnicodeString wrappingText(int paragraphs) {
  UnicodeString text;
  for (int i = 0; i < paragraphs; ++i)
    text += u"a paragraph long enough to wrap into several lines at this width " + UnicodeString(1, u'0' + i % 10) +
            u"\r\n";
  return text;
}

using MemoPipeline = MemoFixture;

TEST_F(MemoPipeline, ImmediateModeFormatsEverythingBeforeReturning) {
  memo.setUpdateMode(umImmediate);
  showWindow();
  loadText(memo, wrappingText(200));
  EXPECT_EQ(memo.getFormatCompleted(), memo.getParagraphCount());
  const int32_t lines = memo.getLineCount();
  // More than 400 lines from 200 paragraphs shows that the text really wrapped at this width.
  EXPECT_GT(lines, 2 * 200);
  memo.setSelStart(3);
  memo.SetSelTextBuf(UnicodeString(200, u'x') + u" and more words to wrap");
  EXPECT_GT(memo.getLineCount(), lines);
  EXPECT_EQ(memo.getFormatCompleted(), memo.getParagraphCount());
  memo.CheckIntegrity();
}

TEST_F(MemoPipeline, OnNeedModeFormatsOnlyWhatIsOnScreen) {
  memo.setUpdateMode(umOnNeed);
  showWindow();
  loadText(memo, wrappingText(300));
  EXPECT_LT(memo.getFormatCompleted(), memo.getParagraphCount());
  memo.setSelStart(0);
  // An edit at the top must not pull the far end into formatting. The text has 300 paragraphs and
  // an empty last one, so index 299 is the last with words in it.
  memo.SetSelTextBuf(u"x");
  TParagraphsList& list = memo.getIParList();
  EXPECT_TRUE(list.par(0)->ParState.contains(zmpFormatted));
  EXPECT_FALSE(list.par(299)->ParState.contains(zmpFormatted));
  memo.FormatNow(0, list.getCount() - 1, false, false);
  EXPECT_TRUE(list.par(299)->ParState.contains(zmpFormatted));
  EXPECT_EQ(memo.getFormatCompleted(), list.getCount());
  memo.CheckIntegrity();
}

TEST_F(MemoPipeline, BackgroundFormattingCompletesThroughThePump) {
  showWindow();  // umBackground: the window starts the format thread
  std::vector<int64_t> progress;
  memo.OnProgress = [&](TObject* sender) {
    EXPECT_EQ(sender, &memo);
    progress.push_back(memo.getFormatCompleted());
  };
  loadText(memo, wrappingText(3000));
  const int32_t count = memo.getParagraphCount();
  ASSERT_TRUE(factory.PumpUntil([&] { return memo.getFormatCompleted() == count; }));
  EXPECT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), count);
  memo.CheckIntegrity();

  // Same bounds and same text, so both controls wrap at one width and differ just in how the
  // formatting was driven.
  TZorvaMemo reference(nullptr);
  reference.setHostFactory(&factory);
  reference.SetBounds(0, 0, 400, 300);
  reference.setUpdateMode(umImmediate);
  reference.HandleNeeded();
  loadText(reference, wrappingText(3000));
  EXPECT_EQ(memo.getLineCount(), reference.getLineCount()) << "background steps give the lines of formatting at once";
}

TEST_F(MemoPipeline, DestroyingTheWindowStopsTheThreadMidWork) {
  showWindow();
  loadText(memo, wrappingText(2000));
  memo.DestroyHandle();
  // A step still queued would get its chance to run here, before the count is read.
  factory.PumpMessages();
  EXPECT_LT(memo.getFormatCompleted(), memo.getParagraphCount()) << "no step ran after the window went";
  showWindow();
  const int32_t count = memo.getParagraphCount();
  EXPECT_TRUE(factory.PumpUntil([&] { return memo.getFormatCompleted() == count; }));
  memo.CheckIntegrity();
}

TEST_F(MemoPipeline, FinalizeEndsTheThreadAndLeavesTheRestToLineQueries) {
  showWindow();
  loadText(memo, wrappingText(500));
  memo.Finalize();
  // Nothing is pumped after Finalize, so this call alone has to format what the thread left.
  memo.FormatNow(0, memo.getParagraphCount() - 1, false, false);
  EXPECT_EQ(memo.getFormatCompleted(), memo.getParagraphCount());
  memo.CheckIntegrity();
}

TEST_F(MemoPipeline, ReformatAfterAWidthChange) {
  memo.setUpdateMode(umImmediate);
  showWindow();
  loadText(memo, wrappingText(50));
  const int32_t lines = memo.getLineCount();
  memo.SetBounds(0, 0, 200, 300);
  memo.Reformat();
  EXPECT_GT(memo.getLineCount(), lines);
  memo.CheckIntegrity();
}

}  // namespace
}  // namespace zorva
