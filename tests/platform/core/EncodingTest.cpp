/*
 * Checks the conversion between UTF-16 text and bytes in the shared TEncoding instances, their
 * properties, their lookup by code page and the detection of byte order marks. Expected bytes are
 * written out by hand, so that an encoder and a decoder with the same mistake cannot hide it in a
 * round trip. The instances are compared by pointer, since repeated requests must give the same
 * object. The last tests fix what malformed UTF-8, unpaired surrogates and odd byte counts turn
 * into.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Encoding.h"
#include "platform/core/Exceptions.h"

namespace zorva {
namespace {

using Bytes = std::vector<uint8_t>;

// Latin-1 (e acute, sharp s), BMP (euro, CJK) and a supplementary character (U+1F600).
const UnicodeString kMixed = u"a\u00E9\u00DF\u20AC\u4E2D\U0001F600z";

UnicodeString decode(const TEncoding* encoding, const Bytes& bytes) {
  return encoding->GetChars(bytes.data(), bytes.size());
}

TEST(Encoding, UnicodeEncodingsRoundTripEveryCharacter) {
  for (TEncoding* encoding :
       {TEncoding::UTF8(), TEncoding::Unicode(), TEncoding::BigEndianUnicode(), TEncoding::Default()}) {
    SCOPED_TRACE(toUtf8(encoding->EncodingName()));
    const Bytes bytes = encoding->GetBytes(kMixed);
    EXPECT_EQ(decode(encoding, bytes), kMixed);
    EXPECT_EQ(encoding->GetByteCount(kMixed), bytes.size());
    // Counts UTF-16 units, not characters: kMixed has 7 characters but 8 units, as U+1F600 takes
    // two.
    EXPECT_EQ(encoding->GetCharCount(bytes.data(), bytes.size()), kMixed.size());
  }
}

TEST(Encoding, ByteFormsOfEachEncoding) {
  const UnicodeString text = u"A\u00E9\U0001F600";
  EXPECT_EQ(TEncoding::UTF8()->GetBytes(text), (Bytes{0x41, 0xC3, 0xA9, 0xF0, 0x9F, 0x98, 0x80}));
  // U+1F600 becomes a surrogate pair: 0x1F600 - 0x10000 = 0xF600, whose upper ten bits 0x3D give
  // D83D and lower ten bits 0x200 give DE00. Each unit is then stored low byte first.
  EXPECT_EQ(TEncoding::Unicode()->GetBytes(text), (Bytes{0x41, 0, 0xE9, 0, 0x3D, 0xD8, 0x00, 0xDE}));
  EXPECT_EQ(TEncoding::BigEndianUnicode()->GetBytes(text), (Bytes{0, 0x41, 0, 0xE9, 0xD8, 0x3D, 0xDE, 0x00}));
  // A character the encoding lacks becomes one question mark, even when it takes two UTF-16 units.
  EXPECT_EQ(TEncoding::GetEncoding(28591)->GetBytes(text), (Bytes{0x41, 0xE9, '?'}));
  EXPECT_EQ(TEncoding::ASCII()->GetBytes(text), (Bytes{0x41, '?', '?'}));
}

TEST(Encoding, SingleByteEncodingsMapBytesToCharacters) {
  const Bytes all = {0x00, 0x41, 0x7F, 0x80, 0xE9, 0xFF};
  // The length is passed because the literal starts with a NUL, which would otherwise end the
  // string at once.
  EXPECT_EQ(decode(TEncoding::GetEncoding(28591), all), UnicodeString(u"\0A\x7F\x80\u00E9\u00FF", 6));
  // Bytes above 0x7F have no ASCII meaning and decode to a question mark each, so such bytes do
  // not survive a round trip.
  EXPECT_EQ(decode(TEncoding::ASCII(), all), UnicodeString(u"\0A\x7F???", 6));
  const UnicodeString latin = u"caf\u00E9 \u00FF";
  EXPECT_EQ(decode(TEncoding::GetEncoding(28591), TEncoding::GetEncoding(28591)->GetBytes(latin)), latin);
}

TEST(Encoding, PropertiesOfTheSharedInstances) {
  struct Case {
    TEncoding* encoding;
    uint32_t codePage;
    Bytes preamble;
    bool singleByte;
  };
  // UTF8 and ANSI share code page 65001 but differ in the preamble: only the former has a mark.
  // They must stay separate objects, as the checks after the loop confirm.
  const Case cases[] = {
      {TEncoding::UTF8(), 65001, {0xEF, 0xBB, 0xBF}, false},
      {TEncoding::Unicode(), 1200, {0xFF, 0xFE}, false},
      {TEncoding::BigEndianUnicode(), 1201, {0xFE, 0xFF}, false},
      {TEncoding::ASCII(), 20127, {}, true},
      {TEncoding::ANSI(), 65001, {}, false},
      {TEncoding::GetEncoding(28591), 28591, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codePage);
    EXPECT_EQ(c.encoding->CodePage(), c.codePage);
    EXPECT_EQ(c.encoding->GetPreamble(), c.preamble);
    EXPECT_EQ(c.encoding->IsSingleByte(), c.singleByte);
    EXPECT_TRUE(TEncoding::IsStandardEncoding(c.encoding));
  }
  EXPECT_EQ(TEncoding::Default(), TEncoding::ANSI());
  EXPECT_NE(TEncoding::Default(), TEncoding::UTF8());
  EXPECT_FALSE(TEncoding::IsStandardEncoding(nullptr));
}

TEST(Encoding, GetEncodingByCodePage) {
  EXPECT_EQ(TEncoding::GetEncoding(65001), TEncoding::UTF8());
  EXPECT_EQ(TEncoding::GetEncoding(1200), TEncoding::Unicode());
  EXPECT_EQ(TEncoding::GetEncoding(1201), TEncoding::BigEndianUnicode());
  EXPECT_EQ(TEncoding::GetEncoding(20127), TEncoding::ASCII());
  // Both calls must return the same object, not a new one each time.
  EXPECT_EQ(TEncoding::GetEncoding(28591), TEncoding::GetEncoding(28591));
  // An unsupported code page throws; there is no silent fallback to the default encoding.
  EXPECT_THROW(TEncoding::GetEncoding(1252), EEncodingError);
  EXPECT_THROW(TEncoding::GetEncoding(0), EEncodingError);
}

TEST(Encoding, GetBufferEncodingDetectsMarks) {
  TEncoding* const fallback = TEncoding::ASCII();  // distinct from every marked encoding
  struct Case {
    const char* name;
    Bytes buffer;
    TEncoding* given;
    TEncoding* expected;
    size_t markLength;
  };
  // A null encoding asks for detection, which falls back when no complete mark is found. A given
  // encoding is never replaced, and only its own mark is counted. The result is the number of
  // bytes to skip before decoding, so FF FE in front of text declared as UTF-8 gives 0.
  const Case cases[] = {
      {"utf-8 mark", {0xEF, 0xBB, 0xBF, 0x41}, nullptr, TEncoding::UTF8(), 3},
      {"utf-8 mark only", {0xEF, 0xBB, 0xBF}, nullptr, TEncoding::UTF8(), 3},
      {"utf-16 le mark", {0xFF, 0xFE, 0x41, 0x00}, nullptr, TEncoding::Unicode(), 2},
      {"utf-16 be mark", {0xFE, 0xFF, 0x00, 0x41}, nullptr, TEncoding::BigEndianUnicode(), 2},
      {"no mark", {0x41, 0x42, 0x43}, nullptr, fallback, 0},
      {"empty", {}, nullptr, fallback, 0},
      {"one byte", {0xFF}, nullptr, fallback, 0},
      {"cut utf-8 mark", {0xEF, 0xBB}, nullptr, fallback, 0},
      {"given, its mark", {0xEF, 0xBB, 0xBF, 0x41}, TEncoding::UTF8(), TEncoding::UTF8(), 3},
      {"given, other mark", {0xFF, 0xFE, 0x41, 0x00}, TEncoding::UTF8(), TEncoding::UTF8(), 0},
      {"given le, be mark", {0xFE, 0xFF, 0x00, 0x41}, TEncoding::Unicode(), TEncoding::Unicode(), 0},
      {"given, cut mark", {0xFF}, TEncoding::Unicode(), TEncoding::Unicode(), 0},
      {"given without mark", {0xEF, 0xBB, 0xBF}, TEncoding::ANSI(), TEncoding::ANSI(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy, because the call writes the detected encoding back through this argument.
    TEncoding* encoding = c.given;
    EXPECT_EQ(TEncoding::GetBufferEncoding(c.buffer.data(), c.buffer.size(), encoding, fallback), c.markLength);
    EXPECT_EQ(encoding, c.expected);
  }
  TEncoding* encoding = nullptr;
  const uint8_t plain[] = {'x'};
  EXPECT_EQ(TEncoding::GetBufferEncoding(plain, 1, encoding), 0u);
  EXPECT_EQ(encoding, TEncoding::Default());
}

TEST(Encoding, InvalidUtf8BecomesReplacementCharacters) {
  struct Case {
    const char* name;
    std::string bytes;
    UnicodeString expected;
  };
  // Each byte that belongs to no valid sequence gives one U+FFFD, and decoding goes on at the next
  // byte, so the z after E2 82 survives. C0 AF would spell 0x2F in two bytes, ED A0 80 would be
  // the surrogate D800, and F4 90 80 80 would be 0x110000, just past the last code point.
  const Case cases[] = {
      {"stray continuation", "a\x80z", u"a\uFFFDz"},
      {"invalid lead byte", "a\xFFz", u"a\uFFFDz"},
      {"cut at the end", "a\xC3", u"a\uFFFD"},
      {"cut before ascii", "\xE2\x82z", u"\uFFFD\uFFFDz"},
      {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes bytes(c.bytes.begin(), c.bytes.end());
    EXPECT_EQ(decode(TEncoding::UTF8(), bytes), c.expected);
  }
}

TEST(Encoding, UnpairedSurrogatesAndOddBytes) {
  // The literal is split because a hex escape takes in every hex digit that follows, and b is one.
  const UnicodeString lone = u"a\xD800" u"b\xDC00";
  // EF BF BD is U+FFFD in UTF-8, so the surrogate itself is lost here.
  EXPECT_EQ(TEncoding::UTF8()->GetBytes(lone), (Bytes{'a', 0xEF, 0xBF, 0xBD, 'b', 0xEF, 0xBF, 0xBD}));
  EXPECT_EQ(TEncoding::ASCII()->GetBytes(lone), (Bytes{'a', '?', 'b', '?'}));
  // UTF-16 keeps unpaired surrogates as they are and ignores an odd trailing byte.
  EXPECT_EQ(decode(TEncoding::Unicode(), TEncoding::Unicode()->GetBytes(lone)), lone);
  EXPECT_EQ(decode(TEncoding::Unicode(), Bytes{0x41, 0x00, 0x42}), u"A");
  EXPECT_EQ(decode(TEncoding::BigEndianUnicode(), Bytes{0x00, 0x41, 0x00}), u"A");
}

}  // namespace
}  // namespace zorva
