/*
 * Drives a list of start and stop key pairs through adding, clearing, loading, delimiter checks
 * and a change of upper-case rule, and compares what each entry derives with expected values. The
 * fixture gives each test a fresh list, so entry indexes count from 0 in the order of the add
 * calls. Several tests end with a consistency scan of the whole list, which covers derived fields
 * the test does not name. The table-driven suite builds its own list for each row.
 */
#include <gtest/gtest.h>

#include "highlighting/KeyLimits.h"
#include "highlighting/ListIntegrity.h"
#include "highlighting/ListTestSupport.h"
#include "platform/core/Exceptions.h"

namespace zorva {
namespace {

class StartStopTest : public ::testing::Test {
 protected:
  // Returns the index of the new entry. The default options lack woMatchCase, so keys added this
  // way are stored in upper-cased matching form.
  int32_t add(const UnicodeString& start, const UnicodeString& stop, TWordOptions options = {},
              bool endAtPar = false) {
    return list.AddStartStopKey(start, stop, options, {}, 1, 0, clNone, clNone, endAtPar);
  }
  const StartStopInfo& entry(int32_t i) const { return *list.GetPointer(i); }
  void expectConsistent() { EXPECT_EQ(FindStartStopListViolation(list), std::nullopt); }
  TStartStopKeyList list;
};

TEST_F(StartStopTest, AddingDerivesLengthsAndMatchingForms) {
  // 70000 does not fit in 16 bits and -3 needs a sign, so a narrower or unsigned field would fail
  // the Attributes comparison below.
  const int32_t i = list.AddStartStopKey(u"rem", u"end", {woWholeWordsOnly}, {fsItalic}, 70000, -3, 1, 2, true);
  EXPECT_EQ(i, 0);
  const StartStopInfo& e = entry(0);
  EXPECT_EQ(e.StartKey, u"REM");
  EXPECT_EQ(e.StopKey, u"END");
  EXPECT_EQ(e.StartKeyStr, u"rem");
  EXPECT_EQ(e.StartLen, 3);
  EXPECT_EQ(e.StopLen, 3);
  EXPECT_EQ(e.Attributes, (TKeywordInfo{{woWholeWordsOnly}, {fsItalic}, 70000, -3, 1, 2}));
  EXPECT_EQ(e.ssOptions, TssOptions{ssoParStop});
  EXPECT_EQ(e.Previous, -1);
  // The delimiter flags stay pending until CheckDelimiters runs with a set.
  EXPECT_FALSE(list.getDelChecked());
  EXPECT_EQ(list.getGlobalWordOptions(), TWordOptions{});
  expectConsistent();
}

// woMatchCase is global while no entry lacks it, which is why an empty list reports it;
// woFirstParWord is global as soon as one entry has it. The woStartPar of the first entry does not
// show up.
TEST_F(StartStopTest, LongestLengthsAndGlobalOptions) {
  EXPECT_EQ(list.getGlobalWordOptions(), TWordOptions{woMatchCase}) << "as for an empty list";
  add(u"<", u"", {woMatchCase, woStartPar}, true);
  EXPECT_EQ(list.getLongestStopKey(), 2) << "a paragraph end counts as a stop of two";
  EXPECT_EQ(list.getGlobalWordOptions(), TWordOptions{woMatchCase});
  add(u"<!--", u"-->", {woMatchCase, woFirstParWord});
  EXPECT_EQ(list.getLongestStartKey(), 4);
  EXPECT_EQ(list.getLongestStopKey(), 3);
  EXPECT_EQ(list.getGlobalWordOptions(), (TWordOptions{woMatchCase, woFirstParWord}));
  // This entry has no options: it takes woMatchCase away, while woFirstParWord stays because of
  // the entry before it.
  add(u"x", u"y");
  EXPECT_EQ(list.getGlobalWordOptions(), TWordOptions{woFirstParWord});
  // Clear resets the global options but not the longest lengths: the 4 still comes from "<!--".
  list.Clear();
  EXPECT_EQ(list.getCount(), 0);
  EXPECT_EQ(list.getLongestStartKey(), 4) << "kept after Clear";
  EXPECT_EQ(list.getGlobalWordOptions(), TWordOptions{woMatchCase});
  EXPECT_THROW(list.GetPointer(0), ERangeError);
}

// Previous holds the index of an earlier entry whose start key and options both match, or -1. Stop
// keys play no part: entry 3 skips entry 2 and links to entry 1, though "!!" and "!" differ.
TEST_F(StartStopTest, PreviousLinksEntriesWithTheSameStartAndOptions) {
  add(u"/*", u"*/");
  add(u"/*", u"!", {woMatchCase});
  add(u"/*", u"?");
  add(u"/*", u"!!", {woMatchCase});
  EXPECT_EQ(entry(1).Previous, -1) << "other options";
  EXPECT_EQ(entry(2).Previous, 0);
  EXPECT_EQ(entry(3).Previous, 1);
  expectConsistent();
}

// The value begins at the key's own length and is raised by a longer start added earlier: "/" gets
// 2 from "//", but "//" stays at 2 when "///" follows. The order of adding therefore matters.
TEST_F(StartStopTest, StartCheckLenLooksAtEarlierLongerStarts) {
  add(u"//", u"");
  add(u"/", u"");
  add(u"///", u"");
  EXPECT_EQ(entry(0).StartCheckLen, 2);
  EXPECT_EQ(entry(1).StartCheckLen, 2) << "'//' was added before";
  EXPECT_EQ(entry(2).StartCheckLen, 3) << "later entries do not count";
  expectConsistent();
}

TEST_F(StartStopTest, ChangingTheUpperCaseRuleRebuildsFormsAndLinks) {
  add(u"é", u"ü");
  add(u"É", u"");
  EXPECT_EQ(entry(1).Previous, -1) << "ASCII leaves é alone";
  // Sets the checked state first; otherwise the later expectation that it is false would hold even
  // if the rule change did not reset it.
  list.CheckDelimiters({});
  list.setUpperCaseType(zmuAnsi);
  EXPECT_EQ(entry(0).StartKey, u"É");
  EXPECT_EQ(entry(0).StopKey, u"Ü");
  EXPECT_EQ(entry(0).StartKeyStr, u"é");
  EXPECT_EQ(entry(1).Previous, 0) << "both start with É now";
  EXPECT_FALSE(list.getDelChecked()) << "the check flags follow the matching forms";
  expectConsistent();
}

TEST_F(StartStopTest, UserUpperCasingAppliesWhenAdded) {
  // The procedure is global, so the scope object has to live through both add calls and clears it
  // when the test ends.
  listtest::UserProcScope scope([](char16_t* t) {
    for (; *t != 0; ++t) *t = u'*';
  });
  list.setUpperCaseType(zmuUserDefined);
  add(u"ab", u"c");
  EXPECT_EQ(entry(0).StartKey, u"**");
  // With woMatchCase the key is stored as typed and the user procedure leaves no mark on it.
  add(u"ab", u"c", {woMatchCase});
  EXPECT_EQ(entry(1).StartKey, u"ab");
}

struct CheckCase {
  const char16_t* start;
  const char16_t* stop;
  bool wholeWords;
  bool startLeft, startRight, stopLeft, stopRight;
};

class CheckFlags : public ::testing::TestWithParam<CheckCase> {};

// A flag is set when the entry asks for whole words, the key has a character at that end and that
// character is no delimiter. For "(x" the left flag is false because of "(", and the right one is
// true because of x. An empty key has no ends, so both its flags are false.
TEST_P(CheckFlags, NeedAWholeWordKeyEndThatIsNoDelimiter) {
  const CheckCase& c = GetParam();
  TStartStopKeyList list;
  list.AddStartStopKey(c.start, c.stop, c.wholeWords ? TWordOptions{woWholeWordsOnly} : TWordOptions{}, {}, 1, 0,
                       clNone, clNone, false);
  // Having 255 in the set turns the characters that are looked up under it, such as U+4E00 in the
  // last row, into delimiters.
  TSysCharSet delimiters{' ', '"', '(', ')', 255};
  list.CheckDelimiters(delimiters);
  EXPECT_TRUE(list.getDelChecked());
  const StartStopInfo& e = *list.GetPointer(0);
  EXPECT_EQ(e.StartLeftCheck, c.startLeft);
  EXPECT_EQ(e.StartRightCheck, c.startRight);
  EXPECT_EQ(e.StopLeftCheck, c.stopLeft);
  EXPECT_EQ(e.StopRightCheck, c.stopRight);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CheckFlags,
    ::testing::Values(CheckCase{u"rem", u"end", true, true, true, true, true},
                      CheckCase{u"rem", u"end", false, false, false, false, false},
                      CheckCase{u"\"", u"\"", true, false, false, false, false},
                      CheckCase{u"(x", u"x)", true, false, true, true, false},
                      CheckCase{u"rem", u"", true, true, true, false, false},
                      CheckCase{u"", u"end", true, false, false, true, true},
                      // A character above 254 is looked up as 255.
                      CheckCase{u"\u0100a", u"a\u4E00", true, false, true, true, false}));

TEST_F(StartStopTest, EntriesWithAnEmptyStartKeyAreKept) {
  add(u"", u"*/", {}, true);
  ASSERT_EQ(list.getCount(), 1);
  EXPECT_EQ(entry(0).StartLen, 0);
  expectConsistent();
}

TEST_F(StartStopTest, OverlongKeysAreRefusedWithoutChange) {
  add(u"kept", u"");
  // One character over the limit: 32768 against 32767, the two numbers in the message.
  const UnicodeString tooLong(kMaxKeyLength + 1, u'k');
  try {
    add(u"a", tooLong);
    FAIL() << "no exception";
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "Stop key too long (32768 characters, at most 32767)");
  }
  EXPECT_THROW(add(tooLong, u""), EListError);
  EXPECT_EQ(list.getCount(), 1);
  TStringList ini;
  // The first line is valid and only the second is too long, so a load that added entries as it
  // read them would leave "a" behind.
  listtest::setLines(ini, {u"a|b=0,0,0,0,0,0,0,", u"c|" + tooLong + u"=0,0,0,0,0,0,0,"});
  EXPECT_THROW(list.LoadFromIniStrings(&ini), EListError) << "a load the limits refuse changes nothing";
  ASSERT_EQ(list.getCount(), 1);
  EXPECT_EQ(entry(0).StartKeyStr, u"kept");
  EXPECT_EQ(list.getLongestStartKey(), 4);
  // A key of exactly the limit is accepted.
  add(UnicodeString(kMaxKeyLength, u'k'), u"");
  EXPECT_EQ(list.getLongestStartKey(), kMaxKeyLength);

}

}  // namespace
}  // namespace zorva
