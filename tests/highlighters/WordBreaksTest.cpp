// Word breaks read from the delimiter bits agree with the units they were built from, across
// 64-unit words and the vector blocks, for units of every width.
#include <gtest/gtest.h>

#include <random>

#include "highlighting/WordBreaks.h"
#include "highlighters/CPPHighlighter.h"
#include "text_model/Navigator.h"

namespace zorva {
namespace {

TEST(WordBreaks, BitsAndWalksAgreeWithTheUnits) {
  const TSysCharSet delimiters = CPPDelimiters() + TSysCharSet{200, 255};
  const TWordBreaks::TTable table = TWordBreaks::TableOf(delimiters);
  const char16_t pool[] = {u'a', u' ', u'(', u'.', u'_', u'\t', u'}', 200, 255, 256, 0x20FF, 0x8028, 0xFFFF, u'x'};
  std::mt19937 random(7);
  TWordBreaks breaks;
  for (const int32_t length : {0, 1, 15, 16, 17, 24, 31, 32, 33, 47, 63, 64, 65, 90, 95, 96, 97, 127, 128, 200, 1000}) {
    std::u16string text(static_cast<size_t>(length), u'a');
    for (char16_t& c : text) c = pool[random() % std::size(pool)];
    breaks.Build(text.data(), length, table);
    const auto delimiter = [&](int32_t p) { return delimiters.contains(zmChar(text[static_cast<size_t>(p)])); };
    for (int32_t p = 0; p <= length; ++p) {
      if (p < length) {
        ASSERT_EQ(breaks.isDelimiter(p), delimiter(p)) << "length " << length << " at " << p;
      }
      int32_t end = p;
      while (end < length && !delimiter(end)) ++end;
      int32_t next = p;
      while (next < length && delimiter(next)) ++next;
      ASSERT_EQ(breaks.wordEnd(p), end) << "length " << length << " at " << p;
      ASSERT_EQ(breaks.nextWord(p), next) << "length " << length << " at " << p;
    }
  }
}

}  // namespace
}  // namespace zorva
