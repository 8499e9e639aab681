/*
 * Checks how text from a stream is split into the paragraphs of a TParagraphsList and what the
 * list records while that happens. Bytes or UTF-16 units go in through the fixture's load helpers,
 * or through a direct LoadFromStream call where the stream position, an exception or the progress
 * callback matters. The tests then compare paragraph texts, offsets, styles and the reported line
 * break, and many finish with expectValid on the whole list. Several inputs are sized around a
 * load buffer of 65500 characters, so their numbers depend on that block size.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/core/Clock.h"
#include "platform/core/Exceptions.h"
#include "text_model/StoreFixture.h"
#include "text_model/TextBuffer.h"

namespace zorva {
namespace {

using test::expectValid;
using test::loadBytes;
using test::loadUtf16;
using test::parTexts;
using Texts = std::vector<UnicodeString>;

// Empty input still gives one empty paragraph, and a break at the very end adds an empty paragraph
// behind it. CR and LF pair up from the left in either order, so CR CR LF is a lone CR followed by
// a CR LF pair. The kind reported is that of the last break read: CR LF followed by LF reports LF.
TEST(StoreReader, LineBreakTable) {
  struct Case {
    std::string bytes;
    Texts paragraphs;
    TzmsLineBreak detected;
  };
  // Expected where the text holds no break. Tab, form feed and vertical tab don't count as breaks,
  // so they leave the value alone too.
  const auto unchanged = static_cast<TzmsLineBreak>(99);
  const Case cases[] = {
      {"", {u""}, unchanged},
      {"abc", {u"abc"}, unchanged},
      {"a\r\nb", {u"a", u"b"}, zsbCRLF},
      {"a\n\rb", {u"a", u"b"}, zsbLFCR},
      {"a\r\rb", {u"a", u"", u"b"}, zsbCR},
      {"a\n\nb", {u"a", u"", u"b"}, zsbLF},
      {"a\r\n", {u"a", u""}, zsbCRLF},
      {"a\r\n\r\nb", {u"a", u"", u"b"}, zsbCRLF},
      {"a\r\r\nb", {u"a", u"", u"b"}, zsbCRLF},
      {"a\r\n\nb", {u"a", u"", u"b"}, zsbLF},
      {"a\rb\nc\r\nd", {u"a", u"b", u"c", u"d"}, zsbCRLF},
      {"a\f\tb\x0b", {u"a\f\tb\x0b"}, unchanged},
      {"\r\n", {u"", u""}, zsbCRLF},
  };
  for (const Case& c : cases) {
    TParagraphsList list;
    const auto r = loadBytes(list, c.bytes);
    EXPECT_EQ(parTexts(list), c.paragraphs) << c.bytes;
    EXPECT_EQ(r.lineBreak, c.detected) << c.bytes;
    expectValid(list);
  }
}

// A break takes two positions in the offsets, so paragraph 1 starts at 2 + 2 = 4 and paragraph 2
// at 4 + 3 + 2 = 9, which is also the text length because the last paragraph is empty.
TEST(StoreReader, LoadedStoreCountsAndRanges) {
  TParagraphsList list;
  // Set beforehand so that the check below proves the load clears it.
  list.fModified = true;
  loadBytes(list, "ab\r\ncde\r\n");
  EXPECT_EQ(list.getCount(), 3);
  EXPECT_EQ(list.fTextLen, 2 + 2 + 3 + 2);
  EXPECT_EQ(list.getStartOffset(1), 4);
  EXPECT_EQ(list.getStartOffset(2), 9);
  EXPECT_EQ(list.getStartLine(2), 2);
  EXPECT_EQ(list.fTrueLineCount, 3);
  EXPECT_EQ(list.fVisibleLineCount, 3);
  EXPECT_FALSE(list.fModified);
  // With three paragraphs, fModStopPar is the index of the last one, while fUpdateStopPar lies one
  // past it.
  EXPECT_EQ(list.fModStartPar, 0);
  EXPECT_EQ(list.fModStopPar, 2);
  EXPECT_EQ(list.fUpdateStartPar, 0);
  EXPECT_EQ(list.fUpdateStopPar, 3);
  EXPECT_EQ(list.fLastStartStopParsed, -1);
  expectValid(list);
}

// A replacement of 0 makes NUL end the text; any other value takes the place of the NUL and
// reading goes on.
TEST(StoreReader, NulEndsTheTextOrIsReplaced) {
  {
    TParagraphsList list;
    auto s = test::bytesStream(std::string("xab\0cd", 6));
    // Loading starts at the current position, so the x is skipped. The NUL has index 3 in the
    // whole stream, and the position is reported in those terms.
    s.setPosition(1);
    TzmsLineBreak lb = zsbCRLF;
    list.LoadFromStream(s, true, 0, false, lb);
    EXPECT_EQ(parTexts(list), Texts{u"ab"});
    EXPECT_EQ(s.getPosition(), 3) << "the stream is left at the NUL";
  }
  {
    TParagraphsList list;
    loadBytes(list, std::string("ab\0cd", 5), u'?');
    EXPECT_EQ(parTexts(list), Texts{u"ab?cd"});
  }
  {
    TParagraphsList list;
    // The NUL is the fifth code unit, so it starts at byte 4 * 2 = 8.
    auto s = test::utf16Stream(UnicodeView(u"ab\nc\0d", 6));
    TzmsLineBreak lb = zsbCRLF;
    list.LoadFromStream(s, false, 0, false, lb);
    EXPECT_EQ(parTexts(list), (Texts{u"ab", u"c"}));
    EXPECT_EQ(s.getPosition(), 8) << "UTF-16: two bytes per character";
  }
  {
    TParagraphsList list;
    loadBytes(list, std::string("a\0b", 3), u'\n');
    EXPECT_EQ(parTexts(list), (Texts{u"a", u"b"})) << "a replacement is read as the character it is";
    expectValid(list);
  }
}

// Blanks and tabs are dropped at the end of a paragraph but stay at its start. A last paragraph
// made of blanks alone becomes empty and isn't removed.
TEST(StoreReader, TrailingBlanksDroppedOnRequestOnly) {
  TParagraphsList list;
  loadBytes(list, " a \t\n\t b  \n  ", 0, true);
  EXPECT_EQ(parTexts(list), (Texts{u" a", u"\t b", u""}));
  expectValid(list);
  TParagraphsList kept;
  loadBytes(kept, " a \t\n", 0, false);
  EXPECT_EQ(parTexts(kept), (Texts{u" a \t", u""}));
}

// With static format on, code 0x02 toggles bold and 0x15 toggles underline, and what is on at the
// end of a paragraph becomes the start style of the next. Here the starts are none, bold, bold
// with underline, and none again after both are switched off. The last paragraph needs no extended
// record because it starts without styles.
TEST(StoreReader, StaticFormatCarriesStylesIntoLaterParagraphs) {
  TParagraphsList list;
  list.setStaticFormat(true);
  loadBytes(list, "a\x02\nb\x15\r\nc\x02\x15\nd");
  ASSERT_EQ(list.getCount(), 4);
  EXPECT_TRUE(GetStartAttrib(list.getParPointers(0)).empty());
  EXPECT_EQ(GetStartAttrib(list.getParPointers(1)), TZorvaFontStyles{zfsBold});
  EXPECT_TRUE(list.getParPointers(1)->extended());
  EXPECT_EQ(GetStartAttrib(list.getParPointers(2)), (TZorvaFontStyles{zfsBold, zfsUnderline}));
  EXPECT_TRUE(GetStartAttrib(list.getParPointers(3)).empty());
  EXPECT_FALSE(list.getParPointers(3)->extended());
  expectValid(list);

  TParagraphsList plain;
  loadBytes(plain, "a\x02\nb");
  EXPECT_FALSE(plain.getParPointers(1)->extended()) << "codes are ordinary characters without StaticFormat";
}

// The CR and LF are no longer adjacent, so each ends a paragraph and the code between them forms a
// paragraph of its own.
TEST(StoreReader, StyleCodeBetweenBreakHalvesSplitsThePair) {
  TParagraphsList list;
  list.setStaticFormat(true);
  loadBytes(list, "a\r\x02\nb");
  EXPECT_EQ(parTexts(list), (Texts{u"a", u"\x02", u"b"}));
}

TEST(StoreReader, LongParagraphsAcrossBufferRefills) {
  // The lengths sit on both sides of the 65500 block and of 65535, the length from which a
  // paragraph is extended. The longer ones must be carried over several refills.
  for (const int32_t length : {65499, 65500, 65501, 65534, 65535, 200000, 300007}) {
    TParagraphsList list;
    std::string text(static_cast<size_t>(length), 'x');
    // A marker in the middle shows text that was moved or lost while being carried, which a run of
    // equal characters would hide.
    text[static_cast<size_t>(length) / 2] = 'y';
    loadBytes(list, text + "\r\nz");
    ASSERT_EQ(list.getCount(), 2) << length;
    EXPECT_EQ(GetParLength(list.getParPointers(0)), length);
    EXPECT_EQ(test::parText(list, 0)[static_cast<size_t>(length) / 2], u'y');
    EXPECT_EQ(list.getParPointers(0)->extended(), length >= 65535);
    EXPECT_EQ(test::parText(list, 1), u"z");
    expectValid(list);
  }
}

// The expected capacities equal carried + min(remaining, max(carried, block)). With 100000 carried
// and plenty left the buffer doubles to 200000, but with 50 left it grows to 100050. Doubling
// 1200000000 would pass the 32-bit range, so the remaining length has to cap the growth first.
TEST(StoreReader, BufferGrowthStaysWithinWhatIsLeftAndThirtyTwoBits) {
  constexpr int32_t kBlock = 65500;
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  struct Case {
    int32_t carried;
    int64_t remaining;
    int32_t capacity;
  };
  for (const Case& c : {Case{10, 1000000, 10 + kBlock}, Case{100000, 1000000, 200000}, Case{100000, 50, 100050},
                        Case{1500000000, 600000000, 2100000000}, Case{1200000000, 947483647, kMax},
                        Case{kMax - 5, 5, kMax}}) {
    EXPECT_EQ(GrownLoadBufferCapacity(c.carried, c.remaining, kBlock), c.capacity) << c.carried;
  }
}

TEST(StoreReader, BreakPairSplitAcrossARefill) {
  for (const char* pair : {"\r\n", "\n\r"}) {
    TParagraphsList list;
    // 5 characters of head and its break plus 65494 of x make 65499, which puts the first half of
    // the pair at character 65500. If the second half were then read as a break of its own, an
    // empty paragraph would raise the count to 5.
    std::string text = "head\n" + std::string(65500 - 6, 'x');  // the pair's first half ends the buffer
    text += pair;
    text += "tail\nlast";
    loadBytes(list, text);
    ASSERT_EQ(list.getCount(), 4) << pair;
    EXPECT_EQ(test::parText(list, 2), u"tail");
    expectValid(list);
  }
  // Many short paragraphs spanning several buffers: each keeps its text.
  std::string many;
  // Roughly 449000 characters, close to seven blocks. The break after the last line adds the empty
  // paragraph that makes the count 40001.
  for (int i = 0; i < 40000; ++i) many += "line " + std::to_string(i) + (i % 2 ? "\r\n" : "\n");
  TParagraphsList list;
  loadBytes(list, many);
  ASSERT_EQ(list.getCount(), 40001);
  EXPECT_EQ(test::parText(list, 39999), u"line 39999");
  EXPECT_GT(list.fBufferList.size(), 3u);
  expectValid(list);
}

// Surrogate halves and control characters pass through unchanged; the pair D83D DE00 stays two
// code units.
TEST(StoreReader, Utf16KeepsEveryCodeUnit) {
  const UnicodeString text = u"\u263A\r\n\xD83D\xDE00 \u00E9\x0001\n";
  TParagraphsList list;
  loadUtf16(list, text);
  EXPECT_EQ(parTexts(list), (Texts{u"\u263A", u"\xD83D\xDE00 \u00E9\x0001", u""}));
  TParagraphsList odd;
  auto s = test::bytesStream(std::string("a\0b\0c", 5));
  TzmsLineBreak lb = zsbCRLF;
  odd.LoadFromStream(s, false, 0, false, lb);
  EXPECT_EQ(parTexts(odd), Texts{u"ab"}) << "an odd trailing byte is not a character";
}

TEST(StoreReader, BytesAbove127WidenToTheSameCodeUnit) {
  TParagraphsList list;
  // Going through a signed char would turn 0xE9 into 0xFFE9, so the bytes must be widened as
  // unsigned values.
  loadBytes(list, "\xE9\xFF\x80");
  EXPECT_EQ(parTexts(list), Texts{u"\u00E9\u00FF\u0080"});
}

// A stream that fails after a number of bytes.
class FailingStream : public TMemoryStream {
 public:
  // Writing leaves the position at the end, so it is set back to 0 for the load.
  FailingStream(const std::string& bytes, int64_t failAt) : failAt_(failAt) {
    WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    setPosition(0);
  }
  int64_t Read(void* buffer, int64_t count) override {
    // Refuses the whole request before copying anything, so a read that crosses the limit delivers
    // no partial data.
    if (getPosition() + count > failAt_) throw EReadError(msg::ReadError);
    return TMemoryStream::Read(buffer, count);
  }

 private:
  int64_t failAt_;
};

TEST(StoreReader, FailedLoadLeavesAValidStoreWithAParagraph) {
  // At 0 the first read fails. At 70000 the first block of 65500 bytes succeeds and the second
  // fails; each paragraph takes 10 bytes with its break, hence 6550 paragraphs.
  for (const int64_t failAt : {0, 70000}) {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "paragraph\n";
    FailingStream s(text, failAt);
    TParagraphsList list;
    TzmsLineBreak lb = zsbCRLF;
    EXPECT_THROW(list.LoadFromStream(s, true, 0, false, lb), EReadError);
    EXPECT_GE(list.getCount(), 1);
    expectValid(list);
    if (failAt > 0) {
      EXPECT_EQ(list.getCount(), 6550) << "the paragraphs of the first buffer stay";
      EXPECT_FALSE(list.fModified);
    }
  }
}

// A stream that claims a size larger than any position can count.
class HugeStream : public TStream {
 public:
  // Its message differs from the one expected below, so a load that reads before checking the size
  // fails the test.
  int64_t Read(void*, int64_t) override { throw EReadError("must not be read"); }
  int64_t Write(const void*, int64_t) override { return 0; }
  int64_t Seek(int64_t, TSeekOrigin) override { return 0; }
  // 2^32 bytes are 2^31 UTF-16 units, one more than a signed 32-bit position can hold.
  int64_t getSize() override { return int64_t{1} << 32; }
};

class SmallLimitList : public TParagraphsList {
 public:
  explicit SmallLimitList(int64_t limit) { fTextLimit = limit; }
};

TEST(StoreReader, TextTooLongIsRaisedBeforeTheStoreChanges) {
  {
    HugeStream s;
    TParagraphsList list;
    TzmsLineBreak lb = zsbCRLF;
    try {
      list.LoadFromStream(s, false, 0, false, lb);
      FAIL() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()), "Text too long");
    }
    EXPECT_EQ(lb, zsbCRLF);
    EXPECT_EQ(list.getCount(), 1);
    expectValid(list);
  }
  {
    // Fits as characters, but lone breaks count two positions each.
    SmallLimitList list(12);
    TzmsLineBreak lb = zsbCRLF;
    // Eight characters would fit in 12, but two letters and six breaks of two positions come to
    // 14. The limit must be checked before paragraphs or buffers are added, as the checks below
    // show.
    EXPECT_THROW(loadBytes(list, "a\n\n\n\n\n\nb"), Exception);
    EXPECT_EQ(list.getCount(), 1);
    EXPECT_EQ(list.fTextLen, 0);
    EXPECT_TRUE(list.fBufferList.empty());
    expectValid(list);
    (void)lb;
  }
}

// A second load starts a new paragraph; it doesn't continue the last one, so "three" isn't joined
// to "two".
TEST(StoreReader, AppendsBehindExistingParagraphs) {
  TParagraphsList list;
  loadBytes(list, "one\ntwo");
  loadBytes(list, "three");
  EXPECT_EQ(parTexts(list), (Texts{u"one", u"two", u"three"}));
  expectValid(list);
}

TEST(StoreReader, ProgressEverySixteenParagraphsOnceTheIntervalPassed) {
  std::string text;
  for (int i = 0; i < 64; ++i) text += "p\n";
  // With step 0 the clock stands still and the interval of 100 never passes, so no call is made.
  // With 1000 it has passed at each check, leaving the sixteen-paragraph rhythm alone to decide.
  for (const uint64_t step : {uint64_t{0}, uint64_t{1000}}) {
    uint64_t now = 0;
    SetTickSource([&] { return now += step; });  // each reading of the clock moves it by step
    auto s = test::bytesStream(text);
    TParagraphsList list;
    std::vector<int32_t> counts;
    TzmsLineBreak lb = zsbCRLF;
    list.LoadFromStream(
        s, true, 0, false, lb,
        [&](TObject* sender) {
          EXPECT_EQ(sender, &list);
          // The 128 characters fit in one buffer, so the position is already at its end on the
          // first call, when 16 paragraphs exist.
          EXPECT_EQ(list.fLoadPosition, 128);
          counts.push_back(list.getCount());
        },
        100);
    // The tick source refers to the local variable now, so it has to be removed before that
    // variable goes out of scope.
    SetTickSource(nullptr);
    EXPECT_EQ(counts, step == 0 ? std::vector<int32_t>{} : (std::vector<int32_t>{16, 32, 48, 64}));
  }
}

}  // namespace
}  // namespace zorva
