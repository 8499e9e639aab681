/*
 * Checks the HTML made from a memo's text, character for character. A test loads text in which
 * control characters switch styles on and off, may add runs or change properties, then reads the
 * result as a string, list, stream, file or clipboard data. Most layout tests go through body,
 * which strips the document down to the lines inside the DIV element. Positions count the style
 * codes and both characters of a CR LF, so ranges have to be worked out on the raw text.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "ExportFixture.h"
#include "platform/core/Exceptions.h"
#include "platform/core/StringList.h"

namespace zorva {
namespace {

using test::lines;

// The memo belongs to the base fixture, so it is built before the converter and destroyed after
// it.
struct HtmlExport : test::ExportFixture {
  TZorvaToHTML html{nullptr};
  HtmlExport() { html.setZorvaMemo(&memo); }
  // Only the DIV element around the text.
  void bare() {
    html.setDocType(u"");
    html.setHeadTag(false);
    html.setTitle(u"");
    html.setBodyTag(false);
    html.setBaseFont(false);
  }
  // The lines inside the DIV element of the selection's document.
  UnicodeString body(int32_t start, int32_t length) {
    // The switches stay off and the range stays selected after the call, so a later getText or
    // getSelection in the same test sees both.
    bare();
    select(start, length);
    // The range must not be empty, since getSelection then returns an empty string with no wrapper
    // to cut off. A range over the whole text yields the whole document, which is the same bare
    // DIV by now.
    const UnicodeString s = html.getSelection();
    const UnicodeString head = u"<DIV ALIGN=LEFT>\r\n";
    const UnicodeString tail = u"</DIV>\r\n";
    EXPECT_EQ(s.substr(0, head.size()), head);
    EXPECT_EQ(s.substr(s.size() - tail.size()), tail);
    return s.substr(head.size(), s.size() - head.size() - tail.size());
  }
};

TEST_F(HtmlExport, WholeDocumentOfTheWorkedExample) {
  // The literal is split because a hex escape takes in the hex digits that follow: "\x02b" would
  // be the single character 0x2B.
  load(u"a\x02" u"b\x02 & c");
  EXPECT_EQ(html.getText(),
            lines({u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">", u"<HTML>", u"<HEAD>",
                   u"<TITLE>ZorvaToHtml view</TITLE>", u"</HEAD>", u"<BODY BGCOLOR=#FFFFFF TEXT=#000000>",
                   u"<BASEFONT   FACE=\"Courier New\" STYLE=\"color: #000000; font-size: 10pt\">",
                   u"<DIV ALIGN=LEFT>", u"a<B>b</B> &amp; c<BR>", u"", u"</DIV>", u"</BODY>", u"</HTML>"}));
}

TEST_F(HtmlExport, SelectionHasNoPrologueButWholeSelectionIsTheDocument) {
  load(u"one\r\ntwo");
  select(1, 2);
  EXPECT_EQ(html.getSelection(),
            lines({u"<BODY BGCOLOR=#FFFFFF TEXT=#000000>",
                   u"<BASEFONT   FACE=\"Courier New\" STYLE=\"color: #000000; font-size: 10pt\">",
                   u"<DIV ALIGN=LEFT>", u"ne<BR>", u"", u"</DIV>"}));
  const UnicodeString forward = html.getSelection();
  // From position 3, a length of -2 covers positions 1 and 2, the same "ne" as before.
  select(3, -2);  // the same characters, the caret at their start
  EXPECT_EQ(html.getSelection(), forward);
  memo.SelectAll();
  EXPECT_EQ(html.getSelection(), html.getText());
  select(0, 0);
  EXPECT_EQ(html.getSelection(), u"");
}

TEST_F(HtmlExport, BlanksTabsAndSpecialCharacters) {
  memo.setTabStops(4);
  load(u"x  y\tz \"q\" <&b>   \r\n\r\nend ");
  // A blank followed by another blank becomes &nbsp; and the last of a group stays plain, so three
  // blanks give two entities and a blank. Quotes stay as they are in text, unlike in a link's
  // address.
  EXPECT_EQ(body(0, memo.getCharCount()),
            lines({u"x&nbsp; y&nbsp;&nbsp;&nbsp;&nbsp;z \"q\" &lt;&amp;b&gt;&nbsp;&nbsp; <BR>", u"<BR>", u"end <BR>",
                   u""}));
  memo.setTabStops(0);
  EXPECT_EQ(body(0, 3), lines({u"x&nbsp; <BR>", u""}));  // the blank after the range counts
  EXPECT_EQ(body(4, 1), lines({u"<BR>", u""}));          // a tab without tab stops
}

TEST_F(HtmlExport, SelectionEndingAtAParagraphStartAddsABreakLine) {
  load(u"ab\r\ncd");
  // The four characters are a, b, CR and LF. The range ends at position 4, before c, so the second
  // paragraph adds only its break.
  EXPECT_EQ(body(0, 4), lines({u"ab<BR>", u"<BR>", u""}));
}

TEST_F(HtmlExport, FontWrapperOnlyWithoutBaseFont) {
  load(u"x");
  bare();
  html.setBaseFont(true);
  html.setForceFont(true);
  memo.SelectAll();
  // The search text begins with "<", so the BASEFONT element does not match it. ForceFont has no
  // effect while BaseFont is on.
  EXPECT_EQ(html.getSelection().find(u"<FONT "), UnicodeString::npos);
  html.setBaseFont(false);
  EXPECT_EQ(html.getSelection(),
            lines({u"<DIV ALIGN=LEFT>", u"<FONT  FACE=\"Courier New\" STYLE=\"color: #000000; font-size: 10pt\">",
                   u"x<BR>", u"</FONT>", u"", u"</DIV>"}));
}

TEST_F(HtmlExport, PrologueFollowsItsProperties) {
  load(u"x");
  html.setDocType(u"");
  html.setTitle(u"");
  html.setHeadTag(false);
  html.setBaseFont(false);
  memo.setAlignment(taCenter);
  memo.getFont().setColor(clNavy);
  // Turning off HeadTag removes the HTML element too, at both ends. The BODY element stays until
  // BodyTag is turned off below.
  EXPECT_EQ(html.getText(), lines({u"<BODY BGCOLOR=#FFFFFF TEXT=#000080>", u"<DIV ALIGN=CENTER>", u"x<BR>", u"",
                                   u"</DIV>", u"</BODY>"}));
  html.setBodyTag(false);
  memo.setAlignment(taRightJustify);
  EXPECT_EQ(html.getText(), lines({u"<DIV ALIGN=RIGHT>", u"x<BR>", u"", u"</DIV>"}));
}

TEST_F(HtmlExport, StaticHighlightAndAlternateFont) {
  memo.getAltFont().setSize(12);
  load(u"a\x03" u"b\x03\x04" u"c\x04");
  // The highlight takes both of its colours from the memo, while the alternate font gives its face
  // and size but no colour.
  EXPECT_EQ(body(0, memo.getCharCount()),
            lines({u"a<FONT STYLE=\"color: #FF0000; background-color: #FFFFFF\">b</FONT>"
                   u"<FONT FACE=\"Arial\" STYLE=\"font-size: 12pt\">c</FONT><BR>",
                   u""}));
}

TEST_F(HtmlExport, DynamicRuns) {
  load(u"abcdefgh");
  // A run's stop is exclusive, so this one covers b alone. The style is a set of bits: in the
  // output below 0x01 gives B, 0x08 gives S and 0x10 a FONT element.
  run(1, 2, 0x10);                   // highlight without colours: an empty style
  run(3, 4, 0x01, clBlue);           // a colour opens a highlight element
  run(4, 5, 0x01, clGreen, clWhite);  // another colour closes and reopens it
  run(6, 7, 0x08);
  // d and e are both bold, yet B is closed and opened again between them along with the colour.
  EXPECT_EQ(body(0, memo.getCharCount()),
            lines({u"a<FONT STYLE=\"\">b</FONT>c<B><FONT STYLE=\"color: #0000FF\">d</FONT></B>"
                   u"<B><FONT STYLE=\"color: #008000; background-color: #FFFFFF\">e</FONT></B>f<S>g</S>h<BR>",
                   u""}));
  html.setDynFormat(false);
  EXPECT_EQ(body(0, memo.getCharCount()), lines({u"abcdefgh<BR>", u""}));
}

TEST_F(HtmlExport, ElementsCloseInReverseOrderOfOpening) {
  // The italic code comes first at the end as well, but B was opened last and has to close first
  // for the elements to nest.
  load(u"\x01" u"a\x02" u"b\x01\x02" u"c");
  EXPECT_EQ(body(0, memo.getCharCount()), lines({u"<I>a<B>b</B></I>c<BR>", u""}));
  load(u"\x01\x02" u"ab\x01\x02" u"c");  // opened together: the fixed order
  EXPECT_EQ(body(0, memo.getCharCount()), lines({u"<B><I>ab</I></B>c<BR>", u""}));
}

TEST_F(HtmlExport, StylesCarryOverParagraphs) {
  load(u"a\x02" u"b\r\nc\x02" u"d");
  EXPECT_EQ(body(0, memo.getCharCount()), lines({u"a<B>b<BR>", u"c</B>d<BR>", u""}));
  // Position 5 is c, after a, the code, b, CR and LF. The code that switched bold on lies before
  // the range, so the export has to work out the style at its start.
  EXPECT_EQ(body(5, 3), lines({u"<B>c</B>d<BR>", u""}));  // the style in force at the start
  EXPECT_EQ(body(4, 1), lines({u"<B><BR>", u"<BR>", u"</B>"}));  // from between CR and LF
}

TEST_F(HtmlExport, LinkRunsBecomeEscapedAnchors) {
  load(u"see www.x.org/?a=1&b=\"<2>\" now");
  // The address is 22 characters long, from 4 up to 26. As a link it loses the run's own underline
  // and blue, which come back once UrlsAsATags is off.
  run(4, 26, 0x04, clBlue, clNone, 1025);
  EXPECT_EQ(body(0, memo.getCharCount()),
            lines({u"see <A href=\"http://www.x.org/?a=1&amp;b=&quot;&lt;2&gt;&quot;\">"
                   u"www.x.org/?a=1&amp;b=&quot;&lt;2&gt;&quot;</A> now<BR>",
                   u""}));
  html.setUrlsAsATags(false);
  // The range ends at position 8, inside the run, so the elements still open are closed after the
  // break, the inner one first.
  EXPECT_EQ(body(0, 8), lines({u"see <U><FONT STYLE=\"color: #0000FF\">www.<BR>", u"</FONT></U>"}));
}

TEST_F(HtmlExport, LinkPrefixesByContext) {
  struct Case {
    int32_t context;
    UnicodeView prefix;
  };
  for (const Case c : {Case{1024, u""}, Case{1025, u"http://"}, Case{1027, u"mailto:"}, Case{1031, u"ftp://"},
                       Case{1033, u"gopher://"}}) {
    load(u"u@h");
    // Style 0 and no colours: the context number alone makes the run a link and picks its prefix.
    run(0, 3, 0, clNone, clNone, c.context);
    EXPECT_EQ(body(0, 3), lines({u"<A href=\"" + UnicodeString(c.prefix) + u"u@h\">u@h</A><BR>", u""})) << c.context;
  }
  load(u"u@h");
  run(0, 3, 0, clNone, clNone, 1039);  // past UrlContextHigh: no link
  EXPECT_EQ(body(0, 3), lines({u"u@h<BR>", u""}));
}

// Nothing in the test starts the matching and the memo has no window, so the tags show that
// keywords were matched by the time the export read the text.
TEST_F(HtmlExport, KeywordsAreMatchedBeforeExport) {
  memo.getKeywords().AddKeyWord(u"int", {}, TFontStyles{}.include(fsBold), 1, 0, clNone, clNavy);
  load(u"int x;");
  EXPECT_EQ(body(0, memo.getCharCount()),
            lines({u"<B><FONT STYLE=\"color: #000080\">int</FONT></B> x;<BR>", u""}));
}

TEST_F(HtmlExport, ClipboardEnvelopeOffsets) {
  load(u"axb");
  // With these two off, a partial selection is just the DIV element, which keeps the fragment
  // short enough to count by hand.
  html.setBaseFont(false);
  html.setBodyTag(false);
  select(1, 1);
  const std::string fragment = "<DIV ALIGN=LEFT>\r\nx<BR>\r\n\r\n</DIV>\r\n";
  const std::string envelope = html.FormatForClipboard();
  // The offsets are in bytes from the start of the envelope. The header is 97 bytes and the
  // document's head 172, so the fragment starts at 269; its 35 bytes end at 304, and the 32-byte
  // tail ends at 336.
  EXPECT_EQ(envelope,
            "Version:1.0\r\nStartHTML:00000097\r\nEndHTML:00000336\r\nStartFragment:00000269\r\n"
            "EndFragment:00000304\r\n<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">"
            "<html><head><META http-equiv=Content-Type content=\"text/html; charset=utf-8\"></head><body>"
            "<!--StartFragment-->" +
                fragment + "<!--EndFragment--></body></html>");
  EXPECT_EQ(envelope.substr(269, 304 - 269), fragment);
  EXPECT_EQ(envelope.size(), 336u);
}

TEST_F(HtmlExport, StreamsInUtf8OrUtf16WithTheirMarks) {
  load(u"\u00e9\U0001F600");
  bare();
  TMemoryStream utf8;
  // The second argument chooses UTF-8 over UTF-16 and the third asks for the byte order mark.
  html.SaveToStream(utf8, true, true);
  EXPECT_EQ(test::bytesOf(utf8), "\xEF\xBB\xBF<DIV ALIGN=LEFT>\r\n\xC3\xA9\xF0\x9F\x98\x80<BR>\r\n\r\n</DIV>\r\n");
  TMemoryStream utf16;
  html.SaveToStream(utf16, false, true);
  const UnicodeString text = html.getText();
  // The expected bytes are the string's memory as it lies after an FF FE mark, so the comparison
  // relies on a little-endian machine.
  EXPECT_EQ(test::bytesOf(utf16),
            "\xFF\xFE" + std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2));
}

TEST_F(HtmlExport, EmptyTextIsEmptyButItsStreamIsADocument) {
  load(u"");
  EXPECT_EQ(html.getText(), u"");
  TMemoryStream out;
  html.SaveToStream(out, true, false);
  // The stream gets a full document whose one empty paragraph is a lone break, so callers cannot
  // take an empty getText to mean an empty stream.
  EXPECT_NE(test::bytesOf(out).find("<DIV ALIGN=LEFT>\r\n<BR>\r\n\r\n</DIV>\r\n</BODY>\r\n</HTML>\r\n"),
            std::string::npos);
}

TEST_F(HtmlExport, LinkIsDroppedWithItsControl) {
  {
    TZorvaMemo other(nullptr);
    // Replaces the link to the fixture's memo. The inner scope then destroys this control while
    // the converter still points to it.
    html.setZorvaMemo(&other);
  }
  EXPECT_EQ(html.getZorvaMemo(), nullptr);
  EXPECT_EQ(html.getText(), u"");
  TMemoryStream out;
  html.SaveToStream(out, true, true);
  // Not even the mark is written, though the last argument asks for it.
  EXPECT_EQ(out.getSize(), 0);
  html.CopyToClipboard();
}

TEST_F(HtmlExport, LongLinesReachEverySinkWhole) {
  UnicodeString text;
  // Escaping turns each "a&" into six characters, so the line grows from 40,000 to 120,000.
  for (int i = 0; i < 20000; ++i) text += u"a&";
  load(text + u"\r\nb");
  bare();
  UnicodeString want;
  for (int i = 0; i < 20000; ++i) want += u"a&amp;";
  const UnicodeString document = lines({u"<DIV ALIGN=LEFT>", want + u"<BR>", u"b<BR>", u"", u"</DIV>"});
  EXPECT_EQ(html.getText(), document);
  TStringList list;
  TZorvaNavigator start(&memo);
  TZorvaNavigator stop(&memo);
  stop.setPos(memo.getCharCount());
  // Here the result arrives as list items, one for each line and without CR LF: the DIV, two
  // paragraphs, the empty line and the closing tag make five.
  html.getFormattedText(start, stop, nullptr, &list);
  ASSERT_EQ(list.GetCount(), 5);
  EXPECT_EQ(list.Get(1), want + u"<BR>");
  TMemoryStream out;
  html.SaveToStream(out, true, false);
  EXPECT_EQ(test::bytesOf(out), toUtf8(document));
}

TEST_F(HtmlExport, SaveToFileReplacesTheFileWhole) {
  load(u"x");
  bare();
  const std::string path = ::testing::TempDir() + "zorva_export_test.html";
  html.SaveToFile(fromUtf8(path), true, false);
  TMemoryStream in;
  in.LoadFromFile(fromUtf8(path));
  EXPECT_EQ(test::bytesOf(in), toUtf8(lines({u"<DIV ALIGN=LEFT>", u"x<BR>", u"", u"</DIV>"})));
  // A file that cannot be created raises an exception, so the caller learns that nothing was
  // saved.
  EXPECT_THROW(html.SaveToFile(u"/nonexistent-folder/x.html", true, false), EWriteError);
  std::remove(path.c_str());
}

TEST_F(HtmlExport, CopyPutsTheHtmlBesideThePlainText) {
  load(u"a\x02" u"b\x02");
  // Selecting everything makes the copy a whole document, which is why DOCTYPE follows the meta
  // element directly.
  memo.SelectAll();
  html.CopyToClipboard();
  EXPECT_EQ(Clipboard().GetAsText(), u"ab");
  const std::string data = Clipboard().GetFormatData("text/html");
  // rfind with position 0 can match only at the very start, so this tests the prefix without
  // searching the rest.
  EXPECT_EQ(data.rfind("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"><!DOCTYPE", 0), 0u);
  EXPECT_NE(data.find("a<B>b</B><BR>"), std::string::npos);
  // "HTML Format" is the Windows name for the envelope with offsets; the copy offers text/html
  // instead.
  EXPECT_FALSE(Clipboard().HasFormat("HTML Format"));
}

}  // namespace
}  // namespace zorva
