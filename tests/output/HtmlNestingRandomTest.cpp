// Random texts with style codes and overlapping runs: the HTML always nests, and its text is
// the document's.
#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <vector>

#include "ExportFixture.h"

namespace zorva {
namespace {

// The constructor switches off the optional page parts, so that what remains is mostly the markup
// of the text itself. The tab stop of 2 is what makes a tab come out as the two spaces the test
// expects.
struct HtmlNesting : test::ExportFixture {
  TZorvaToHTML html{nullptr};
  HtmlNesting() {
    html.setZorvaMemo(&memo);
    html.setDocType(u"");
    html.setHeadTag(false);
    html.setTitle(u"");
    html.setBodyTag(false);
    html.setBaseFont(false);
    memo.setTabStops(2);
  }
};

// The markup's elements nest; returns the text between them with the entities read.
std::string checkNesting(const std::string& markup) {
  static const std::regex tag("<(/?)([A-Z]+)[^>]*>");
  std::vector<std::string> open;
  std::string text;
  size_t from = 0;
  // Each match adds the text since the previous tag, and from then moves past the match; the text
  // after the last tag is added behind the loop.
  for (auto it = std::sregex_iterator(markup.begin(), markup.end(), tag); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    text += markup.substr(from, static_cast<size_t>(m.position()) - from);
    from = static_cast<size_t>(m.position() + m.length());
    const std::string name = m[2];
    // DIV tags stay off the stack and so take no part in the nesting check. BR has no closing tag
    // and must not be pushed either.
    if (name == "DIV") continue;
    if (name == "BR") {
      text += "\n";
    } else if (m[1].length() == 0) {
      open.push_back(name);
    } else {
      EXPECT_FALSE(open.empty()) << "</" << name << "> closes nothing";
      // EXPECT_FALSE does not stop the function, and back() on an empty vector is undefined.
      if (open.empty()) return {};
      EXPECT_EQ(open.back(), name) << "misnested: " << markup;
      open.pop_back();
    }
  }
  text += markup.substr(from);
  EXPECT_TRUE(open.empty()) << "left open: " << markup;
  std::string plain;
  // A line break of the markup source (CR LF) is dropped, and only a '\n' without a '\r' before it
  // counts. "a<BR>\r\nb" gathers as "a\n\r\nb" and gives "a\nb".
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) plain += '\n';
      continue;
    }
    if (text[i] != '&') {
      plain += text[i];
      continue;
    }
    const size_t semi = text.find(';', i);
    const std::string entity = text.substr(i, semi - i + 1);
    plain += entity == "&nbsp;" ? " " : entity == "&amp;" ? "&" : entity == "&lt;" ? "<" : entity == "&gt;" ? ">" : "\"";
    i = semi;
  }
  return plain;
}

TEST_F(HtmlNesting, RandomStylesAndRunsAlwaysNest) {
  // The fixed seed gives the same texts in each run, so a failure can be repeated.
  std::mt19937 random(20);
  const char16_t alphabet[] = {u'a', u'b', u' ', u' ', u'<', u'&', u'>', u'\t', u'"', 1, 2, 3, 4, 21};
  for (int round = 0; round < 200; ++round) {
    UnicodeString text;
    const int length = 1 + static_cast<int>(random() % 60);
    for (int i = 0; i < length; ++i) text += random() % 12 == 0 ? u'\r' : alphabet[random() % std::size(alphabet)];
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] == u'\r') text.insert(i + 1, 1, u'\n'), ++i;
    load(text);
    // A link's text goes out as it is, style codes and tabs included: links only without them.
    const bool links = StripCodes(text) == text && text.find(u'\t') == UnicodeString::npos;
    const int32_t count = memo.getCharCount();
    for (int r = random() % 6; r > 0; --r) {
      const int32_t a = static_cast<int32_t>(random() % static_cast<uint32_t>(count + 1));
      const int32_t b = static_cast<int32_t>(random() % static_cast<uint32_t>(count + 1));
      const TColor colors[] = {clNone, clRed, clBlue, 0};
      const int32_t contexts[] = {0, 7, 1025, 1027};
      // Equal bounds give an empty run, and runs may overlap freely. The last modulus keeps 1025
      // and 1027 out unless links is true.
      run(std::min(a, b), std::max(a, b), static_cast<uint8_t>(random() % 64), colors[random() % 4],
          colors[random() % 4], contexts[random() % (links ? 4 : 2)]);
    }
    html.setUrlsAsATags(random() % 2 == 0);
    const std::string plain = checkNesting(toUtf8(html.getText()));
    UnicodeString want = StripCodes(text);
    std::string expected;
    for (const char16_t c : want) {
      if (c == u'\r') continue;
      expected += c == u'\t' ? std::string("  ") : std::string(1, static_cast<char>(c));
    }
    EXPECT_EQ(plain, expected + "\n") << toUtf8(text);
    // Stops at the first failing round, so that the report shows one text.
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace zorva
