#include <gtest/gtest.h>

#include <iterator>

#include "highlighting/UpperCase.h"
#include "highlighting/ListTestSupport.h"

namespace zorva {
namespace {

using listtest::UserProcScope;

struct UpperCaseCase {
  TzmUpperCase type;
  UnicodeString text;
  UnicodeString expected;
};

class UpperCaseByType : public ::testing::TestWithParam<UpperCaseCase> {};

TEST_P(UpperCaseByType, KeepsLengthAndMapsAsItsRuleSays) {
  const UpperCaseCase& c = GetParam();
  EXPECT_EQ(UpperCased(c.text, UpperCaseProcFor(c.type)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, UpperCaseByType,
    ::testing::Values(
        // ASCII changes a to z only.
        UpperCaseCase{zmuAscii, u"straße", u"STRAßE"}, UpperCaseCase{zmuAscii, u"éa{z}", u"éA{Z}"},
        // Simple mapping: é and the Deseret letter (a surrogate pair) change; ß and the ligature
        // ﬁ keep their place, as their upper cases (SS, FI) are longer.
        UpperCaseCase{zmuAnsi, u"straße", u"STRAßE"}, UpperCaseCase{zmuAnsi, u"éǳ", u"ÉǱ"},
        UpperCaseCase{zmuAnsi, u"\U00010428x", u"\U00010400X"}, UpperCaseCase{zmuAnsi, u"ﬁ", u"ﬁ"},
        // An unpaired surrogate stays, the letters around it change.
        UpperCaseCase{zmuAnsi, UnicodeString{u'a', char16_t(0xD801), u'b'},
                      UnicodeString{u'A', char16_t(0xD801), u'B'}},
        // Without a user procedure, the user rule is ASCII.
        UpperCaseCase{zmuUserDefined, u"éa", u"éA"}));

TEST(UpperCase, ACharacterWhoseUpperCaseChangesLengthStays) {
  // No such one-to-one mapping is in the current Unicode data, so a made-up map stands in.
  char16_t text[] = u"a\U00010428b";
  MapCodePointsInPlace(text, [](char32_t c) -> char32_t {
    if (c == U'a') return U'\U0001D400';  // BMP to supplementary: longer
    if (c == U'\U00010428') return U'Q';  // supplementary to BMP: shorter
    return c == U'b' ? U'B' : c;
  });
  EXPECT_EQ(UnicodeString(text), u"a\U00010428B");
}

TEST(UpperCase, TextAfterANulIsUpperCasedToo) {
  const UnicodeString text{u'a', u'\0', u'b'};
  EXPECT_EQ(UpperCased(text, UpperCaseProcFor(zmuAscii)), (UnicodeString{u'A', u'\0', u'B'}));
  EXPECT_EQ(UpperCased(u"", UpperCaseProcFor(zmuAnsi)), u"");
}

// Every length and every position of a letter, a neighbour of a letter or a unit far above
// ASCII, so that whole blocks of units and the rest after them are both looked at.
TEST(UpperCase, AsciiRuleHoldsAtEveryLengthAndPosition) {
  const char16_t units[] = {u'`', u'a', u'm', u'z', u'{', u'A', u'Z', u'\0', char16_t(0x8061), char16_t(0xFFFF)};
  for (size_t length = 0; length <= 40; ++length) {
    UnicodeString text;
    UnicodeString expected;
    for (size_t i = 0; i < length; ++i) {
      const char16_t c = units[(i * 7 + length) % std::size(units)];
      text += c;
      expected += c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
    }
    UpperCaseInPlace(text, zmuAscii);
    EXPECT_EQ(text, expected) << "length " << length;
  }
}

// What lets a parser look for keys of ASCII punctuation in the text as it stands: under the
// ASCII and the Unicode rule, no other unit upper-cases to one.
TEST(UpperCase, OnlyAnAsciiNonLetterItselfUpperCasesToOne) {
  for (const TzmUpperCase type : {zmuAscii, zmuAnsi}) {
    const TzmUpperCaseProc proc = UpperCaseProcFor(type);
    for (char32_t c = 1; c <= 0xFFFF; ++c) {
      const UnicodeString unit(1, static_cast<char16_t>(c));
      const UnicodeString upper = UpperCased(unit, proc);
      if (UpperCasingKeeps(upper)) {
        EXPECT_EQ(upper, unit) << "type " << int(type) << ", unit " << uint32_t(c);
      }
    }
  }
}

TEST(UpperCase, KeysOfAsciiPunctuationAreKeptWithoutAUserProcedure) {
  for (const UnicodeString key : {u"/*", u"<!--", u"{$", u"\"", u""}) EXPECT_TRUE(UpperCasingKeeps(key));
  for (const UnicodeString key : {u"rem", u"#IF", u"«", u"/\u00e9"}) EXPECT_FALSE(UpperCasingKeeps(key));
  UserProcScope scope([](char16_t*) {});
  EXPECT_FALSE(UpperCasingKeeps(u"/*")) << "a procedure of the application may map anything to it";
}

TEST(UpperCase, NullStringsAreIgnored) {
  zmAsciiUpper(nullptr);
  zmCharUpper(nullptr);
}

TEST(UpperCase, UserProcedureIsReadAtEachUse) {
  const TzmUpperCaseProc before = UpperCaseProcFor(zmuUserDefined);
  UserProcScope scope([](char16_t* t) {
    for (; *t != 0; ++t) *t = u'#';
  });
  EXPECT_EQ(UpperCased(u"ab", UpperCaseProcFor(zmuUserDefined)), u"##");
  EXPECT_EQ(UpperCased(u"ab", before), u"AB") << "a procedure chosen earlier is the ASCII one";
}

}  // namespace
}  // namespace zorva
