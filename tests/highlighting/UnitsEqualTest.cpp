#include <gtest/gtest.h>

#include <string>

#include "highlighting/HighlightRuns.h"

namespace zorva {
namespace {

// Every length around the four-unit steps, with one unit changed at each place in turn: only
// a change inside the compared length makes the texts differ.
TEST(UnitsEqual, FindsADifferenceAtEveryPlaceOfEveryLength) {
  const std::u16string text = u"abcdefghijk\u00e9\u4e2d";
  for (size_t n = 0; n <= text.size(); ++n) {
    EXPECT_TRUE(UnitsEqual(text.data(), text.data(), n)) << n;
    for (size_t changed = 0; changed < text.size(); ++changed) {
      std::u16string other = text;
      other[changed] = static_cast<char16_t>(other[changed] ^ 0x100);  // high byte only
      EXPECT_EQ(UnitsEqual(text.data(), other.data(), n), changed >= n) << n << " " << changed;
    }
  }
}

}  // namespace
}  // namespace zorva
