#include <gtest/gtest.h>

#include "ExportFixture.h"

namespace zorva {
namespace {

using test::lines;

struct HtmlExport : test::ExportFixture {
  TZorvaToHTML html{nullptr};
  HtmlExport() { html.setZorvaMemo(&memo); }
  // The lines between the DIV line and the closing lines of a selection without BODY and
  // BASEFONT.
  UnicodeString body(int32_t start, int32_t length) {
    html.setBodyTag(false);
    html.setBaseFont(false);
    select(start, length);
    const UnicodeString s = html.getSelection();
    const UnicodeString head = u"<DIV ALIGN=LEFT>\r\n";
    const UnicodeString tail = u"</DIV>\r\n";
    EXPECT_EQ(s.substr(0, head.size()), head);
    EXPECT_EQ(s.substr(s.size() - tail.size()), tail);
    return s.substr(head.size(), s.size() - head.size() - tail.size());
  }
};

TEST_F(HtmlExport, WholeDocumentOfTheWorkedExample) {
  load(u"a\x02" u"b\x02 & c");
  EXPECT_EQ(html.getText(),
            lines({u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">", u"<HTML>", u"<HEAD>",
                   u"<TITLE>ZorvaToHtml view</TITLE>", u"</HEAD>", u"<BODY BGCOLOR=#FFFFFF TEXT=#000000>",
                   u"<BASEFONT   FACE=\"Courier New\" STYLE=\"color: #000000; font-size: 10pt\">",
                   u"<DIV ALIGN=LEFT>", u"a<B>b</B> &amp; c<BR>", u"", u"</DIV>", u"</BODY>", u"</HTML>"}));
}

}  // namespace
}  // namespace zorva
