/*
 * Checks the path from a file on disk to the paragraph store and back. TTextFileSource picks the
 * encoding from a byte order mark or the caller's rules and acts as a stream of UTF-16 units,
 * which the store loads; TTextFileSink turns the store's text back into bytes in the format the
 * source reported. The round trips must reproduce the file exactly, so a change to decoding needs
 * the matching change in the sink. Other tests cover line break counting, size limits, NULs, input
 * from a pipe and the wording of errors.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "text_model/StoreFixture.h"
#include "text_model/TextFileSink.h"
#include "text_model/TextFileSource.h"
#include "support/TempFolder.h"

namespace zorva {
namespace {

using test::parTexts;
using Texts = std::vector<UnicodeString>;

struct TextFile : ::testing::Test {
  test::TTempFolder folder;
  // Initialised from folder, so it must stay declared after it.
  const std::string dir = folder.path;

  // The temporary stream is closed at the end of its statement, so the file is complete when the
  // path is returned. Writing to the same name again replaces the earlier contents.
  std::string write(const std::string& bytes, const std::string& name = "in.txt") {
    const std::string path = dir + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // The paragraphs the store gets from the file, and the source that read it.
  static Texts load(TParagraphsList& store, TTextFileSource& source) {
    TzmsLineBreak last = zsbCRLF;
    // The source delivers UTF-16 whatever the file's encoding, hence false for byte input. The 0
    // asks for no NUL replacement here; that is left to the source's own rules.
    store.LoadFromStream(source, false, 0, false, last);
    return parTexts(store);
  }

  // The file written back in the form it was read in.
  static std::string save(TParagraphsList& store, const TTextFormat& format, TzmsLineBreak lineBreak) {
    TMemoryStream out;
    TTextFileSink sink(out, format);
    store.SaveToStream(sink, false, false, false, lineBreak);
    // The output is read only after the flush, so that nothing still held in the sink is missed.
    sink.Flush();
    return test::streamBytes(out);
  }
};

// Unlike the store reader, which reports the last break, MostFrequent picks the commonest kind and
// on a tie the one seen first: CR CR LF gives CR here and CR LF there.
TEST(LineBreakCounts, PairsAsTheStoreReaderDoes) {
  struct Case {
    std::u16string text;
    std::array<int64_t, 4> counts;  // CR LF, LF CR, CR, LF
    TzmsLineBreak mostFrequent;
  };
  const Case cases[] = {
      {u"abc", {0, 0, 0, 0}, zsbCR},  // none: the fallback
      {u"a\r\nb\r\n", {2, 0, 0, 0}, zsbCRLF},
      {u"a\r\r\nb", {1, 0, 1, 0}, zsbCR},  // a tie goes to the first seen
      {u"a\n\rb\n", {0, 1, 0, 1}, zsbLFCR},
      {u"a\nb\r\nc\nd\r", {1, 0, 1, 2}, zsbLF},
      {u"\r\r\r", {0, 0, 3, 0}, zsbCR},
      {u"a\r\x01\nb", {0, 0, 1, 1}, zsbCR},  // anything between ends a pair
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.text));
    TLineBreakCounts counts;
    // In two parts, so a pair may straddle them.
    const size_t half = c.text.size() / 2;
    // For a, LF, CR, b, LF the cut falls after two units, between LF and CR, and the result must
    // still be one LF CR pair and one LF. No closing call follows, so a CR at the very end must
    // already be included in the counts.
    counts.Feed(c.text.data(), half);
    counts.Feed(c.text.data() + half, c.text.size() - half);
    // The kind serves as the index into counts, so the columns of the table must follow the
    // enumerator values.
    for (const TzmsLineBreak kind : {zsbCRLF, zsbLFCR, zsbCR, zsbLF})
      EXPECT_EQ(counts.Count(kind), c.counts[kind]) << LineBreakName(kind);
    EXPECT_EQ(counts.MostFrequent(zsbCR), c.mostFrequent);
  }
}

// A mark decides first unless an encoding is forced, in which case the mark is read as text. Bytes
// that aren't valid UTF-8 fall back to 8-bit even behind a UTF-8 mark, and the mark's three bytes
// then become ordinary characters. Under Windows-1252, 0x80 becomes the euro sign, while 0x81 has
// no character there and keeps its value so that it can be written back.
TEST_F(TextFile, TheMarkOrTheRulesChooseTheEncoding) {
  TTextReadRules edit;
  edit.detectUtf8 = true;
  edit.windows1252 = true;
  TTextReadRules forcedLE;
  forcedLE.forced = TTextEncoding::Utf16LE;
  struct Case {
    const char* name;
    std::string bytes;
    TTextReadRules rules;
    Texts paragraphs;
    TTextEncoding encoding;
    bool mark;
  };
  const Case cases[] = {
      {"8-bit", "caf\xE9\r\n\x80", {}, {u"caf\u00E9", u"\u0080"}, TTextEncoding::EightBit, false},
      {"UTF-16 LE mark", std::string("\xFF\xFEh\0\xE9\0", 6), {}, {u"h\u00E9"}, TTextEncoding::Utf16LE, true},
      {"UTF-16 BE mark", std::string("\xFE\xFF\0h\x20\xAC", 6), {}, {u"h\u20AC"}, TTextEncoding::Utf16BE, true},
      {"UTF-8 mark", "\xEF\xBB\xBFh\xC3\xA9", {}, {u"h\u00E9"}, TTextEncoding::Utf8, true},
      {"UTF-8 mark, not UTF-8", "\xEF\xBB\xBF\xE9", {}, {u"\u00EF\u00BB\u00BF\u00E9"}, TTextEncoding::EightBit, false},
      {"unmarked UTF-8 read as 8-bit", "\xC3\xA9", {}, {u"\u00C3\u00A9"}, TTextEncoding::EightBit, false},
      {"unmarked UTF-8 detected", "\xC3\xA9\xF0\x9F\x98\x80", edit, {u"\u00E9\U0001F600"}, TTextEncoding::Utf8, false},
      {"Windows-1252", "\x80\x93x\x94\x81", edit, {u"\u20AC\u201Cx\u201D\u0081"}, TTextEncoding::EightBit, false},
      {"cut-off sequence", "ab\xE2\x82", edit, {u"ab\u00E2\u201A"}, TTextEncoding::EightBit, false},
      {"encoded surrogate", "\xED\xA0\x80", edit, {u"\u00ED\u00A0\u20AC"}, TTextEncoding::EightBit, false},
      {"lone surrogate kept", std::string("\xFF\xFE\x00\xD8x\0", 6), {}, {u"\xD800x"}, TTextEncoding::Utf16LE, true},
      {"forced: the mark is text", std::string("\xFF\xFEh\0", 4), forcedLE, {u"\uFEFFh"}, TTextEncoding::Utf16LE,
       false},
      {"empty", "", edit, {u""}, TTextEncoding::Utf8, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTextFileSource source(write(c.bytes), c.rules);
    TParagraphsList store;
    EXPECT_EQ(load(store, source), c.paragraphs);
    EXPECT_EQ(source.Format().encoding, c.encoding);
    EXPECT_EQ(source.Format().byteOrderMark, c.mark);
    // CR LF is passed for every case because the first row is the one with a break, and it uses
    // that kind. A new row with another break would need its own kind here to match byte for byte.
    EXPECT_EQ(save(store, source.Format(), zsbCRLF), c.bytes) << "written back byte for byte";
  }
}

// The repeated row is 13 bytes long and 65536 leaves a remainder of 3, so each boundary falls 3
// bytes further along the row: after 3 bytes it cuts the three-byte sequence, after 6 the
// four-byte one, and after 12 it separates CR from LF.
TEST_F(TextFile, ChunkBoundariesSplitNoSequence) {
  // Multi-byte sequences and a CR LF pair across every 64 KiB boundary.
  std::string bytes;
  while (bytes.size() < 300000) bytes += "x\xE2\x82\xAC\xF0\x9F\x98\x80 \xC3\xA9\r\n";
  TTextReadRules rules;
  rules.detectUtf8 = true;
  TTextFileSource source(write(bytes), rules);
  TParagraphsList store;
  const Texts paragraphs = load(store, source);
  EXPECT_EQ(paragraphs.front(), u"x\u20AC\U0001F600 \u00E9");
  EXPECT_EQ(source.LineBreaks().Count(zsbCRLF), static_cast<int64_t>(paragraphs.size()) - 1);
  // A pair counted as two breaks at a boundary would show up here as extra kinds.
  EXPECT_EQ(source.LineBreaks().KindsSeen(), 1);
  EXPECT_EQ(save(store, source.Format(), zsbCRLF), bytes);
}

TEST_F(TextFile, NulBytesAreRefusedOrReplacedAsTheCallerChooses) {
  const std::string path = write(std::string("a\0b\0", 4));
  TTextReadRules utf16;
  utf16.forced = TTextEncoding::Utf16LE;
  // The second file needs its own name because both exist at once. Zero bytes are normal in
  // UTF-16, so what must be refused there is the second unit, which is zero as a whole. The source
  // is built outside the check, so the exception has to come from the load.
  for (const auto& [file, rules] : {std::pair{path, TTextReadRules{}},
                                    std::pair{write(std::string("a\0\0\0", 4), "wide.txt"), utf16}}) {
    TTextFileSource source(file, rules);
    TParagraphsList store;
    EXPECT_THROW(load(store, source), ETextHoldsNul);
  }
  TTextReadRules replace;
  replace.nulReplacement = u'\uFFFD';
  TTextFileSource source(path, replace);
  TParagraphsList store;
  EXPECT_EQ(load(store, source), Texts{u"a\uFFFDb\uFFFD"});
  EXPECT_EQ(source.NulCount(), 2);
}

TEST_F(TextFile, ErrorsNameTheFileAndTheReason) {
  // Only constructs the source, so these errors must be raised before any text is loaded.
  const auto message = [](const std::string& path, const TTextReadRules& rules) {
    try {
      TTextFileSource source(path, rules);
      return std::string("no error");
    } catch (const Exception& e) {
      return std::string(e.what());
    }
  };
  TTextReadRules tiny;
  tiny.unitLimit = 3;
  TTextReadRules edit;
  edit.detectUtf8 = true;
  edit.unitLimit = 3;
  TTextReadRules utf8;
  utf8.forced = TTextEncoding::Utf8;
  const std::string missing = dir + "/missing.txt";
  EXPECT_EQ(message(missing, {}), "cannot open '" + missing + "': No such file or directory");
  EXPECT_EQ(message(dir, {}), "cannot open '" + dir + "': Is a directory");
  // The literal is split because the a would otherwise be taken as a further hex digit of the
  // escape. The 3 in the message counts the bytes behind the mark.
  const std::string odd = write(std::string("\xFF\xFE" "a\0b", 5));
  EXPECT_EQ(message(odd, {}), "cannot read '" + odd + "': UTF-16 text with an odd number of bytes (3)");
  // Replaces the contents of in.txt, the file odd also names, so the check on odd has to come
  // first.
  const std::string four = write("abcd");
  EXPECT_EQ(message(four, tiny), "cannot read '" + four + "': Text too long");
  EXPECT_EQ(message(four, edit), "cannot read '" + four + "': Text too long");
  EXPECT_EQ(message(write("\xE9"), utf8), "cannot read '" + dir + "/in.txt': not valid UTF-8");

  // The store's own limit counts two positions per break.
  const std::string breaks = write("a\nb\nc", "breaks.txt");
  TTextFileSource source(breaks, {});
  struct SmallLimitStore : TParagraphsList {
    // Three letters and two breaks of two positions make 7, one over the limit, although the file
    // holds just 5 characters.
    SmallLimitStore() { fTextLimit = 6; }
  } store;
  try {
    // The store's error doesn't know the file; LoadInto has to turn it into an EReadError that
    // names it. The cast relies on LoadInto passing the source itself.
    source.LoadInto([&](TStream& text) { load(store, static_cast<TTextFileSource&>(text)); });
    ADD_FAILURE() << "no error";
  } catch (const EReadError& e) {
    EXPECT_EQ(std::string(e.what()), "cannot read '" + breaks + "': Text too long");
  }
}

TEST_F(TextFile, InputWithoutASizeIsReadToItsEnd) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const std::string text = "\xFE\xFF";
  std::string bytes = text + std::string("\0a\0\r\0\n\0b", 8);
  ASSERT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(fds[1]);
  // The write end must be closed by now, since a pipe reports its end only when no writer is left.
  // The read end is closed before the load, so the source can't rely on that descriptor later.
  TTextFileSource source("/dev/fd/" + std::to_string(fds[0]), {});
  ::close(fds[0]);
  TParagraphsList store;
  EXPECT_EQ(load(store, source), (Texts{u"a", u"b"}));
  EXPECT_EQ(source.Format().encoding, TTextEncoding::Utf16BE);

  TTextReadRules tiny;
  // A pipe has no size to compare with the limit in advance, so the constructor must notice the
  // third character while reading.
  tiny.unitLimit = 2;
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::write(fds[1], "abc", 3), 3);
  ::close(fds[1]);
  EXPECT_THROW(TTextFileSource("/dev/fd/" + std::to_string(fds[0]), tiny), EReadError);
  ::close(fds[0]);
}

TEST(TextFileSink, RefusesWhatTheEncodingCannotHold) {
  struct Case {
    TTextFormat format;
    std::u16string text;
  };
  // U+20AC is refused in plain 8-bit text, but Windows-1252 has a byte for it, so the second row
  // uses U+4E00. The others hold a high surrogate with nothing after it and a low one with nothing
  // before it.
  const Case cases[] = {
      {{TTextEncoding::EightBit, false, false}, u"a\u20AC"},
      {{TTextEncoding::EightBit, false, true}, u"a\u4E00"},
      {{TTextEncoding::Utf8, false, false}, u"a\xD800"},
      {{TTextEncoding::Utf8, false, false}, u"a\xDC00" u"b"},
  };
  for (const Case& c : cases) {
    TMemoryStream out;
    TTextFileSink sink(out, c.format);
    // Flush belongs inside the check: after the write alone, a high surrogate at the end could
    // still be completed by the next unit.
    EXPECT_THROW(
        {
          sink.WriteBuffer(c.text.data(), static_cast<int64_t>(c.text.size() * 2));
          sink.Flush();
        },
        EEncodingError);
  }
}

}  // namespace
}  // namespace zorva
