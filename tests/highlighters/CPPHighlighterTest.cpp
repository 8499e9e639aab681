/*
 * Checks which context the C++ highlighter gives each character, how its category settings reach
 * the keyword, section and number settings behind them, and how those settings survive streaming.
 * The highlighting tests load or edit text in the fixture's control and compare strings with one
 * character per text character: a context digit, or a dot where none applies. The settings tests
 * change a category or a single keyword and read the other side back. The stream tests use
 * highlighters without a control, one writing and a fresh one reading.
 */
#include <gtest/gtest.h>

#include "FormRoundTrip.h"
#include "HighlightFixture.h"
#include "highlighters/CPPHighlighter.h"
#include "highlighting/HighlightRuns.h"
#include "platform/core/Reader.h"
#include "platform/core/Writer.h"

namespace zorva {
namespace {

// The highlighter is a member of this struct, so it is destroyed before the inherited control. The
// destructor detaches it first, or the control would be left pointing at a dead object.
struct CPPHighlighters : test::HighlightFixture {
  TCPPHighlighter cpp{nullptr};
  CPPHighlighters() { memo.setHighlighter(&cpp); }
  ~CPPHighlighters() override { memo.setHighlighter(nullptr); }
};

// Contexts: keywords 1, strings 2, comments 3, directives 4, numbers 5.
TEST_F(CPPHighlighters, SourceIsHighlightedByCategory) {
  struct Case {
    const char16_t* text;
    std::vector<const char*> contexts;  // per paragraph
  };
  // In the first row "int" gives 111, " x = " five dots, "0x1F" 5555, " + " three dots, "12" 55
  // and ";" a dot. The rows also fix that an upper-case 0X starts no number, that "unsigned
  // __int64" is one keyword including its blank, and that a keyword does not match inside a longer
  // word such as "unsignedx".
  const Case cases[] = {
      {u"int x = 0x1F + 12;", {"111.....5555...55."}},
      {u"s = \"a\\\"b\" + 1;", {"....222222...5."}},  // an escaped quote does not end the string
      {u"\"a\\\\\" x", {"22222.."}},                  // an escaped backslash does not escape the quote
      {u"\"open 1\r\nint", {"2222222", "111"}},       // a string ends at its paragraph end
      {u"\"int\" 0X1F", {"22222....."}},
      {u"#define X 1", {"44444444444"}},
      {u"  #define X", {"44444444444"}},  // the directive's run covers the blanks before it
      {u"x # y", {"....."}},
      {u"a // c 1\r\nb", {"..333333", "."}},
      {u"a /* c\r\n 1 */ b", {"..3333", "33333.."}},
      {u"a /* // */ 1", {"..33333333.5"}},
      {u"unsigned __int64 unsignedx", {"1111111111111111.........."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    load(c.text);
    for (size_t p = 0; p < c.contexts.size(); ++p) EXPECT_EQ(ctx(static_cast<int32_t>(p)), c.contexts[p]) << p;
  }
}

TEST_F(CPPHighlighters, ADirectiveRunStartsAtTheLineStartWithItsStartLength) {
  load(u"  #if 1 // x");
  const DynInfoRec directive = test::attrAt(memo, 0, 0);
  EXPECT_EQ(directive.DynOffset, 0);
  // The start key's length counts the two leading blanks as well as the "#": 2 + 1 = 3.
  EXPECT_EQ(directive.StartKlen, 3);
  EXPECT_EQ(directive.KeyIndex[0], SectionKeyIndex(TCPPHighlighter::kDirective));
  EXPECT_EQ(GetDynCount(memo.getIParList().par(0)), 2);  // nothing nests in a directive: it ends where it ends
  edit(0, 1, u"");
  EXPECT_EQ(memo.getText(), u" #if 1 // x");
  EXPECT_EQ(ctx(), "44444444444");
  // With "x" in front, "#" is no longer the first non-blank, so the whole line must be highlighted
  // anew: the directive goes, and the 1 and the comment it had covered get their own contexts. The
  // "if" joined to "#" stays plain.
  edit(0, 0, u"x");
  EXPECT_EQ(ctx(), "......5.3333");
}

TEST_F(CPPHighlighters, TheKeywordCategoryChangesOnlyWhatChanged) {
  TExtKeywordList& keywords = cpp.getKeywords();
  ASSERT_EQ(keywords.GetCount(), TCPPHighlighter::kKeywordCount);
  // Streams refer to keywords by index, as the last test shows, so a shifted table would put saved
  // formats on the wrong words.
  EXPECT_EQ(keywords.Get(35), u"unsigned __int64");
  EXPECT_EQ(keywords.Get(96), u"__asm");
  // Keyword 5 gets its underline before the category turns italic. A category that copied its
  // whole style to the keywords would wipe the underline; the loop below expects both styles on 5
  // and italic alone elsewhere.
  TKeywordInfo underlined = keywords.getKeyInfo(5);
  underlined.Style.include(fsUnderline);
  keywords.setKeyInfo(5, underlined);
  cpp.getCPPKeywords().setStyle({fsItalic});
  cpp.getCPPKeywords().setForeground(0xFF);
  for (int k = 0; k < keywords.GetCount(); ++k) {
    const TKeywordInfo info = keywords.getKeyInfo(k);
    const TFontStyles expected = k == 5 ? TFontStyles{fsItalic, fsUnderline} : TFontStyles{fsItalic};
    EXPECT_EQ(info.Style, expected) << k;
    EXPECT_EQ(info.Foregnd, 0xFF);
    EXPECT_EQ(info.Backgnd, -1);
  }
  // The strings category must write through to the string section's attributes, and the numbers
  // category to the separate number highlighter.
  cpp.getStrings().setForeground(0x123);
  cpp.getStrings().setAltFont(true);
  EXPECT_EQ(cpp.getStartStopKeys().GetPointer(TCPPHighlighter::kString)->Attributes.Foregnd, 0x123);
  EXPECT_EQ(cpp.getStartStopKeys().GetPointer(TCPPHighlighter::kString)->Attributes.Style.bits(), 0x22);
  cpp.getNumbers().setForeground(0x456);
  EXPECT_EQ(cpp.getNumberHighlighter().getForeground(), 0x456);
}

TEST_F(CPPHighlighters, ARefusedConfirmationKeepsTheKeywords) {
  cpp.SetDesigning(true);
  std::vector<UnicodeString> questions;
  ConfirmFunc = [&](const UnicodeString& question) {
    questions.push_back(question);
    return false;
  };
  cpp.getCPPKeywords().setForeground(0xFF);
  // The handler holds a reference to the local vector, so it is cleared before the vector goes out
  // of scope.
  ConfirmFunc = nullptr;
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0], u"Are you sure you want to change the color of all your keywords?");
  // A refusal must leave both sides at -1; changing just one would put the category out of step
  // with its keywords.
  EXPECT_EQ(cpp.getCPPKeywords().getForeground(), -1);
  EXPECT_EQ(cpp.getKeywords().getKeyInfo(0).Foregnd, -1);
}

TEST(CPPModFormats, CategoriesAndKeywordsFormattedOneByOneSurviveAFormStream) {
  TCPPHighlighter written(nullptr);
  written.getCPPKeywords().setStyle({fsUnderline});
  written.getStrings().setForeground(0x123);
  written.getNumbers().setForeground(0x456);
  TExtKeywordList& keywords = written.getKeywords();
  // Taken after the category was set, so the copy already carries the underline. setKeyInfo gets a
  // whole record, and a fresh one would drop what the category gave.
  TKeywordInfo coloured = keywords.getKeyInfo(3);
  coloured.Foregnd = 0xFF00;
  keywords.setKeyInfo(3, coloured);
  TKeywordInfo pointer = keywords.getKeyInfo(4);  // options, context and cursor are kept too
  pointer.Cursor = 7;
  pointer.ContextNumber = 9;
  pointer.Options = {woMatchCase};
  keywords.setKeyInfo(4, pointer);

  TCPPHighlighter read(nullptr);
  test::formRoundTrip(written, read);
  EXPECT_EQ(read.getKeywords().getKeyInfo(3), coloured);
  EXPECT_EQ(read.getKeywords().getKeyInfo(4), pointer);
  EXPECT_EQ(read.getKeywords().getKeyInfo(0).Style, TFontStyles{fsUnderline});
  EXPECT_EQ(read.getCPPKeywords().getStyle(), TFontStyles{fsUnderline});
  EXPECT_EQ(read.getStartStopKeys().GetPointer(TCPPHighlighter::kString)->Attributes.Foregnd, 0x123);
  EXPECT_EQ(read.getNumberHighlighter().getForeground(), 0x456);
  // Read again and written again: the same stream.
  TCPPHighlighter again(nullptr);
  test::formRoundTrip(read, again);
  TMemoryStream first;
  TWriter(first).WriteRootComponent(&read);
  TMemoryStream second;
  TWriter(second).WriteRootComponent(&again);
  // The sizes must match before the bytes are compared, because std::equal reads as many bytes
  // from the second stream as the first one holds.
  ASSERT_EQ(first.getSize(), second.getSize());
  EXPECT_TRUE(std::equal(first.Memory(), first.Memory() + first.getSize(), second.Memory()));
}

TEST(CPPModFormats, GroupsOutsideTheKeywordsAreSkipped) {
  TMemoryStream stream;
  {
    TWriter writer(stream);
    writer.WriteListBegin();
    // Each group is seven integers, with the keyword index first and the foreground last. The
    // valid group for 2 comes after the three out-of-range ones, so it is read correctly just when
    // each skipped group is consumed in full.
    for (const int32_t index : {-1, 97, 200, 2})
      for (const int64_t value : {int64_t{index}, int64_t{3}, int64_t{4}, int64_t{1}, int64_t{0}, int64_t{-1},
                                  int64_t{0x777}})
        writer.WriteInteger(value);
    writer.WriteListEnd();
  }
  stream.setPosition(0);
  TCPPHighlighter read(nullptr);
  TReader reader(stream);
  read.ReadModFormats(reader);
  // No form stream drives this read, so Loaded is called by hand before the results are checked.
  read.Loaded();
  EXPECT_EQ(read.getKeywords().getKeyInfo(2).Foregnd, 0x777);
  EXPECT_EQ(read.getKeywords().getKeyInfo(2).Style, TFontStyles{fsUnderline});
  EXPECT_EQ(read.getKeywords().getKeyInfo(1).Foregnd, -1);
}

}  // namespace
}  // namespace zorva
