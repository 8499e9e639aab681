/*
 * Checks the stored forms of a keyword list: lines of text with numbers, a binary stream, and a
 * property inside a component stream. The fixture fills a list with two entries, and the tests
 * write it out, compare the exact text or bytes, and read it back into the same or another list.
 * Loading replaces what the list held. When a line or a stream entry is bad, the load raises, the
 * entries read before it stay, and the list has to remain consistent.
 */
#include <gtest/gtest.h>

#include "highlighting/ListIntegrity.h"
#include "highlighting/ListTestSupport.h"
#include "platform/core/Exceptions.h"

namespace zorva {
namespace {

using listtest::roundTrip;
using listtest::setLines;

class KeywordFormsTest : public ::testing::Test {
 protected:
  // The second entry has values that a narrower or unsigned field would lose: a context above
  // 65535, a negative cursor and a colour close to the lowest 32-bit number.
  void SetUp() override {
    list.AddKeyWord(u"begin", {woMatchCase, woWholeWordsOnly}, {fsBold}, 5, 0, clNone, 255);
    list.AddKeyWord(u"système", {woFirstNonBlank}, {fsItalic, fsUnderline}, 70000, -2, -2147483640, clNone);
  }
  void loadIni(std::initializer_list<UnicodeString> lines) {
    setLines(ini, lines);
    list.LoadFromIniStrings(&ini);
  }
  // The update count has to be back at 0 even after a load that raised. Otherwise the list would
  // go on waiting for an EndUpdate and its derived data would stay stale.
  void expectConsistent() {
    EXPECT_EQ(list.getUpdateCount(), 0);
    EXPECT_EQ(FindKeywordListViolation(list), std::nullopt);
  }
  TKeywordList list;
  TStringList ini;
};

TEST_F(KeywordFormsTest, IniLinesCarryEightNumbers) {
  list.SaveToIniStrings(&ini);
  ASSERT_EQ(ini.GetCount(), 2);
  // The numbers are options, style, context, cursor, background and foreground, followed by two
  // zeros. Options 3 is match case (1) plus whole words (2), and 536870911 is clNone.
  EXPECT_EQ(ini.Get(0), u"begin=3,1,5,0,536870911,255,0,0,");
  EXPECT_EQ(ini.Get(1), u"système=8,6,70000,-2,-2147483640,536870911,0,0,");
  list.SaveToIniStrings(nullptr);
}

TEST_F(KeywordFormsTest, IniRoundTripKeepsAttributesAndThirtyTwoBitValues) {
  list.SaveToIniStrings(&ini);
  TKeywordList loaded;
  loaded.LoadFromIniStrings(&ini);
  ASSERT_EQ(loaded.GetCount(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(loaded.Get(i), list.Get(i));
    EXPECT_EQ(loaded.getKeyInfo(i), list.getKeyInfo(i));
  }
  // Six numbers are enough for a line to load, and both "$" and "0x" introduce hexadecimal. The
  // cursor keeps 16 signed bits, so 65535 becomes -1. The colours keep 32, so 0x80000000 becomes
  // INT32_MIN.
  loadIni({u"hex=$FF,0x0,$7FFFFFFF,65535,$FFFFFFFF,0x80000000,"});
  const TKeywordInfo info = list.getKeyInfo(0);
  EXPECT_EQ(info.Options.bits(), 0xFF) << "low byte";
  EXPECT_EQ(info.ContextNumber, 0x7FFFFFFF);
  EXPECT_EQ(info.Cursor, -1) << "low 16 bits";
  EXPECT_EQ(info.Backgnd, -1);
  EXPECT_EQ(info.Foregnd, INT32_MIN);
  // Values too wide for their field are cut, not refused: 259 is 0x103 and leaves 3, 256 leaves 0
  // in the style, and 65536 leaves 0 in the cursor.
  loadIni({u"wide=259,256,1,65536,0,0,"});
  EXPECT_EQ(list.getKeyInfo(0).Options.bits(), 3);
  EXPECT_EQ(list.getKeyInfo(0).Style.bits(), 0);
  EXPECT_EQ(list.getKeyInfo(0).Cursor, 0);
}

TEST_F(KeywordFormsTest, KeywordsHoldingEqualsSignsLoadBackAsSaved) {
  TKeywordList source;
  // The keyword ends at the last equals sign of the line, since the numbers contain none.
  // Splitting at the first one would turn "a=b" into "a" and lose "=>" altogether.
  for (const char16_t* keyword : {u"=>", u"==", u"a=b", u"=", u"x="}) {
    source.AddKeyWord(keyword, {}, {}, 1, 0, clNone, clNone);
  }
  source.SaveToIniStrings(&ini);
  list.LoadFromIniStrings(&ini);
  EXPECT_TRUE(list.Equals(source));
  loadIni({u"=>=0,0,1,0,536870911,0,"});
  EXPECT_EQ(list.Get(0), u"=>");
}

TEST_F(KeywordFormsTest, IniLinesWithoutAnEntryAreSkipped) {
  // Lines without an equals sign and lines with nothing before it give no entry and raise no
  // error, even when numbers follow. Only the last of these five is loaded.
  loadIni({u"; a comment", u"", u"=", u"=0,0,1,0,0,0,", u"ok=0,0,1,0,0,0,"});
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.Get(0), u"ok");
  // A null source counts as an empty one and clears the list.
  list.LoadFromIniStrings(nullptr);
  EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(KeywordFormsTest, ABadIniLineRaisesAndKeepsTheLinesBefore) {
  // The four lines fail for different reasons: five numbers instead of six, a letter, a number
  // left blank, and a value beyond 32 bits. The line "c" after each of them is never reached.
  for (const char16_t* bad : {u"b=0,0,1,0,0,", u"b=0,0,x,0,0,0,", u"b=0,,1,0,0,0,", u"b=0,0,99999999999,0,0,0,"}) {
    SCOPED_TRACE(toUtf8(bad));
    EXPECT_THROW(loadIni({u"a=0,0,1,0,0,0,", bad, u"c=0,0,1,0,0,0,"}), EConvertError);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.Get(0), u"a");
    expectConsistent();
  }
  // The numbers are fine here, but 40000 characters exceed the key length limit, so the error is a
  // list error instead of a conversion error.
  EXPECT_THROW(loadIni({u"a=0,0,1,0,0,0,", UnicodeString(40000, u'k') + u"=0,0,1,0,0,0,"}), EListError);
  EXPECT_EQ(list.GetCount(), 1);
  expectConsistent();
}

TEST_F(KeywordFormsTest, StreamRoundTripKeepsEveryField) {
  TKeywordList loaded;
  loaded.Add(u"replaced");
  roundTrip([&](TWriter& w) { list.WriteData(w); }, [&](TReader& r) { loaded.ReadData(r); });
  ASSERT_EQ(loaded.GetCount(), 2);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(loaded.getKeyInfo(i), list.getKeyInfo(i));
  // Scope, Priority and Extra only reach the list through a stream.
  roundTrip(
      [](TWriter& w) {
        w.WriteListBegin();
        w.WriteString(u"k");
        // Adding 128 to the options announces the form that ends with Extra. It is a mark of the
        // stream only: the entry comes back with match case alone, the 1 that is left.
        for (int64_t v : {128 + 1, 2, 3, 4, 5, 6, -7, 8, -9}) w.WriteInteger(v);
        w.WriteListEnd();
      },
      [&](TReader& r) { loaded.ReadData(r); });
  // A second trip starts from the loaded list, so the writer has to store Scope, Priority and
  // Extra, negative values included, for the checks below to hold.
  roundTrip([&](TWriter& w) { loaded.WriteData(w); }, [&](TReader& r) { list.ReadData(r); });
  const TKeyInfoLen& entry = list.getKeyEntry(0);
  EXPECT_EQ(entry.BasicPart, (TKeywordInfo{{woMatchCase}, TFontStyles::fromBits(2), 3, 4, 5, 6}));
  EXPECT_EQ(entry.Scope, -7);
  EXPECT_EQ(entry.Priority, 8);
  EXPECT_EQ(entry.Extra, -9);
  expectConsistent();
}

// None of these options carry the 128 mark. The reader has to tell the forms apart by what follows
// the sixth number: two more numbers are Scope and Priority, while a string or the list end means
// the entry is complete. Fields that are not stored read as 0.
TEST_F(KeywordFormsTest, OlderStreamEntriesAreRead) {
  roundTrip(
      [](TWriter& w) {
        w.WriteListBegin();
        w.WriteString(u"seven");  // seven values, then the next keyword at once
        for (int64_t v : {1, 0, 1, 0, clNone, clNone}) w.WriteInteger(v);
        w.WriteString(u"nine");  // nine values: Scope and Priority, no Extra
        for (int64_t v : {2, 1, 300, 0, clNone, 255, 11, 12}) w.WriteInteger(v);
        w.WriteString(u"last");
        for (int64_t v : {0, 0, 1, 0, 0, 0}) w.WriteInteger(v);
        w.WriteListEnd();
      },
      [&](TReader& r) { list.ReadData(r); });
  ASSERT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.getKeyEntry(0).Scope, 0);
  EXPECT_EQ(list.getKeyEntry(0).Priority, 0);
  EXPECT_EQ(list.getKeyInfo(0).Options, TWordOptions{woMatchCase});
  EXPECT_EQ(list.getKeyEntry(1).Scope, 11);
  EXPECT_EQ(list.getKeyEntry(1).Priority, 12);
  EXPECT_EQ(list.getKeyEntry(1).Extra, 0);
  EXPECT_EQ(list.getKeyInfo(1).ContextNumber, 300);
  EXPECT_EQ(list.Get(2), u"last");
  expectConsistent();
}

TEST_F(KeywordFormsTest, ABadStreamRaisesAndKeepsTheEntriesBefore) {
  TMemoryStream stream;
  {
    TWriter w(stream);
    w.WriteListBegin();
    w.WriteString(u"good");
    for (int64_t v : {128, 0, 1, 0, 0, 0, 0, 0, 0}) w.WriteInteger(v);
    w.WriteString(u"cut");
    w.WriteInteger(128);
    // A string stands where the style number is due, so "cut" fails halfway and must not be added,
    // while "good" before it is kept.
    w.WriteString(u"not a style");
  }
  stream.setPosition(0);
  TReader reader(stream);
  EXPECT_THROW(list.ReadData(reader), EReadError);
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.Get(0), u"good");
  expectConsistent();

  // This stream starts with a plain string. The list marker has to be checked before the old
  // entries are dropped, so "good" from the load above is still there.
  TMemoryStream notAList;
  TWriter(notAList).WriteString(u"x");
  notAList.setPosition(0);
  TReader notAListReader(notAList);
  EXPECT_THROW(list.ReadData(notAListReader), EReadError);
  EXPECT_EQ(list.GetCount(), 1) << "without the list marker nothing changes";
}

TEST_F(KeywordFormsTest, StringsPropertyInAFormStream) {
  listtest::TListsOwner source(nullptr);
  source.keywords.Assign(&list);
  TMemoryStream stream;
  TWriter(stream).WriteRootComponent(&source);
  listtest::TListsOwner copy(nullptr);
  // An entry that is present beforehand shows that reading the property replaces the content and
  // does not append to it.
  copy.keywords.Add(u"replaced");
  stream.setPosition(0);
  TReader(stream).ReadRootComponent(&copy);
  EXPECT_TRUE(copy.keywords.Equals(list));
  EXPECT_EQ(copy.keywords.getKeyInfo(1), list.getKeyInfo(1));

  listtest::TListsOwner empty(nullptr);
  TMemoryStream emptyStream;
  TWriter(emptyStream).WriteRootComponent(&empty);
  const auto bytes = listtest::bytesOf(emptyStream);
  EXPECT_EQ(std::search(bytes.begin(), bytes.end(), std::begin("Keywords"), std::end("Keywords") - 1), bytes.end())
      << "an empty list stores no property";
}

TEST_F(KeywordFormsTest, ListFileHeaderBytes) {
  TMemoryStream stream;
  TWriter writer(stream);
  writer.WriteString(u"Extended keywords");
  list.WriteData(writer);
  const auto bytes = listtest::bytesOf(stream);
  const listtest::Bytes header{0x14, 0x11, 0, 0, 0};
  // This has to stop the test on failure, because the lines below read up to byte 22 without a
  // check of their own.
  ASSERT_GT(bytes.size(), 23u);
  EXPECT_TRUE(std::equal(header.begin(), header.end(), bytes.begin()));
  // Five header bytes come first, then the 17 characters of the title at one byte each in
  // positions 5 to 21. The list itself therefore starts at byte 22.
  EXPECT_EQ(std::string(bytes.begin() + 5, bytes.begin() + 22), "Extended keywords");
  EXPECT_EQ(bytes[22], 0x01) << "the list begins";
}

}  // namespace
}  // namespace zorva
