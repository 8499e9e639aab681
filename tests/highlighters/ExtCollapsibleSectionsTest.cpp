// Sections of the extended highlighter with ssoCollapsible make dynamic blocks the control folds.
#include <gtest/gtest.h>

#include "ExtFixture.h"
#include "text_model/DynRecords.h"
#include "text_model/ParAccessors.h"

namespace zorva {
namespace {

struct ExtCollapsibleSections : test::ExtFixture {
  int32_t visibleLines() { return memo.getIParList().fVisibleLineCount; }
  bool hidden(int32_t par) { return memo.getIParList().par(par)->ParState.contains(zmpHidden); }
};

TEST_F(ExtCollapsibleSections, ACollapsibleSectionFoldsToItsFirstLineAndBack) {
  memo.setWordWrap(false);
  extSection(u"{", u"}", 5, 0, 0, {ssoCollapsible});
  extSection(u"(", u")", 6);  // not collapsible
  load(u"a {\r\nb\r\nc\r\n}\r\n(d\r\ne)");
  const DynInfoRec opening = test::attrAt(memo, 0, 2);
  EXPECT_EQ(opening.CollpsState & zmdCollapsible, zmdCollapsible);
  EXPECT_EQ(opening.CollpsLevel, 1);
  EXPECT_EQ(test::attrAt(memo, 4, 0).CollpsState & zmdCollapsible, 0) << "a plain section opens no block";
  EXPECT_EQ(test::attrAt(memo, 4, 0).CollpsLevel, 0);

  const UnicodeString text = memo.getText();
  memo.CollapseAll(true, false, true);
  EXPECT_EQ(visibleLines(), 3) << "the block's first line and the two lines after it";
  EXPECT_TRUE(hidden(1) && hidden(2) && hidden(3));
  EXPECT_FALSE(hidden(4) || hidden(5));
  EXPECT_EQ(memo.getText(), text) << "folding changes no text";
  memo.CheckIntegrity();

  memo.ExpandAll(true, false, true);
  EXPECT_EQ(visibleLines(), 6);
  memo.CheckIntegrity();
}

// An edit that takes away the opening key of a collapsed block, or makes the parser drop its
// record, opens the block first: no paragraph stays hidden without a block to expand it.
TEST_F(ExtCollapsibleSections, LosingTheOpeningRecordOfACollapsedBlockShowsItsParagraphs) {
  memo.setWordWrap(false);
  extSection(u"{", u"}", 5, 0, 0, {ssoCollapsible});
  extSection(u"(", u")", 6);  // not collapsible
  const UnicodeString text = u"x\r\na {\r\nb\r\nc\r\n}\r\nd";
  struct Case {
    const char* name;
    int32_t pos, count;
    const char16_t* replacement;
  };
  const Case cases[] = {
      {"the opening key deleted", 5, 1, u""},
      {"the opening key made the start of a section that is no block", 5, 1, u"("},
      {"a section opened before the key on its line", 3, 0, u"("},
      {"a section opened on the line before", 1, 0, u"("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load(text);
    memo.CollapseAll(true, false, true);
    ASSERT_EQ(visibleLines(), 3);
    edit(c.pos, c.count, c.replacement);
    EXPECT_EQ(visibleLines(), 6);
    for (int32_t par = 0; par < 6; ++par) EXPECT_FALSE(hidden(par)) << "paragraph " << par;
    EXPECT_NO_THROW(memo.CheckIntegrity());
    ASSERT_TRUE(memo.Undo());
    EXPECT_EQ(memo.getText(), text);
    EXPECT_EQ(visibleLines(), 6) << "the block comes back open";
    EXPECT_NO_THROW(memo.CheckIntegrity());
  }
}

// Highlighting done again from scratch (new lists, another highlighter) drops every run: the
// blocks they fold open first.
TEST_F(ExtCollapsibleSections, DroppingAllRunsShowsTheParagraphsOfCollapsedBlocks) {
  memo.setWordWrap(false);
  extSection(u"{", u"}", 5, 0, 0, {ssoCollapsible});
  const UnicodeString text = u"a {\r\nb\r\nc\r\n}\r\nd";
  for (const bool detach : {false, true}) {
    SCOPED_TRACE(detach ? "highlighter detached" : "highlighting redone");
    memo.setHighlighter(&ext);
    load(text);
    memo.CollapseAll(true, false, true);
    ASSERT_EQ(visibleLines(), 2);
    if (detach) memo.setHighlighter(nullptr);
    else memo.ReApplyKeywords();
    EXPECT_EQ(visibleLines(), 5);
    for (int32_t par = 0; par < 5; ++par) EXPECT_FALSE(hidden(par)) << "paragraph " << par;
    EXPECT_NO_THROW(memo.CheckIntegrity());
  }
}

}  // namespace
}  // namespace zorva
