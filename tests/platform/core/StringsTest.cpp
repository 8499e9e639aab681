/*
 * Exercises string lists through their text, delimited, name-value, search, update, stream,
 * assignment, sorting and object-ownership behaviour. Many tests run a table of inputs and
 * expected lines, using small helpers that fill a list and read it back as a vector. Two helper
 * classes make side effects visible: one logs update transitions and change notifications in
 * order, the other counts live instances. The failure tests also check the state left behind after
 * an exception, not just the exception itself.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/StringList.h"
#include "platform/core/Strings.h"
#include "platform/core/SysUtils.h"

namespace zorva {
namespace {

using Lines = std::vector<UnicodeString>;

Lines linesOf(const TStrings& strings) {
  Lines lines;
  for (int i = 0; i < strings.GetCount(); ++i) lines.push_back(strings.Get(i));
  return lines;
}

void fill(TStrings& strings, const Lines& lines) {
  for (const auto& line : lines) strings.Add(line);
}

// Copies the whole stream from its first byte, whatever the current position is.
std::vector<uint8_t> contents(TMemoryStream& stream) {
  return {stream.Memory(), stream.Memory() + stream.getSize()};
}

// Records the transitions of the update state and every change notification.
class RecordingList : public TStringList {
 public:
  RecordingList() {
    OnChanging = [this](TObject* sender) { record(sender, "changing"); };
    OnChange = [this](TObject* sender) { record(sender, "change"); };
  }
  std::vector<std::string> events;

 protected:
  void SetUpdateState(bool updating) override {
    // Logged before the base call, so the transition comes ahead of any notification that call
    // raises.
    events.push_back(updating ? "update on" : "update off");
    TStringList::SetUpdateState(updating);
  }

 private:
  void record(TObject* sender, const char* what) {
    EXPECT_EQ(sender, this);
    events.push_back(what);
  }
};

// Counts live instances so that tests see which objects a list deleted.
class Tracked : public TObject {
 public:
  // The counter is held by reference and must outlive the object, because the destructor writes to
  // it.
  explicit Tracked(int& alive) : alive_(alive) { ++alive_; }
  ~Tracked() override { --alive_; }

 private:
  int& alive_;
};

TEST(StringsText, SplitsAtEachKindOfBreak) {
  struct Case {
    UnicodeView text;
    Lines lines;
  };
  // A CR LF pair is one break, but LF CR is two, which yields an empty line between them. A break
  // at the end closes the last line and starts no new one, so "a\n\n" gives "a" and one empty
  // line. The text with an embedded null needs its explicit length of 3, or it would end after the
  // "a".
  const Case cases[] = {
      {u"", {}},
      {u"a", {u"a"}},
      {u"a\r\nb", {u"a", u"b"}},
      {u"a\rb", {u"a", u"b"}},
      {u"a\nb", {u"a", u"b"}},
      {u"a\n\rb", {u"a", u"", u"b"}},
      {u"a\r\n", {u"a"}},
      {u"a\n\n", {u"a", u""}},
      {u"\r\n", {u""}},
      {u"\r\r\n", {u"", u""}},
      {u"a\r\n\r\nb\r", {u"a", u"", u"b"}},
      {UnicodeView(u"a\0b", 3), {UnicodeString(u"a\0b", 3)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(toUtf8(c.text));
    TStringList list;
    // Shows that setting the text replaces earlier lines.
    list.Add(u"old");
    list.SetTextStr(c.text);
    EXPECT_EQ(linesOf(list), c.lines);
  }
}

TEST(StringsText, JoinsWithTheLineBreakAfterEachLine) {
  TStringList list;
  EXPECT_EQ(list.GetTextStr(), u"");
  fill(list, {u"a", u"", u"b"});
  EXPECT_EQ(list.GetTextStr(), u"a\n\nb\n");
  list.setLineBreak(u"\r\n");
  EXPECT_EQ(list.GetTextStr(), u"a\r\n\r\nb\r\n");
  TStringList copy;
  // The round trip works because the last line gets a break too: a trailing empty line would
  // otherwise be lost.
  copy.SetTextStr(list.GetTextStr());
  EXPECT_TRUE(copy.Equals(list));
}

TEST(StringsDelimited, JoinQuotesWhatNeedsIt) {
  struct Case {
    Lines lines;
    UnicodeView comma;
  };
  // A single empty line is written as a pair of quotes, since an empty result already means a list
  // without lines. With two or more lines the comma marks the empty one, so it needs no quotes. A
  // quote inside a line is doubled.
  const Case cases[] = {
      {{}, u""},
      {{u""}, u"\"\""},
      {{u"a", u"b"}, u"a,b"},
      {{u"a b", u"c"}, u"\"a b\",c"},
      {{u"x\"y"}, u"\"x\"\"y\""},
      {{u"1,2", u""}, u"\"1,2\","},
      {{u"", u"a"}, u",a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(toUtf8(c.comma));
    TStringList list;
    fill(list, c.lines);
    EXPECT_EQ(list.getCommaText(), c.comma);
    TStringList back;
    // The same table is read in reverse, so each row must hold in both directions.
    back.setCommaText(c.comma);
    EXPECT_EQ(linesOf(back), c.lines);
  }
}

TEST(StringsDelimited, SplitSkipsBlanksOutsideQuotes) {
  struct Case {
    UnicodeView text;
    Lines lines;
  };
  // Outside quotes a blank separates items just as a comma does, and blanks around a comma add
  // nothing. A comma at the end still announces one more, empty item, while blanks alone give
  // none. An unclosed quote runs to the end of the text, and characters right after a closing
  // quote begin a new item.
  const Case cases[] = {
      {u"a, b ,c", {u"a", u"b", u"c"}},
      {u"a b", {u"a", u"b"}},
      {u"  ", {}},
      {u"a, ", {u"a", u""}},
      {u"\"a, b\" , \"c", {u"a, b", u"c"}},
      {u"\"a\"b", {u"a", u"b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(toUtf8(c.text));
    TStringList list;
    list.setCommaText(c.text);
    EXPECT_EQ(linesOf(list), c.lines);
  }
}

TEST(StringsDelimited, UsesDelimiterAndQuoteChar) {
  TStringList list;
  list.setDelimiter(u';');
  list.setQuoteChar(u'\'');
  list.setDelimitedText(u"a;'b;c';'it''s'");
  EXPECT_EQ(linesOf(list), (Lines{u"a", u"b;c", u"it's"}));
  EXPECT_EQ(list.getDelimitedText(), u"a;'b;c';'it''s'");
  // The comma form ignores the configured delimiter and quote character: neither ";" nor "'" is
  // special there, so nothing is quoted.
  EXPECT_EQ(list.getCommaText(), u"a,b;c,it's");
}

TEST(StringsNameValue, ReadsAndWritesNamedLines) {
  TStringList list;
  fill(list, {u"a=1", u"B=2=3", u"plain", u"=x"});
  // The first separator splits the line, so "B=2=3" has the name "B" and the value "2=3".
  EXPECT_EQ(list.Names(1), u"B");
  EXPECT_EQ(list.ValueFromIndex(1), u"2=3");
  EXPECT_EQ(list.Names(2), u"");
  EXPECT_EQ(list.ValueFromIndex(2), u"");
  EXPECT_EQ(list.ValueFromIndex(3), u"x");
  // Names are matched without regard to case.
  EXPECT_EQ(list.getValue(u"b"), u"2=3");
  // A line without a separator has no name and cannot be found by one.
  EXPECT_EQ(list.IndexOfName(u"plain"), -1);
  EXPECT_EQ(list.getValue(u"missing"), u"");

  list.setValue(u"a", u"one");
  list.setValue(u"new", u"v");
  // Setting an empty value deletes the line, whereas the two calls above replace a line in place
  // and append a new one.
  list.setValue(u"B", u"");
  EXPECT_EQ(linesOf(list), (Lines{u"a=one", u"plain", u"=x", u"new=v"}));

  // The lines already stored keep their "=", and only the way they are parsed changes. No line has
  // the name "k" yet, so the next call appends at index 4.
  list.setNameValueSeparator(u':');
  list.setValue(u"k", u"v");
  EXPECT_EQ(list.Get(4), u"k:v");
  EXPECT_EQ(list.getValue(u"K"), u"v");
}

TEST(StringsSearch, CaseOfComparisonsFollowsCaseSensitive) {
  TStringList list;
  fill(list, {u"Alpha", u"beta", u"alpha"});
  // Comparison ignores case by default, so the first of the two matching lines wins.
  EXPECT_EQ(list.IndexOf(u"ALPHA"), 0);
  list.setCaseSensitive(true);
  EXPECT_EQ(list.IndexOf(u"ALPHA"), -1);
  EXPECT_EQ(list.IndexOf(u"alpha"), 2);
  EXPECT_EQ(list.IndexOf(u"gamma"), -1);
}

TEST(StringsUpdate, SetUpdateStateOnlyOnOuterTransitions) {
  RecordingList list;
  list.BeginUpdate();
  // The nested call must not log a second "update on".
  list.BeginUpdate();
  list.Add(u"a");
  list.Delete(0);
  list.EndUpdate();
  EXPECT_EQ(list.getUpdateCount(), 1);
  list.EndUpdate();
  EXPECT_EQ(list.getUpdateCount(), 0);
  list.EndUpdate();  // unbalanced: ignored
  EXPECT_EQ(list.getUpdateCount(), 0);
  // The Add and Delete inside the update leave no events of their own; one pair of notifications
  // covers the whole block.
  EXPECT_EQ(list.events, (std::vector<std::string>{"update on", "changing", "update off", "change"}));

  list.events.clear();
  list.Add(u"b");
  EXPECT_EQ(list.events, (std::vector<std::string>{"changing", "change"}));
}

TEST(StringsUpdate, RecoversWhenAnOperationFailsInsideAnUpdate) {
  RecordingList list;
  list.setSorted(true);
  list.setDuplicates(TDuplicates::dupError);
  // The third line repeats "a", so the failure comes after two lines have been stored, while the
  // update is still open.
  EXPECT_THROW(list.SetTextStr(u"a\nb\na"), EStringListError);
  EXPECT_EQ(list.getUpdateCount(), 0);
  // The update must be closed on the way out of the exception, otherwise later changes would stay
  // silent.
  EXPECT_EQ(list.events.back(), "change");
  // Lines added before the failure are kept; nothing is rolled back.
  EXPECT_EQ(linesOf(list), (Lines{u"a", u"b"}));

  list.events.clear();
  list.Add(u"c");
  EXPECT_EQ(list.events, (std::vector<std::string>{"changing", "change"}));
}

TEST(StringsUpdate, RecoversWhenTheChangeHandlerThrows) {
  TStringList list;
  bool failing = true;
  // The flag is captured by reference, so the test can later make the handler succeed without
  // replacing it.
  list.OnChange = [&](TObject*) {
    if (failing) throw std::runtime_error("handler");
  };
  list.BeginUpdate();
  list.Add(u"a");
  EXPECT_THROW(list.EndUpdate(), std::runtime_error);
  // The count has to reach zero although the handler threw from within EndUpdate.
  EXPECT_EQ(list.getUpdateCount(), 0);

  TStringList source;
  fill(source, {u"x", u"y"});
  EXPECT_THROW(list.Assign(&source), std::runtime_error);
  EXPECT_EQ(list.getUpdateCount(), 0);
  // The handler fires after the copy is complete, so its exception does not cost any lines.
  EXPECT_EQ(linesOf(list), (Lines{u"x", u"y"}));
  failing = false;
  list.Add(u"z");
  EXPECT_EQ(list.GetCount(), 3);
}

TEST(StringsStream, SaveAndLoadWithEachEncoding) {
  // Covers characters of two, three and four UTF-8 bytes, the last being a surrogate pair in
  // UTF-16, and an empty last line.
  const Lines lines = {u"caf\u00E9", u"\u20AC \U0001F600", u""};
  for (TEncoding* encoding :
       {TEncoding::UTF8(), TEncoding::Unicode(), TEncoding::BigEndianUnicode(), TEncoding::Default()}) {
    SCOPED_TRACE(toUtf8(encoding->EncodingName()));
    TStringList source;
    fill(source, lines);
    TMemoryStream stream;
    source.SaveToStream(stream, encoding);
    const std::vector<uint8_t> preamble = encoding->GetPreamble();
    const std::vector<uint8_t> written = contents(stream);
    // This check must stop the test on failure, because the comparison below reads preamble.size()
    // bytes from the written data.
    ASSERT_GE(written.size(), preamble.size());
    EXPECT_TRUE(std::equal(preamble.begin(), preamble.end(), written.begin()));

    TStringList loaded;
    stream.setPosition(0);
    // No encoding is passed, so the list has to work it out from the mark or fall back to its
    // default.
    loaded.LoadFromStream(stream);
    EXPECT_EQ(linesOf(loaded), lines);
    // Compares pointers, which relies on the encoding accessors returning the same instance on
    // each call.
    EXPECT_EQ(loaded.Encoding(), encoding);
  }
}

TEST(StringsStream, WithoutMarkTheDefaultOrTheGivenEncodingApplies) {
  TStringList source;
  fill(source, {u"\u00E9t\u00E9"});
  source.setWriteBOM(false);
  TMemoryStream stream;
  source.SaveToStream(stream, TEncoding::Unicode());
  // Two bytes per character, low byte first, with no mark ahead of them because WriteBOM is off.
  EXPECT_EQ(contents(stream), (std::vector<uint8_t>{0xE9, 0, 't', 0, 0xE9, 0, '\n', 0}));

  TStringList loaded;
  stream.setPosition(0);
  loaded.LoadFromStream(stream, TEncoding::Unicode());
  EXPECT_EQ(loaded.Get(0), u"\u00E9t\u00E9");
  EXPECT_EQ(loaded.Encoding(), TEncoding::Unicode());

  TStringList latin;
  latin.setDefaultEncoding(TEncoding::GetEncoding(28591));
  stream.setPosition(0);
  latin.LoadFromStream(stream);
  EXPECT_EQ(latin.Encoding(), TEncoding::GetEncoding(28591));
  // This encoding turns each byte into one character, so the zero bytes stay in the line. Its six
  // characters are the bytes before the line feed, and the explicit length keeps the nulls in the
  // expected string.
  EXPECT_EQ(latin.Get(0), UnicodeString(u"\u00E9\0t\0\u00E9\0", 6));

  // A given encoding skips its own mark only.
  TMemoryStream marked;
  // The first three bytes are the UTF-8 mark.
  const uint8_t bytes[] = {0xEF, 0xBB, 0xBF, 'o', 'k'};
  marked.WriteBuffer(bytes, sizeof bytes);
  marked.setPosition(0);
  loaded.LoadFromStream(marked, TEncoding::UTF8());
  EXPECT_EQ(loaded.Get(0), u"ok");
  marked.setPosition(0);
  loaded.LoadFromStream(marked, TEncoding::GetEncoding(28591));
  // The mark belongs to another encoding than the one given, so it is decoded as three ordinary
  // characters.
  EXPECT_EQ(loaded.Get(0), u"\u00EF\u00BB\u00BFok");
}

TEST(StringsStream, LoadReadsFromThePositionAndSaveDefaultsToUtf8WithoutMark) {
  TStringList list;
  fill(list, {u"\u00E9"});
  TMemoryStream stream;
  // Saving writes at the current position, so these four bytes must survive in front of the text.
  stream.WriteBuffer("skip", 4);
  list.SaveToStream(stream);
  EXPECT_EQ(contents(stream), (std::vector<uint8_t>{'s', 'k', 'i', 'p', 0xC3, 0xA9, '\n'}));
  // Loading starts here and must not rewind, or "skip" would become part of the first line.
  stream.setPosition(4);
  TStringList loaded;
  loaded.LoadFromStream(stream);
  EXPECT_EQ(linesOf(loaded), (Lines{u"\u00E9"}));
  EXPECT_EQ(loaded.Encoding(), TEncoding::Default());
}

TEST(StringsStream, FilesRoundTrip) {
  const std::string path = ::testing::TempDir() + "zorva_strings_test.txt";
  TStringList list;
  fill(list, {u"one", u"\u4E8C"});
  list.SaveToFile(fromUtf8(path), TEncoding::UTF8());
  TStringList loaded;
  // The mark written by SaveToFile is what identifies the encoding here.
  loaded.LoadFromFile(fromUtf8(path));
  std::remove(path.c_str());
  EXPECT_TRUE(loaded.Equals(list));
  EXPECT_EQ(loaded.Encoding(), TEncoding::UTF8());
}

TEST(StringsAssign, CopiesLinesObjectsAndSettings) {
  TObject marker;
  TStringList source;
  source.AddObject(u"a", &marker);
  source.Add(u"b");
  source.setLineBreak(u"\r\n");
  source.setDelimiter(u';');
  source.setQuoteChar(u'\'');
  source.setNameValueSeparator(u':');

  RecordingList dest;
  dest.Add(u"old");
  dest.events.clear();
  dest.Assign(&source);
  EXPECT_EQ(linesOf(dest), (Lines{u"a", u"b"}));
  // Only the pointer is copied, so both lists now refer to the same object.
  EXPECT_EQ(dest.GetObject(0), &marker);
  EXPECT_EQ(dest.GetObject(1), nullptr);
  EXPECT_EQ(dest.getLineBreak(), u"\r\n");
  EXPECT_EQ(dest.getDelimiter(), u';');
  EXPECT_EQ(dest.getQuoteChar(), u'\'');
  EXPECT_EQ(dest.getNameValueSeparator(), u':');
  // Clearing and copying run inside one update, so listeners see a single change.
  EXPECT_EQ(dest.events, (std::vector<std::string>{"update on", "changing", "update off", "change"}));

  // Assigning a list to itself must not clear the lines before they are read.
  dest.Assign(&dest);
  EXPECT_EQ(linesOf(dest), (Lines{u"a", u"b"}));
}

TEST(StringsAssign, OtherSourcesRaise) {
  TStringList list;
  TPersistent other;
  try {
    list.Assign(&other);
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    // The message names the classes of both source and target.
    EXPECT_STREQ(e.what(), "Cannot assign a TPersistent to a TStringList");
  }
}

TEST(StringList, IndexErrorsNameTheIndex) {
  TStringList list;
  fill(list, {u"a", u"b"});
  const auto expectIndexError = [](auto&& action, const char* message) {
    try {
      action();
      ADD_FAILURE() << "no exception for " << message;
    } catch (const EStringListError& e) {
      EXPECT_STREQ(e.what(), message);
    }
  };
  expectIndexError([&] { list.Get(2); }, "List index out of bounds (2)");
  expectIndexError([&] { list.Get(-1); }, "List index out of bounds (-1)");
  expectIndexError([&] { list.Delete(2); }, "List index out of bounds (2)");
  expectIndexError([&] { list.Insert(3, u"x"); }, "List index out of bounds (3)");
  expectIndexError([&] { list.PutObject(5, nullptr); }, "List index out of bounds (5)");
  expectIndexError([&] { list.Move(0, 2); }, "List index out of bounds (2)");
  // Two items are stored, so a capacity of 1 would not hold them.
  expectIndexError([&] { list.setCapacity(1); }, "List capacity out of bounds (1)");
  // An index equal to the count is valid and appends.
  list.Insert(2, u"c");
  EXPECT_EQ(linesOf(list), (Lines{u"a", u"b", u"c"}));
}

TEST(StringList, SortedListAppliesTheDuplicatesPolicy) {
  struct Case {
    TDuplicates duplicates;
    Lines lines;
    int indexOfSecondB;
  };
  // "B" equals "b" when case is ignored. With dupIgnore, Add returns the index of the existing
  // line and stores nothing. With dupAccept, the new line goes in front of its equal, so both
  // cases report index 1.
  const Case cases[] = {
      {TDuplicates::dupIgnore, {u"a", u"b", u"c"}, 1},
      {TDuplicates::dupAccept, {u"a", u"B", u"b", u"c"}, 1},
  };
  for (const auto& c : cases) {
    TStringList list;
    list.setSorted(true);
    list.setDuplicates(c.duplicates);
    fill(list, {u"c", u"b", u"a"});
    EXPECT_EQ(list.Add(u"B"), c.indexOfSecondB);
    EXPECT_EQ(linesOf(list), c.lines);
  }

  TStringList strict;
  strict.setSorted(true);
  strict.setDuplicates(TDuplicates::dupError);
  fill(strict, {u"b", u"a"});
  try {
    // Counts as a duplicate of "a", again because case is ignored.
    strict.Add(u"A");
    FAIL() << "no exception";
  } catch (const EStringListError& e) {
    EXPECT_STREQ(e.what(), "String list does not allow duplicates");
  }
  EXPECT_EQ(linesOf(strict), (Lines{u"a", u"b"}));
}

TEST(StringList, SortedListRefusesPositionalChanges) {
  TStringList list;
  fill(list, {u"b", u"a", u"c"});
  // Turning sorting on reorders the lines that are already present.
  list.setSorted(true);
  EXPECT_EQ(linesOf(list), (Lines{u"a", u"b", u"c"}));
  // These calls would let the caller choose a position or overwrite a line, which could break the
  // order that Find depends on.
  for (auto action : std::vector<std::function<void()>>{
           [&] { list.Insert(0, u"z"); }, [&] { list.Put(0, u"z"); }, [&] { list.Exchange(0, 2); },
           [&] { list.Move(0, 2); }}) {
    try {
      action();
      ADD_FAILURE() << "no exception";
    } catch (const EStringListError& e) {
      EXPECT_STREQ(e.what(), "Operation not allowed on sorted list");
    }
  }
  EXPECT_EQ(linesOf(list), (Lines{u"a", u"b", u"c"}));

  int index = -1;
  EXPECT_TRUE(list.Find(u"B", index));
  EXPECT_EQ(index, 1);
  // On a miss the index is where the text would be inserted: "bb" belongs between "b" at 1 and "c"
  // at 2.
  EXPECT_FALSE(list.Find(u"bb", index));
  EXPECT_EQ(index, 2);
  EXPECT_EQ(list.IndexOf(u"C"), 2);
  EXPECT_EQ(list.IndexOf(u"d"), -1);
}

TEST(StringList, CaseSensitivityChangesTheSortOrder) {
  TStringList list;
  fill(list, {u"b", u"B", u"a", u"A"});
  // Set before sorting because "a" and "A" count as equal while case is ignored.
  list.setDuplicates(TDuplicates::dupAccept);
  list.setSorted(true);
  EXPECT_EQ(linesOf(list), (Lines{u"a", u"A", u"b", u"B"}));  // equal items keep their order
  // Changing the setting sorts the list again, now with capitals ahead of small letters.
  list.setCaseSensitive(true);
  EXPECT_EQ(linesOf(list), (Lines{u"A", u"B", u"a", u"b"}));
  // Falls after "A" and before "B".
  EXPECT_EQ(list.Add(u"Ab"), 1);
}

TEST(StringList, CustomSortKeepsObjectsWithTheirStrings) {
  TObject one, two, three;
  TStringList list;
  list.AddObject(u"1", &one);
  list.AddObject(u"2", &two);
  list.AddObject(u"3", &three);
  // The callback receives indexes rather than strings; comparing b with a reverses the order.
  list.CustomSort([](TStringList& l, int a, int b) { return CompareStr(l.Get(b), l.Get(a)); });
  EXPECT_EQ(linesOf(list), (Lines{u"3", u"2", u"1"}));
  EXPECT_EQ(list.GetObject(0), &three);
  EXPECT_EQ(list.GetObject(2), &one);
}

TEST(StringList, InconsistentCustomOrderKeepsEveryItem) {
  TStringList list;
  for (int i = 0; i < 64; ++i) list.Add(fromAscii(std::to_string(i)));
  // Claims that any item comes before any other, which no order can satisfy. The sort must still
  // finish and stay within its bounds.
  list.CustomSort([](TStringList&, int, int) { return -1; });
  list.CustomSort([](TStringList&, int a, int b) { return (a * 7 + b) % 3 - 1; });
  ASSERT_EQ(list.GetCount(), 64);
  // With the count still 64, finding all 64 distinct strings proves that none was lost or doubled.
  for (int i = 0; i < 64; ++i) EXPECT_NE(list.IndexOf(fromAscii(std::to_string(i))), -1);
}

TEST(StringList, MoveAndExchangeCarryObjects) {
  TObject a, b, c;
  TStringList list;
  list.AddObject(u"a", &a);
  list.AddObject(u"b", &b);
  list.AddObject(u"c", &c);
  list.Move(0, 2);
  EXPECT_EQ(linesOf(list), (Lines{u"b", u"c", u"a"}));
  list.Move(2, 0);
  EXPECT_EQ(linesOf(list), (Lines{u"a", u"b", u"c"}));
  list.Exchange(0, 2);
  EXPECT_EQ(linesOf(list), (Lines{u"c", u"b", u"a"}));
  EXPECT_EQ(list.GetObject(0), &c);
  EXPECT_EQ(list.IndexOfObject(&a), 2);

  // The source grows while it is being read, so only the three items present at the start may be
  // copied.
  list.AddStrings(list);
  EXPECT_EQ(linesOf(list), (Lines{u"c", u"b", u"a", u"c", u"b", u"a"}));
  EXPECT_EQ(list.GetObject(5), &a);
}

TEST(StringList, OwnedObjectsAreDeletedWithTheirItems) {
  int alive = 0;
  {
    // Passing true makes the list own its objects and delete them along with their items.
    TStringList list(true);
    list.AddObject(u"a", new Tracked(alive));
    list.AddObject(u"b", new Tracked(alive));
    list.AddObject(u"c", new Tracked(alive));
    list.AddObject(u"d", new Tracked(alive));
    list.Delete(0);
    EXPECT_EQ(alive, 3);
    // The objects start as b, c, d. Move gives c, d, b and Exchange gives d, c, b; Put then
    // changes only the string beside d. No object is deleted, so three remain.
    list.Move(0, 2);
    list.Exchange(0, 1);
    list.Put(0, u"x");
    EXPECT_EQ(alive, 3);
    // Detaching an object first keeps it alive through Delete.
    TObject* kept = list.GetObject(0);
    // Replacing the object does not delete the old one, so from here on the test must delete it.
    list.PutObject(0, nullptr);
    list.Delete(0);
    EXPECT_EQ(alive, 3);
    delete kept;
    EXPECT_EQ(alive, 2);
    list.AddObject(u"e", new Tracked(alive));
    list.Clear();
    EXPECT_EQ(alive, 0);
    // Left in the list on purpose, so that the destructor at the end of the block has to delete
    // it.
    list.AddObject(u"f", new Tracked(alive));
  }
  EXPECT_EQ(alive, 0);

  // Lives on the stack, so a list that deleted it would be an error; the list below does not own
  // its objects.
  Tracked shared(alive);
  {
    TStringList list;
    list.AddObject(u"a", &shared);
    list.Clear();
    list.AddObject(u"a", &shared);
  }
  EXPECT_EQ(alive, 1);
}

}  // namespace
}  // namespace zorva
