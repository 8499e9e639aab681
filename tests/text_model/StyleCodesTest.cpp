/*
 * Checks that style codes toggle font styles, and that codes can be removed from text altogether
 * or only where they cancel out.
 */
#include <gtest/gtest.h>

#include "text_model/StyleCodes.h"

namespace zorva {
namespace {

TEST(StyleCodes, EachCodeTogglesItsStyle) {
  const std::pair<char16_t, TZorvaFontStyle> codes[] = {
      {1, zfsItalic}, {2, zfsBold}, {3, zfsHighlight}, {4, zfsAltFont}, {21, zfsUnderline}};
  for (const auto& [code, style] : codes) {
    TZorvaFontStyles s;
    XORStyleCode(s, code);
    EXPECT_EQ(s, TZorvaFontStyles{style}) << int(code);
    XORStyleCode(s, code);
    EXPECT_TRUE(s.empty());
  }
  // 0, 5, 20 and 22 border the valid codes 1 to 4 and 21.
  for (char16_t other : {char16_t(0), char16_t(5), char16_t(20), char16_t(22), char16_t(u'a')}) {
    TZorvaFontStyles s{zfsBold};
    XORStyleCode(s, other);
    EXPECT_EQ(s, TZorvaFontStyles{zfsBold}) << int(other);
  }
}

TEST(StyleCodes, StripCodesAndCancellingPairs) {
  // The literal is split because "a" and "b" would otherwise be read as further hex digits.
  EXPECT_EQ(StripCodes(u"\x02" u"a\x15" u"b"), u"ab");
  UnicodeString text = u"\x02\x01\x02x\x02y\x02";
  // Only the first run shrinks; later codes are separated by text. The result tells whether
  // anything was removed, so a second pass returns false.
  EXPECT_TRUE(StripCancellingCodes(text));
  EXPECT_EQ(text, u"\x01x\x02y\x02");
  EXPECT_FALSE(StripCancellingCodes(text));
}

}  // namespace
}  // namespace zorva
