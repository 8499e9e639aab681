/*
 * Checks that extended keyword and section lists keep scope and priority when saved as ini lines
 * and loaded again. A list is saved into a string list, or lines are written by hand, and the
 * loaded entries are compared field by field. Lines too short to hold a scope load too and leave
 * it 0.
 */
#include <gtest/gtest.h>

#include "highlighters/ExtLists.h"
#include "platform/core/Exceptions.h"
#include "platform/core/StringList.h"

namespace zorva {
namespace {

void setLines(TStringList& strings, std::initializer_list<UnicodeString> lines) {
  for (const UnicodeString& line : lines) strings.Add(line);
}

TEST(ExtLists, KeywordScopeAndPrioritySurviveTheIniForm) {
  TExtKeywordList words;
  words.AddExtKeyWord(u"begin", {woMatchCase}, {fsBold}, 5, 7, -3, 2, clNone, 255);
  TStringList saved;
  words.SaveToIniStrings(&saved);
  // The numbers are options, style, context, cursor, background, foreground, scope and priority,
  // an order other than that of the call above. 536870911 is clNone.
  EXPECT_EQ(saved.Get(0), u"begin=1,1,5,2,536870911,255,7,-3,");
  TExtKeywordList loaded;
  loaded.LoadFromIniStrings(&saved);
  ASSERT_EQ(loaded.GetCount(), 1);
  EXPECT_EQ(loaded.getScope(0), 7);
  EXPECT_EQ(loaded.getPriority(0), -3);
  EXPECT_EQ(loaded.getKeyInfo(0), words.getKeyInfo(0));
}

TEST(ExtLists, KeywordLinesOfTheBaseFormAndWideValuesLoad) {
  TExtKeywordList words;
  TStringList lines;
  // The six numbers of "old" stop before the scope, and the line starting with a semicolon adds no
  // entry.
  setLines(lines, {u"old=0,0,1,0,536870911,0,", u"wide=0,0,70000,0,0,0,65537,2,", u"; comment"});
  words.LoadFromIniStrings(&lines);
  ASSERT_EQ(words.GetCount(), 2);
  EXPECT_EQ(words.getScope(0), 0);
  EXPECT_EQ(words.getPriority(0), 0);
  EXPECT_EQ(words.getKeyInfo(1).ContextNumber, static_cast<int16_t>(70000));  // cut to 16 bits
  // 65537 is cut the same way: 65537 - 65536 = 1, as 70000 becomes 4464.
  EXPECT_EQ(words.getScope(1), 1);
  EXPECT_EQ(words.getPriority(1), 2);
  TStringList bad;
  setLines(bad, {u"a=0,0,1,0,0,0,", u"b=0,0,1,0,0,0,x,"});
  // A load replaces what the list held, so the two earlier entries are gone when "x" fails to
  // convert.
  EXPECT_THROW(words.LoadFromIniStrings(&bad), EConvertError);
  EXPECT_EQ(words.GetCount(), 1);  // the entries before the bad line stay
}

TEST(ExtLists, SectionOptionsScopeAndPrioritySurviveTheIniForm) {
  TExtStartStopList sections;
  sections.AddExStartStopKey(u"$", u"", {}, {}, 3, 4, 5, 0, clNone, 255, {ssoDelStop, ssoCollapsible});
  TStringList saved;
  sections.SaveToIniStrings(&saved);
  // A bar parts the start key from the stop key, which is empty here. The 6 holds both section
  // options, and scope and priority follow it.
  EXPECT_EQ(saved.Get(0), u"$|=0,0,3,0,536870911,255,6,4,5,");
  TExtStartStopList loaded;
  loaded.LoadFromIniStrings(&saved);
  ASSERT_EQ(loaded.getCount(), 1);
  EXPECT_EQ(loaded.GetPointer(0)->ssOptions, (TssOptions{ssoDelStop, ssoCollapsible}));
  EXPECT_EQ(loaded.getScope(0), 4);
  EXPECT_EQ(loaded.getPriority(0), 5);
  // Seven numbers: ends at its paragraph end when the seventh is not 0.
  TStringList old;
  setLines(old, {u"rem|=0,0,1,0,536870911,255,4,"});
  loaded.LoadFromIniStrings(&old);
  EXPECT_EQ(loaded.GetPointer(0)->ssOptions, TssOptions{ssoParStop});
  EXPECT_EQ(loaded.getScope(0), 0);
}

}  // namespace
}  // namespace zorva
