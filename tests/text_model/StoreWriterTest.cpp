/*
 * Checks the bytes a paragraph store writes to a stream. A test loads text through the fixture,
 * saves it with a choice of encoding, code stripping, trimming and line break, and compares the
 * output exactly. Stripping and trimming affect only what is written, so one list can be saved
 * repeatedly with different options.
 */
#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "text_model/StoreFixture.h"

namespace zorva {
namespace {

using test::loadBytes;

std::string save(TParagraphsList& list, bool ascii, bool strip, bool trim, TzmsLineBreak lineBreak) {
  TMemoryStream out;
  list.SaveToStream(out, ascii, strip, trim, lineBreak);
  return test::streamBytes(out);
}

TEST(StoreWriter, ByteExactRoundTrips) {
  // Breaks in these texts are CRLF throughout, since saving writes one chosen kind and could not
  // reproduce a mixture.
  const std::string texts[] = {
      "", "a", "a\r\nb", "a\r\n", "\r\n\r\n", "x\r\n\r\ny z\t\r\n \r\nend",
      std::string(70000, 'q') + "\r\n" + std::string(3, 'r'),
  };
  for (const std::string& text : texts) {
    TParagraphsList list;
    loadBytes(list, text);
    EXPECT_EQ(save(list, true, false, false, zsbCRLF), text);

    UnicodeString wide(text.begin(), text.end());
    wide += u"\u263A\xD83D\xDE00";
    TParagraphsList utf16;
    test::loadUtf16(utf16, wide);
    const std::string bytes = save(utf16, false, false, false, zsbCRLF);
    EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * 2));
  }
}

TEST(StoreWriter, WritesTheChosenLineBreakBetweenParagraphsOnly) {
  TParagraphsList list;
  // The final break makes an empty third paragraph, so three paragraphs give two breaks and
  // nothing follows the last one.
  loadBytes(list, "a\nb\n");
  EXPECT_EQ(save(list, true, false, false, zsbCRLF), "a\r\nb\r\n");
  EXPECT_EQ(save(list, true, false, false, zsbLFCR), "a\n\rb\n\r");
  EXPECT_EQ(save(list, true, false, false, zsbCR), "a\rb\r");
  EXPECT_EQ(save(list, true, false, false, zsbLF), "a\nb\n");
  EXPECT_EQ(save(list, false, false, false, zsbLF), std::string("a\0\n\0b\0\n\0", 8));
}

TEST(StoreWriter, StripsCancellingCodePairsOnlyWithStaticFormat) {
  struct Case {
    std::string text, written;
  };
  // Within a run of codes not interrupted by text, a code occurring an even number of times
  // vanishes and an odd number leaves one: three \x02 become one, while "\x02x\x02" keeps both
  // because x lies between.
  const Case cases[] = {
      {"\x02\x01\x02", "\x01"},
      {"\x02x\x02", "\x02x\x02"},
      {"a\x02\x02\x02z", "a\x02z"},
      {"\x15\x01\x01\x15", ""},
      {"\x02\x03\x01\x03\x02", "\x01"},
      {"\x02\x01\x02\x01", ""},
  };
  for (const Case& c : cases) {
    TParagraphsList list;
    list.setStaticFormat(true);
    loadBytes(list, c.text);
    EXPECT_EQ(save(list, true, true, false, zsbCRLF), c.written) << c.text;
    EXPECT_EQ(test::parText(list, 0), UnicodeString(c.text.begin(), c.text.end())) << "the store is untouched";
    list.setStaticFormat(false);
    EXPECT_EQ(save(list, true, true, false, zsbCRLF), c.text) << "codes are ordinary text without StaticFormat";
  }
}

TEST(StoreWriter, DiscardsTrailingBlanksNeverLeadingOnes) {
  TParagraphsList list;
  loadBytes(list, " \ta \t\n b\t \n  ");
  // The last paragraph is all blanks and is written empty, but the break before it stays.
  EXPECT_EQ(save(list, true, false, true, zsbLF), " \ta\n b\n");
}

TEST(StoreWriter, AsciiKeepsTheLowByte) {
  TParagraphsList list;
  test::loadUtf16(list, u"\u263A\u00E9");
  EXPECT_EQ(save(list, true, false, false, zsbCRLF), "\x3A\xE9");
}

TEST(StoreWriter, ProgressReportsParagraphsAndEndsWithTheCount) {
  TParagraphsList list;
  loadBytes(list, "a\nb\nc");
  uint64_t now = 0;
  // Each reading moves the clock by 10, past the interval of 5, so every check reports.
  SetTickSource([&] { return now += 10; });
  std::vector<int32_t> reported;
  TMemoryStream out;
  list.SaveToStream(out, true, false, false, zsbLF, [&](TObject*) { reported.push_back(list.fSavePosition); }, 5);
  SetTickSource(nullptr);
  EXPECT_EQ(reported, (std::vector<int32_t>{0, 1, 2, 3}));
}

}  // namespace
}  // namespace zorva
