/*
 * Holds the text and number conversions to tables of literal inputs and results: integer parsing,
 * decimal and hexadecimal output, trimming, ASCII case changes and comparison. Parsing comes in a
 * form that throws, one that returns false and one that falls back to a default, and the tables
 * run the same text through several of them so that they keep one grammar. The tests share no
 * state, so a new case is usually just a new row.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/core/Exceptions.h"
#include "platform/core/SysUtils.h"

namespace zorva {
namespace {

struct IntCase {
  UnicodeView text;
  int32_t value;
};

TEST(StrToInt, AcceptsDecimalAndHexadecimalForms) {
  // Hexadecimal digits give the bit pattern, so $FFFFFFFF is -1 in 32 bits. A sign applies to the
  // value after the prefix: -$10 is -16.
  const IntCase cases[] = {
      {u"0", 0},
      {u"12", 12},
      {u" 12", 12},
      {u"\t 12", 12},
      {u"+7", 7},
      {u"-7", -7},
      {u"007", 7},
      {u"2147483647", std::numeric_limits<int32_t>::max()},
      {u"-2147483648", std::numeric_limits<int32_t>::min()},
      {u"$FFFFFFFF", -1},
      {u"$80000000", std::numeric_limits<int32_t>::min()},
      {u"0x7fffffff", std::numeric_limits<int32_t>::max()},
      {u"0X1f", 31},
      {u"-$10", -16},
      {u"+0x10", 16},
      {u" -0x10", -16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(toUtf8(c.text));
    EXPECT_EQ(StrToInt(c.text), c.value);
    int32_t value = 0;
    EXPECT_TRUE(TryStrToInt(c.text, value));
    EXPECT_EQ(value, c.value);
  }
}

TEST(StrToInt, RejectsMalformedAndOverflowingText) {
  // A trailing blank is refused although leading ones are accepted. The limits are missed by one
  // on either side, $100000000 needs a 33rd bit, and the explicit length 2 makes the NUL after the
  // 1 part of the text.
  const UnicodeView cases[] = {
      u"",      u" ",   u"12 ",  u"2147483648", u"-2147483649", u"$100000000", u"99999999999999999999",
      u"$",     u"0x",  u"+",    u"-",          u"- 1",         u"1a",         u"$G",
      u"0x-1",  u"1.0", u"1e3",  u"--1",        u"\uFF11",      u"x10",        UnicodeView(u"1\0", 2),
  };
  for (UnicodeView text : cases) {
    SCOPED_TRACE(toUtf8(text));
    int32_t value = 0;
    EXPECT_FALSE(TryStrToInt(text, value));
    // 42 differs from what a parser stopping early would return, such as 12 for "12 " or 1 for
    // "1a".
    EXPECT_EQ(StrToIntDef(text, 42), 42);
    EXPECT_THROW(StrToInt(text), EConvertError);
  }
}

TEST(StrToInt, ErrorMessageQuotesTheText) {
  try {
    StrToInt(u"12 ");
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"'12 ' is not a valid integer value");
  }
}

TEST(StrToInt64, UsesTheSixtyFourBitRange) {
  EXPECT_EQ(StrToInt64(u"9223372036854775807"), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(StrToInt64(u"-9223372036854775808"), std::numeric_limits<int64_t>::min());
  // These digits are -1 in 32 bits but 4294967295 here. Sixteen F digits fill the width and give
  // -1; a 65th bit throws.
  EXPECT_EQ(StrToInt64(u"$FFFFFFFF"), 0xFFFFFFFFLL);
  EXPECT_EQ(StrToInt64(u"$FFFFFFFFFFFFFFFF"), -1);
  EXPECT_THROW(StrToInt64(u"9223372036854775808"), EConvertError);
  EXPECT_THROW(StrToInt64(u"$10000000000000000"), EConvertError);
}

TEST(IntToHex, WritesTheBitsOfTheValuesWidth) {
  EXPECT_EQ(IntToHex(255, 2), u"FF");
  EXPECT_EQ(IntToHex(255, 4), u"00FF");
  // The digit count is a minimum: a longer value is not cut, and 0 still yields one digit.
  EXPECT_EQ(IntToHex(0x1234, 2), u"1234");
  EXPECT_EQ(IntToHex(0, 0), u"0");
  // Negative values show their type's full width, 8 digits for int and 16 for int64_t.
  EXPECT_EQ(IntToHex(-1, 2), u"FFFFFFFF");
  EXPECT_EQ(IntToHex(int64_t{-1}, 0), u"FFFFFFFFFFFFFFFF");
  EXPECT_EQ(IntToHex(uint64_t{0xABCDEF}, 8), u"00ABCDEF");
  // A 32-bit value written in hexadecimal reads back as the same 32-bit value.
  for (int32_t v : {std::numeric_limits<int32_t>::min(), -2, -1, 0, 0x7FFFFFFF}) {
    EXPECT_EQ(StrToInt(u"$" + IntToHex(v, 8)), v);
  }
}

TEST(IntToStr, CoversTheFullRanges) {
  EXPECT_EQ(IntToStr(std::numeric_limits<int64_t>::min()), u"-9223372036854775808");
  EXPECT_EQ(IntToStr(0), u"0");
  EXPECT_EQ(UIntToStr(std::numeric_limits<uint64_t>::max()), u"18446744073709551615");
}

TEST(Trim, RemovesBlanksAndControlCharactersAtTheEnds) {
  struct Case {
    UnicodeView text, both, left, right;
  };
  // Characters up to the space go, control characters included, but the no-break space U+00A0
  // stays.
  const Case cases[] = {
      {u"  a b \t\r\n", u"a b", u"a b \t\r\n", u"  a b"},
      {u"\x01x\x1F", u"x", u"x\x1F", u"\x01x"},
      {u" \t ", u"", u"", u""},
      {u"", u"", u"", u""},
      {u"\u00A0a\u00A0", u"\u00A0a\u00A0", u"\u00A0a\u00A0", u"\u00A0a\u00A0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Trim(c.text), c.both);
    EXPECT_EQ(TrimLeft(c.text), c.left);
    EXPECT_EQ(TrimRight(c.text), c.right);
  }
}

TEST(CaseHandling, ChangesOnlyAsciiLetters) {
  // '{', '@' and '[' sit right beside the letter ranges, so a range test off by one would change
  // them.
  EXPECT_EQ(UpperCase(u"stra\u00DFe_z{"), u"STRA\u00DFE_Z{");
  EXPECT_EQ(LowerCase(u"\u00C4BC@["), u"\u00C4bc@[");
}

TEST(CaseHandling, ComparisonSigns) {
  struct Case {
    UnicodeView a, b;
    int text, str;  // expected signs of CompareText and CompareStr
  };
  // "_" is 0x5F, below 'a' (0x61) but above 'A' (0x41): its sign flips in CompareText because
  // letters are folded to upper case.
  const Case cases[] = {
      {u"abc", u"ABC", 0, 1}, {u"a", u"b", -1, -1},  {u"B", u"a", 1, -1},
      {u"ab", u"abc", -1, -1}, {u"_", u"a", 1, -1},  {u"", u"", 0, 0},
      {u"\u00E4", u"\u00C4", 1, 1},
  };
  const auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (const auto& c : cases) {
    SCOPED_TRACE(toUtf8(c.a) + " / " + toUtf8(c.b));
    EXPECT_EQ(sign(CompareText(c.a, c.b)), c.text);
    EXPECT_EQ(sign(CompareText(c.b, c.a)), -c.text);
    EXPECT_EQ(sign(CompareStr(c.a, c.b)), c.str);
    EXPECT_EQ(SameText(c.a, c.b), c.text == 0);
  }
}

}  // namespace
}  // namespace zorva
