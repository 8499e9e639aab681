/*
 * Tests a keyword list together with the data it derives from its entries: upper-cased keywords,
 * the longest length and the gathered word options. That data is rebuilt when entries change, or
 * at the end of the outermost update. Other tests cover which attributes survive each way of
 * changing an entry, and the limits on key length and entry count. A refused change has to leave
 * the list as it was, so those tests start with one kept entry and look for it at the end.
 */
#include <gtest/gtest.h>

#include "highlighting/KeyLimits.h"
#include "highlighting/ListIntegrity.h"
#include "highlighting/ListTestSupport.h"
#include "platform/core/Exceptions.h"

namespace zorva {
namespace {

using listtest::setLines;

const TFontStyles kBold{fsBold};

// Loads one ten-value stream entry, the only way besides Assign to set Scope, Priority, Extra.
void loadEntry(TKeywordList& list, const UnicodeString& keyword, int32_t options, int32_t scope, int32_t priority,
               int32_t extra) {
  // One entry is a keyword followed by nine integers between list marks, with scope, priority and
  // extra last. Callers pass an empty list and look at entry 0.
  listtest::roundTrip(
      [&](TWriter& w) {
        w.WriteListBegin();
        w.WriteString(keyword);
        for (int64_t v : {options | 128, 1, 7, 2, 10, 20, scope, priority, extra}) w.WriteInteger(v);
        w.WriteListEnd();
      },
      [&](TReader& r) { list.ReadData(r); });
}

class KeywordListTest : public ::testing::Test {
 protected:
  // An empty result means that the integrity check found no violation in the list.
  void expectConsistent() { EXPECT_EQ(FindKeywordListViolation(list), std::nullopt); }
  TKeywordList list;
};

TEST_F(KeywordListTest, DerivedDataOfEmptyAndCaseInsensitiveLists) {
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.getGlobalWordOptions(), TWordOptions{woMatchCase}) << "a new list is an empty one";
  list.AddKeyWord(u"abc", {woMatchCase}, {}, 1, 0, clNone, clNone);
  list.Clear();
  EXPECT_EQ(list.getGlobalWordOptions(), TWordOptions{woMatchCase});
  EXPECT_EQ(list.getLongestKeyword(), 0);

  // The default rule upper-cases ASCII letters only, so ß stays and the length remains 6.
  list.AddKeyWord(u"straße", {woWholeWordsOnly}, {}, 1, 0, clNone, clNone);
  EXPECT_EQ(list.getGlobalWordOptions(), TWordOptions{});
  EXPECT_EQ(list.getKeyEntry(0).KeywordTrans, u"STRAßE");
  EXPECT_EQ(list.getKeyEntry(0).KeyLen, 6);
  EXPECT_EQ(list.getLongestKeyword(), 6);

  // ß has no single-letter capital, so this rule keeps it as well; the é below is what tells the
  // two rules apart.
  list.setUpperCaseType(zmuAnsi);
  EXPECT_EQ(list.getKeyEntry(0).KeywordTrans, u"STRAßE");
  list.setKeywords(0, u"élan");
  EXPECT_EQ(list.getKeyEntry(0).KeywordTrans, u"ÉLAN");
  expectConsistent();
}

// woMatchCase is gathered while no entry ignores case, whereas one entry is enough for
// woFirstParWord or woFirstNonBlank. woStartPar and woWholeWordsOnly are left out.
TEST_F(KeywordListTest, GlobalOptionsGatherOnlyMatchCaseAndTwoPositionalOptions) {
  list.AddKeyWord(u"a", {woMatchCase, woStartPar}, {}, 1, 0, clNone, clNone);
  EXPECT_EQ(list.getGlobalWordOptions(), TWordOptions{woMatchCase});
  EXPECT_EQ(list.getKeyEntry(0).KeywordTrans, u"a");
  list.AddKeyWord(u"bb", {woMatchCase, woFirstParWord}, {}, 1, 0, clNone, clNone);
  list.AddKeyWord(u"ccc", {woMatchCase, woFirstNonBlank, woWholeWordsOnly}, {}, 1, 0, clNone, clNone);
  EXPECT_EQ(list.getGlobalWordOptions(), (TWordOptions{woMatchCase, woFirstParWord, woFirstNonBlank}));
  EXPECT_EQ(list.getLongestKeyword(), 3);
  // Removing "ccc" takes the length back to 2 and drops woFirstNonBlank, so both are worked out
  // anew from the entries that remain.
  list.Delete(2);
  EXPECT_EQ(list.getLongestKeyword(), 2);
  EXPECT_EQ(list.getGlobalWordOptions(), (TWordOptions{woMatchCase, woFirstParWord}));
}

TEST_F(KeywordListTest, AddedAndReplacedKeywordsGetDefaultAttributes) {
  list.Add(u"plain");
  const TKeyInfoLen& added = list.getKeyEntry(0);
  EXPECT_EQ(added.BasicPart, TKeywordInfo{});
  EXPECT_EQ(added.BasicPart.ContextNumber, 0);
  EXPECT_EQ(added.BasicPart.Backgnd, clNone);
  EXPECT_EQ(added.BasicPart.Foregnd, clNone);

  // Context 5 and foreground 255 differ from the defaults 0 and clNone, so a reset entry cannot
  // pass for one that kept its attributes.
  const TKeywordInfo red{{woMatchCase}, kBold, 5, 3, clNone, 255};
  list.AddKeyWord(u"begin", red.Options, red.Style, red.ContextNumber, red.Cursor, red.Backgnd, red.Foregnd);
  list.setKeywords(1, u"end");
  EXPECT_EQ(list.getKeyInfo(1), red) << "setKeywords keeps the attributes";
  list.Put(1, u"finish");
  EXPECT_EQ(list.Get(1), u"finish");
  EXPECT_EQ(list.getKeyInfo(1), TKeywordInfo{}) << "the indexer deletes and inserts";
}

TEST_F(KeywordListTest, SetKeyInfoClearsScopePriorityAndExtra) {
  loadEntry(list, u"x", 0, 3, 4, 5);
  ASSERT_EQ(list.getKeyEntry(0).Scope, 3);
  // The basic attributes carry no scope, priority or extra, so setting them on an extended entry
  // turns its 3, 4 and 5 into 0.
  const TKeywordInfo info{{woMatchCase}, {}, 9, 0, 1, 2};
  list.setKeyInfo(0, info);
  EXPECT_EQ(list.getKeyInfo(0), info);
  EXPECT_EQ(list.getKeyEntry(0).Scope, 0);
  EXPECT_EQ(list.getKeyEntry(0).Priority, 0);
  EXPECT_EQ(list.getKeyEntry(0).Extra, 0);
}

TEST_F(KeywordListTest, RefreshWaitsForTheOutermostUpdate) {
  list.BeginUpdate();
  list.BeginUpdate();
  list.Add(u"abc");
  list.EndUpdate();
  // The inner EndUpdate only lowers the nesting. Until the outer one, the entry is in the list but
  // its derived data is stale: length 0 and no upper-cased keyword.
  EXPECT_EQ(list.getLongestKeyword(), 0);
  EXPECT_EQ(list.getKeyEntry(0).KeywordTrans, u"");
  list.EndUpdate();
  EXPECT_EQ(list.getLongestKeyword(), 3);
  EXPECT_EQ(list.getKeyEntry(0).KeywordTrans, u"ABC");
}

TEST_F(KeywordListTest, AssignCopiesEntriesButNotListSettings) {
  TKeywordList source;
  source.setUpperCaseType(zmuAnsi);
  source.setResetKeywords(true);
  loadEntry(source, u"é", 0, 3, 4, 5);
  list.Add(u"replaced");
  list.Assign(&source);
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.getKeyInfo(0), source.getKeyInfo(0));
  EXPECT_EQ(list.getKeyEntry(0).Scope, 3);
  EXPECT_EQ(list.getKeyEntry(0).Priority, 4);
  EXPECT_EQ(list.getKeyEntry(0).Extra, 5);
  EXPECT_EQ(list.getUpperCaseType(), zmuAscii);
  EXPECT_FALSE(list.getResetKeywords());
  // The source's rule would give É, so the derived keyword is made here and not copied.
  EXPECT_EQ(list.getKeyEntry(0).KeywordTrans, u"é") << "upper-cased by this list's rule";

  TStringList strings;
  setLines(strings, {u"one", u"two"});
  // Plain strings bring no attributes, so the entries get the defaults.
  list.Assign(&strings);
  EXPECT_TRUE(list.Equals(strings));
  EXPECT_EQ(list.getKeyInfo(1), TKeywordInfo{});
  expectConsistent();
}

TEST_F(KeywordListTest, IndexErrorsAreListErrors) {
  list.Add(u"a");
  // With one entry, index 1 is already past the end.
  EXPECT_THROW(list.Get(1), EListError);
  EXPECT_THROW(list.Delete(-1), EListError);
  EXPECT_THROW(list.setKeyInfo(1, {}), EListError);
  EXPECT_THROW(list.Insert(3, u"b"), EListError);
}

TEST_F(KeywordListTest, OverlongKeywordsAreRefusedWithoutChange) {
  list.Add(u"kept");
  const UnicodeString longest(kMaxKeyLength, u'k');
  const UnicodeString tooLong(kMaxKeyLength + 1, u'k');
  try {
    list.AddKeyWord(tooLong, {}, {}, 1, 0, clNone, clNone);
    FAIL() << "no exception";
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "Keyword too long (32768 characters, at most 32767)");
  }
  EXPECT_THROW(list.Insert(0, tooLong), EListError);
  EXPECT_THROW(list.setKeywords(0, tooLong), EListError);
  TStringList strings;
  // The good line comes first to show that the whole input is checked before the list is cleared
  // or extended; otherwise "fine" would be left behind.
  setLines(strings, {u"fine", tooLong});
  EXPECT_THROW(list.Assign(&strings), EListError);
  EXPECT_THROW(list.AddStrings(strings), EListError);
  EXPECT_THROW(list.Put(0, tooLong), EListError) << "the indexer";
  EXPECT_THROW(list.SetTextStr(u"fine\r\n" + tooLong), EListError);
  TStringList ini;
  setLines(ini, {u"fine=0,0,0,0,0,0,", tooLong + u"=0,0,0,0,0,0,"});
  EXPECT_THROW(list.LoadFromIniStrings(&ini), EListError);
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.Get(0), u"kept");
  // The limit itself is allowed: 32767 characters pass where 32768 were refused.
  list.Add(longest);
  EXPECT_EQ(list.getLongestKeyword(), kMaxKeyLength);
  expectConsistent();
}

TEST_F(KeywordListTest, ListsBeyondSixteenBitIndexesAreRefused) {
  // Inside an update the derived data is built once at the end, not after each of the many
  // additions. The count limit holds during the update too.
  list.BeginUpdate();
  for (int i = 0; i < kMaxKeyCount; ++i) list.Add(u"k");
  EXPECT_THROW(list.Add(u"over"), EListError);
  list.EndUpdate();
  EXPECT_EQ(list.GetCount(), kMaxKeyCount);
  EXPECT_EQ(list.Get(kMaxKeyCount - 1), u"k");

  // Additions and loads past the limit change nothing.
  TKeywordList small;
  small.Add(u"kept");
  TStringList strings;
  strings.Assign(&list);
  // Adding counts the entries already there: kMaxKeyCount strings would fit an empty list, but
  // with "kept" they are one too many.
  EXPECT_THROW(small.AddStrings(strings), EListError);
  // SetTextStr replaces the content, so "kept" does not count and the text itself has to be one
  // line over the limit.
  strings.Add(u"over");
  EXPECT_THROW(small.SetTextStr(strings.GetTextStr()), EListError);
  TStringList ini;
  // The loop runs through kMaxKeyCount itself and so makes one entry more than allowed, as does
  // the stream below.
  for (int i = 0; i <= kMaxKeyCount; ++i) ini.Add(u"k=0,0,0,0,0,0,");
  EXPECT_THROW(small.LoadFromIniStrings(&ini), EListError);
  EXPECT_THROW(listtest::roundTrip(
                   [&](TWriter& w) {
                     w.WriteListBegin();
                     for (int i = 0; i <= kMaxKeyCount; ++i) {
                       w.WriteString(u"k");
                       for (int64_t v : {128, 0, 0, 0, 0, 0, 0, 0, 0}) w.WriteInteger(v);
                     }
                     w.WriteListEnd();
                   },
                   [&](TReader& r) { small.ReadData(r); }),
               EListError);
  ASSERT_EQ(small.GetCount(), 1);
  EXPECT_EQ(small.Get(0), u"kept");
}

}  // namespace
}  // namespace zorva
