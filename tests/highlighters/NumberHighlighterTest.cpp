/*
 * Exercises a highlighter that colours words which are numbers, on a control whose text is loaded
 * and then edited or reapplied. The fixture gives the numbers context 5, so a 5 in an expected
 * string marks a character of a number and a dot plain text. The stream test needs no control and
 * passes the settings from one highlighter to another.
 */
#include <gtest/gtest.h>

#include "FormRoundTrip.h"
#include "ExtFixture.h"
#include "highlighters/NumberHighlighter.h"

namespace zorva {
namespace {

struct NumberHighlighters : test::HighlightFixture {
  TNumberHighlighter numbers{nullptr};
  NumberHighlighters() {
    numbers.setContextNum(5);
    memo.setHighlighter(&numbers);
  }
  // The body runs before numbers is destroyed, so the control lets go of the highlighter while it
  // still exists.
  ~NumberHighlighters() override { memo.setHighlighter(nullptr); }
};

TEST_F(NumberHighlighters, DigitsDollarHexAndCHexAreNumbers) {
  struct Case {
    bool cTypeHex;
    const char16_t* text;
    const char* contexts;
  };
  // A word counts whole or not at all, so "12a" and "$G" stay plain, while a bare "$" or "0x"
  // counts. The C prefix is taken in lower case only: "0X1F" stays plain.
  const Case cases[] = {
      {false, u"123 $FF abc 12a $G $", "555.555............5"},
      {false, u"0x1f", "...."},
      {true, u"0x1f 0X1F 0x", "5555......55"},
      {false, u"1.5", "5.5"},  // "." is a delimiter
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    numbers.setCTypeHex(c.cTypeHex);
    load(c.text);
    EXPECT_EQ(ctx(), c.contexts);
  }
  // No foreground was set, so 255 is the highlighter's default.
  EXPECT_EQ(test::attrAt(memo, 0, 0).Foregnd, 255);
}

TEST_F(NumberHighlighters, ScopeAndPriorityDecideWhetherNumbersInSectionsAreColoured) {
  section(u"\"", u"\"", 2);
  // The quote has to be a delimiter for the 2 between the quotes to be a word of its own.
  numbers.setSeparators(u" \"");
  load(u"1 \"2\" 3");
  EXPECT_EQ(ctx(), "5.222.5");
  numbers.setPriority(1);
  memo.ReApplyKeywords();
  EXPECT_EQ(ctx(), "5.252.5");
  // Back at priority 0 the highlighter's own answer, which the handler receives in doHilit, is
  // true in plain text and false in the section. Overwriting it with false also removes the 1 and
  // the 3.
  numbers.setPriority(0);
  numbers.OnQueryHilit = [](TObject*, int16_t scope, bool& doHilit) {
    EXPECT_TRUE(doHilit == (scope == 0));
    doHilit = false;
  };
  memo.ReApplyKeywords();
  EXPECT_EQ(ctx(), "..222..");
}

TEST_F(NumberHighlighters, EditingInsideANumberReappliesTheWholeNumber) {
  load(u"x 12345 y");
  edit(4, 0, u"9");
  // The text is now "x 129345 y": one run of six from offset 2, not pieces split at the edit.
  EXPECT_EQ(ctx(), "..555555..");
  EXPECT_EQ(test::attrAt(memo, 0, 2).StartKlen, 6);
  edit(4, 0, u"a");
  EXPECT_EQ(ctx(), "...........");
}

TEST(NumberHighlighterStream, SettingsSurviveAFormStream) {
  TNumberHighlighter written(nullptr);
  written.setCTypeHex(true);
  written.setContextNum(12);
  written.setForeground(0x80);
  written.setStyle({fsBold, fsItalic});
  written.setPriority(3);
  TNumberHighlighter read(nullptr);
  test::formRoundTrip(written, read);
  EXPECT_TRUE(read.getCTypeHex());
  EXPECT_EQ(read.getContextNum(), 12);
  EXPECT_EQ(read.getForeground(), 0x80);
  EXPECT_EQ(read.getStyle(), (TFontStyles{fsBold, fsItalic}));
  EXPECT_EQ(read.getPriority(), 3);
  EXPECT_EQ(read.getBackground(), clNone);
}

}  // namespace
}  // namespace zorva
