/*
 * Checks the stored forms of a list of start and stop keys: ini lines, streams in the current and
 * older layouts, and a component property. A fixture list with two entries is written and read
 * back, and a shared helper compares the entries field by field. Ini lines carry less than streams
 * do, so the helper compares the extended fields only for streams. Loading replaces the content,
 * and a load that raises keeps the complete entries that came before the error.
 */
#include <gtest/gtest.h>

#include "highlighting/ListIntegrity.h"
#include "highlighting/ListTestSupport.h"
#include "platform/core/Exceptions.h"

namespace zorva {
namespace {

using listtest::roundTrip;
using listtest::setLines;

class StartStopFormsTest : public ::testing::Test {
 protected:
  // The two entries cover both ways to end a section: a stop key, and an empty stop key with the
  // end-of-paragraph flag. The second also has values that do not fit into 16 bits or are
  // negative.
  void SetUp() override {
    list.AddStartStopKey(u"/*", u"*/", {}, {fsItalic}, 3, 0, clNone, 8421504, false);
    list.AddStartStopKey(u"rem", u"", {woWholeWordsOnly}, {}, 70000, -2, -2147483640, 255, true);
  }
  void loadIni(std::initializer_list<UnicodeString> lines) {
    setLines(ini, lines);
    list.LoadFromIniStrings(&ini);
  }
  const StartStopInfo& entry(int32_t i) const { return *list.GetPointer(i); }
  void expectConsistent() { EXPECT_EQ(FindStartStopListViolation(list), std::nullopt); }
  // Without the extended part, the only section option compared is the paragraph stop, since ini
  // lines do not bring back the others, nor Scope, Priority and Extra.
  void expectSameEntries(const TStartStopKeyList& other, bool withExtended) {
    // A different count ends this helper here, so the loop never asks the other list for an index
    // it does not have.
    ASSERT_EQ(other.getCount(), list.getCount());
    for (int32_t i = 0; i < list.getCount(); ++i) {
      const StartStopInfo& a = entry(i);
      const StartStopInfo& b = *other.GetPointer(i);
      EXPECT_EQ(a.StartKeyStr, b.StartKeyStr);
      EXPECT_EQ(a.StopKeyStr, b.StopKeyStr);
      EXPECT_EQ(a.Attributes, b.Attributes);
      EXPECT_EQ(a.ssOptions.contains(ssoParStop), b.ssOptions.contains(ssoParStop));
      if (withExtended) {
        EXPECT_EQ(a.ssOptions, b.ssOptions);
        EXPECT_EQ(a.Scope, b.Scope);
        EXPECT_EQ(a.Priority, b.Priority);
        EXPECT_EQ(a.Extra, b.Extra);
      }
    }
  }
  TStartStopKeyList list;
  TStringList ini;
};

TEST_F(StartStopFormsTest, IniLinesCarryNineNumbers) {
  list.SaveToIniStrings(&ini);
  ASSERT_EQ(ini.GetCount(), 2);
  // A bar separates the two keys. The first six numbers are options, style, context, cursor,
  // background and foreground, and the seventh is 1 when the section ends with the paragraph.
  EXPECT_EQ(ini.Get(0), u"/*|*/=0,2,3,0,536870911,8421504,0,0,0,");
  EXPECT_EQ(ini.Get(1), u"rem|=2,0,70000,-2,-2147483640,255,1,0,0,");
  TStartStopKeyList loaded;
  loaded.LoadFromIniStrings(&ini);
  expectSameEntries(loaded, false);
}

TEST_F(StartStopFormsTest, IniKeyPartsSplitAtTheFirstBar) {
  // Seven numbers suffice. Only the first bar splits, so "a|b|c" gives "a" and "b|c", and a line
  // with no bar is a start key alone. The 6 in the last line is binary 110, whose bit 0 is clear,
  // so the paragraph stop stays off.
  loadIni({u"rem|=0,0,1,0,536870911,255,1,", u"a|b|c=0,0,1,0,0,0,0,", u"only=1,0,1,0,0,0,6,"});
  ASSERT_EQ(list.getCount(), 3);
  EXPECT_EQ(entry(0).StartKeyStr, u"rem");
  EXPECT_EQ(entry(0).StopKeyStr, u"");
  EXPECT_EQ(entry(0).ssOptions, TssOptions{ssoParStop});
  EXPECT_EQ(entry(1).StartKeyStr, u"a");
  EXPECT_EQ(entry(1).StopKeyStr, u"b|c");
  EXPECT_EQ(entry(2).StartKeyStr, u"only");
  EXPECT_EQ(entry(2).StopKeyStr, u"");
  EXPECT_EQ(entry(2).ssOptions, TssOptions{}) << "only bit 0 of the seventh number counts here";
  expectConsistent();
}

TEST_F(StartStopFormsTest, KeysHoldingEqualsSignsAndEmptyStartsLoadBackAsSaved) {
  TStartStopKeyList source;
  source.AddStartStopKey(u"a=b", u"==", {}, {}, 1, 0, 0, 0, false);
  source.AddStartStopKey(u"=", u"=>", {}, {}, 1, 0, 0, 0, false);
  // An empty start key is still an entry, because the bar and the stop key stand before the equals
  // sign. The ini loader of keywords, in contrast, skips a line whose keyword is empty.
  source.AddStartStopKey(u"", u"*/", {}, {}, 1, 0, 0, 0, true);
  source.SaveToIniStrings(&ini);
  list.LoadFromIniStrings(&ini);
  ASSERT_EQ(list.getCount(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(entry(i).StartKeyStr, source.GetPointer(i)->StartKeyStr);
    EXPECT_EQ(entry(i).StopKeyStr, source.GetPointer(i)->StopKeyStr);
  }
  expectConsistent();
}

TEST_F(StartStopFormsTest, ABadIniLineRaisesAndKeepsTheLinesBefore) {
  // The comment is skipped without an error. The last line has six numbers where seven are needed,
  // so it raises after "a|b" has been added.
  EXPECT_THROW(loadIni({u"; comment", u"a|b=0,0,1,0,0,0,0,", u"c|d=0,0,1,0,0,0,"}), EConvertError);
  ASSERT_EQ(list.getCount(), 1);
  EXPECT_EQ(entry(0).StartKeyStr, u"a");
  // The start key of 40000 characters breaks the length limit, which is reported as a list error
  // and not as a conversion error.
  EXPECT_THROW(loadIni({u"a|b=0,0,1,0,0,0,0,", UnicodeString(40000, u's') + u"|=0,0,1,0,0,0,0,"}), EListError);
  EXPECT_EQ(list.getCount(), 1);
  expectConsistent();
  list.LoadFromIniStrings(nullptr);
  EXPECT_EQ(list.getCount(), 0);
}

TEST_F(StartStopFormsTest, StreamRoundTripKeepsEveryField) {
  // GetPointer gives access to the stored entry itself, so these assignments change the list that
  // is written below.
  StartStopInfo* e = list.GetPointer(0);
  e->Scope = -5;
  e->Priority = 6;
  e->Extra = -1;
  e->ssOptions = {ssoDelStop, ssoCollapsible};
  // The largest positive Extra here and the -1 above are stored along with different option sets.
  // Both have to come back whole, without bits of one spilling into the other.
  list.GetPointer(1)->Extra = 0x7FFFFFFF;
  list.GetPointer(1)->ssOptions = {ssoParStop, ssoCollapsible};
  TStartStopKeyList loaded;
  loaded.AddStartStopKey(u"replaced", u"", {}, {}, 1, 0, 0, 0, false);
  roundTrip([&](TWriter& w) { list.WriteData(w); }, [&](TReader& r) { loaded.ReadData(r); });
  expectSameEntries(loaded, true);
  // The delimiter checks are not part of the stream, so a loaded list has to report them as not
  // yet done.
  EXPECT_FALSE(loaded.getDelChecked());
  EXPECT_EQ(FindStartStopListViolation(loaded), std::nullopt);
}

TEST_F(StartStopFormsTest, OlderStreamEntriesAreRead) {
  // Both old forms end in a Boolean that holds the paragraph stop. The reader has to look at what
  // follows the sixth number: a Boolean ends the entry, while numbers are Scope and Priority, with
  // the Boolean after them. Extra reads as 0 in both.
  roundTrip(
      [](TWriter& w) {
        w.WriteListBegin();
        w.WriteString(u"{");  // the oldest form: no Scope, Priority or packed value
        w.WriteString(u"}");
        for (int64_t v : {1, 2, 3, 4, 5, 6}) w.WriteInteger(v);
        w.WriteBoolean(true);
        w.WriteString(u"(*");  // Scope and Priority before the Boolean
        w.WriteString(u"*)");
        for (int64_t v : {0, 0, 1, 0, 0, 0, 7, 8}) w.WriteInteger(v);
        w.WriteBoolean(false);
        w.WriteListEnd();
      },
      [&](TReader& r) { list.ReadData(r); });
  ASSERT_EQ(list.getCount(), 2);
  EXPECT_EQ(entry(0).Attributes, (TKeywordInfo{{woMatchCase}, TFontStyles::fromBits(2), 3, 4, 5, 6}));
  EXPECT_EQ(entry(0).ssOptions, TssOptions{ssoParStop});
  EXPECT_EQ(entry(0).Scope, 0);
  EXPECT_EQ(entry(1).Scope, 7);
  EXPECT_EQ(entry(1).Priority, 8);
  EXPECT_EQ(entry(1).Extra, 0);
  EXPECT_EQ(entry(1).ssOptions, TssOptions{});
  expectConsistent();
}

TEST_F(StartStopFormsTest, ABadStreamRaisesAndKeepsTheEntriesBefore) {
  TMemoryStream stream;
  {
    TWriter w(stream);
    w.WriteListBegin();
    w.WriteString(u"good");
    w.WriteString(u"");
    for (int64_t v : {0, 0, 1, 0, 0, 0}) w.WriteInteger(v);
    w.WriteBoolean(false);
    w.WriteString(u"bad");
    w.WriteString(u"");
    for (int64_t v : {0, 0, 1, 0, 0, 0}) w.WriteInteger(v);
    // A string in place of the Boolean makes the entry invalid at its very last value. Everything
    // before it was readable, yet "bad" must not appear in the list.
    w.WriteString(u"no Boolean");
  }
  stream.setPosition(0);
  TReader reader(stream);
  EXPECT_THROW(list.ReadData(reader), EReadError);
  ASSERT_EQ(list.getCount(), 1);
  EXPECT_EQ(entry(0).StartKeyStr, u"good");
  expectConsistent();
}

TEST_F(StartStopFormsTest, KeysPropertyInAFormStream) {
  listtest::TListsOwner source(nullptr);
  TMemoryStream stream;
  // The entries reach the component through their own stream form first. The component is then
  // written and read as a whole, and even the extended fields have to survive both steps.
  roundTrip([&](TWriter& w) { list.WriteData(w); }, [&](TReader& r) { source.sections.ReadData(r); });
  TWriter(stream).WriteRootComponent(&source);
  listtest::TListsOwner copy(nullptr);
  stream.setPosition(0);
  TReader(stream).ReadRootComponent(&copy);
  expectSameEntries(copy.sections, true);
}

TEST_F(StartStopFormsTest, ListFileHeaderIsAStringValue) {
  TMemoryStream stream;
  TWriter writer(stream);
  writer.WriteString(u"Extended start-stop keys");
  list.WriteData(writer);
  stream.setPosition(0);
  TReader reader(stream);
  // Reading the title as an ordinary string leaves the reader exactly at the list marker, where
  // ReadData has to start. The title must therefore be read first.
  EXPECT_EQ(reader.ReadString(), u"Extended start-stop keys");
  TStartStopKeyList loaded;
  loaded.ReadData(reader);
  expectSameEntries(loaded, true);
}

}  // namespace
}  // namespace zorva
