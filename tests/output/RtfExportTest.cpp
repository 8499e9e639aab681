/*
 * Checks the RTF that TZorvaToRTF makes of the fixture's memo. Most tests load a text, add runs or
 * a selection, and compare the whole result with what document() assembles, so they state only the
 * extra colours, the text lines and sometimes the first style. The exporter keeps a pointer to the
 * memo and reads its current state at each call, which lets a test change options and export
 * again. Both the UTF-16 text and the eight-bit stream form are covered, then the clipboard and
 * progress reports.
 */
#include <gtest/gtest.h>

#include "ExportFixture.h"

namespace zorva {
namespace {

using test::lines;

const UnicodeString kHeader =
    u"{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\\deftab720{\\fonttbl{\\f0\\fnil Courier New;}{\\f1\\fnil Arial;}}";
// These four entries take the indexes 0 to 3, so the first colour a test adds has index 4.
const UnicodeString kColors = u"\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red255\\green255\\blue255;"
                              u"\\red255\\green255\\blue255;";
const UnicodeString kPlain = u"\\plain\\f0\\fs20\\cf0 ";
// The length is given because the text ends in a NUL, which a length search would stop at: "\par",
// a space, "}" and the NUL make seven.
const UnicodeView kEnd(u"\\par }\0", 7);

struct RtfExport : test::ExportFixture {
  TZorvaToRTF rtf{nullptr};
  RtfExport() { rtf.setZorvaMemo(&memo); }
  // The document with the given colour entries after the fixed four and the given text lines.
  static UnicodeString document(const UnicodeString& moreColors, std::initializer_list<UnicodeView> text,
                                const UnicodeString& firstStyle = kPlain) {
    UnicodeString doc = lines({kHeader, u"{\\colortbl", kColors + moreColors + u"}\\pard\\ql\\sl240\\slmult1" + firstStyle});
    for (const UnicodeView line : text) doc += lines({line});
    return doc + lines({kEnd});
  }
  std::string stream() {
    TMemoryStream out;
    rtf.SaveToStream(out, true, true);
    return test::bytesOf(out);
  }
};

TEST_F(RtfExport, WorkedExample) {
  // The literal is split because "\x02b" would be read as a single hex escape. The second code 2
  // ends the bold that the first began.
  load(u"a\x02" u"b\x02 {x}");
  EXPECT_EQ(rtf.getText(), document(u"", {u"a\\plain\\f0\\fs20\\b\\cf0 b\\plain\\f0\\fs20\\cf0  \\{x\\}"}));
}

TEST_F(RtfExport, EmptyTextStreamsFiveLinesWithoutAMark) {
  load(u"");
  EXPECT_EQ(rtf.getText(), u"");
  EXPECT_EQ(stream(), toUtf8(document(u"", {u""})));
}

TEST_F(RtfExport, ParagraphsPagesAndSelections) {
  // The offsets are a 0, CR 1, LF 2, form feed 3, b 4, CR 5, LF 6, form feed 7. A form feed that
  // starts a paragraph becomes \page, except in the last paragraph, where it stays a character.
  load(u"a\r\n\fb\r\n\fc\r\n\fd");
  EXPECT_EQ(rtf.getText(), document(u"", {u"a", u"\\page b", u"\\page c", u"\\par \fd"}));
  select(1, 1);  // from the end of the first paragraph
  EXPECT_EQ(rtf.getSelection(), document(u"", {u""}));
  select(3, 1);  // the form feed of the range's last paragraph is a character
  EXPECT_EQ(rtf.getSelection(), document(u"", {u"\f"}));
  select(3, 5);
  EXPECT_EQ(rtf.getSelection(), document(u"", {u"\\page b", u"\\par \f"}));
  select(4, 4);  // starting after the form feed: no page break
  EXPECT_EQ(rtf.getSelection(), document(u"", {u"b", u"\\par \f"}));
}

TEST_F(RtfExport, StylesOfStaticCodes) {
  // \fs counts half points, so the alternate font's size 12 appears as \fs24. The final pair of
  // code 2 cancels out and leaves no \b.
  load(u"\x01" u"i\x01\x15u\x15\x03h\x03\x04" u"f\x04\x02\x02x");
  memo.getAltFont().setSize(12);
  // Codes next to each other change the style once; a code and its cancelling twin, not at all.
  EXPECT_EQ(rtf.getText(), document(u"", {u"\\plain\\f0\\fs20\\i\\cf0 i\\plain\\f0\\fs20\\ul\\cf0 u"
                                          u"\\plain\\f0\\fs20\\cf1\\highlight3 h\\plain\\f1\\fs24\\cf0 f"
                                          u"\\plain\\f0\\fs20\\cf0 x"}));
}

TEST_F(RtfExport, DynamicRunColours) {
  load(u"abcdefg");
  run(1, 2, 0x01, clBlack);         // black is the font colour
  // The missing background takes index 4, written as black, and blue takes 5. The next run reuses
  // 5 and adds green as 6.
  run(2, 3, 0x02, clBlue);          // a new colour: its background (none) and it are added
  run(3, 4, 0x08, clBlue, clGreen);  // strike-out is not written
  run(4, 5, 0x00, clNone, clNone);  // no colour at all
  EXPECT_EQ(rtf.getText(),
            document(u"\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green128\\blue0;",
                     {u"a\\plain\\f0\\fs20\\b\\cf0 b\\plain\\f0\\fs20\\i\\cf5 c\\plain\\f0\\fs20\\cf5\\highlight6 d"
                      u"\\plain\\f0\\fs20\\cf0 efg"}));
  rtf.setDynFormat(false);
  EXPECT_EQ(rtf.getText(), document(u"", {u"abcdefg"}));
}

TEST_F(RtfExport, RunInForceAtASelectionStartHasItsColour) {
  load(u"abcd");
  run(0, 4, 0x00, clBlue);
  // The selection starts inside the run, so the colour must already be in the first style, before
  // any text.
  select(2, 1);
  EXPECT_EQ(rtf.getSelection(), document(u"\\red0\\green0\\blue0;\\red0\\green0\\blue255;", {u"c"},
                                         u"\\plain\\f0\\fs20\\cf5 "));
}

TEST_F(RtfExport, LineSpacing) {
  load(u"x");
  struct Case {
    float leading;
    UnicodeView words;
  };
  // A positive leading is in inches: 0.25 * 1440 = 360 twips. A negative one counts lines of 240:
  // 2 * 240 = 480, marked by \slmult1. Zero writes nothing.
  for (const Case c : {Case{0.25f, u"\\sl360"}, Case{-2.0f, u"\\sl480\\slmult1"}, Case{0.0f, u""}}) {
    rtf.setRTFLeading(c.leading);
    EXPECT_NE(rtf.getText().find(u"}\\pard\\ql" + UnicodeString(c.words) + u"\\plain"), UnicodeString::npos) << c.leading;
  }
  memo.setJustified(true);
  EXPECT_NE(rtf.getText().find(u"}\\pard\\qj\\plain"), UnicodeString::npos);
}

TEST_F(RtfExport, EightBitFormEscapesWhatIsNotSevenBit) {
  load(u"\u00e9\u2019\u20ac\u0100\u4e2d\uff01\U0001F600\\");
  const std::string bytes = stream();
  EXPECT_NE(bytes.find("\\'e9\\'92\\uc1\\u8364  \\uc1\\u256  \\uc1\\u20013  \\uc1\\u-255  \\uc1\\u-10179  \\uc1\\u-8704  "
                       "\\\\\r\n"),
            std::string::npos);
  EXPECT_NE(rtf.getText().find(u"\u00e9\u2019\u20ac\u0100\u4e2d\uff01\U0001F600\\\\\r\n"), UnicodeString::npos);
  EXPECT_EQ(bytes.substr(bytes.size() - 9), std::string("\\par }\0\r\n", 9));
}

TEST_F(RtfExport, ClipboardHoldsTheEightBitFormBesideThePlainText) {
  load(u"a\x02\u20ac\x02");
  memo.SelectAll();
  rtf.CopyToClipboard();
  const std::string bytes = rtf.FormatForClipboard();
  EXPECT_NE(bytes.find("\\uc1\\u8364  "), std::string::npos);
  EXPECT_EQ(Clipboard().GetFormatData("text/rtf"), bytes);
  EXPECT_EQ(Clipboard().GetFormatData("application/rtf"), bytes);
  EXPECT_EQ(Clipboard().GetAsText(), u"a\u20ac");
  load(u"other");
  rtf.CopyToClipboard();  // no selection: the clipboard keeps its content
  EXPECT_EQ(Clipboard().GetAsText(), u"a\u20ac");
}

TEST_F(RtfExport, ProgressAfterParagraphsAndAtTheEnd) {
  load(u"a\r\nb\r\nc");
  uint64_t now = 0;
  // Each reading moves the clock on by 200: one step stays below the interval of 300, two steps
  // pass it.
  SetTickSource([&] { return now += 200; });
  int reports = 0;
  rtf.OnProgress = [&](TObject* sender) {
    EXPECT_EQ(sender, &rtf);
    ++reports;
  };
  memo.setProgressInterval(300);
  rtf.getText();
  EXPECT_EQ(reports, 2);  // every other paragraph passes the interval, then the end
  // The lambda refers to the local variable now, so it must be taken out before the test returns.
  SetTickSource(nullptr);
}

}  // namespace
}  // namespace zorva
