#include "highlighting/UnitScan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zorva {
namespace {

// Every index in [from, end) where a unit of a is in unitsA or one of b in unitsB, found by
// repeated scans, against a plain loop.
void expectScanFindsAll(const std::u16string& a, const std::u16string& unitsA, const std::u16string& b,
                        const std::u16string& unitsB) {
  TUnitSet setA;
  TUnitSet setB;
  for (char16_t c : unitsA) setA.include(c);
  for (char16_t c : unitsB) setB.include(c);
  for (size_t from = 0; from <= a.size(); ++from) {
    std::vector<size_t> expected;
    for (size_t i = from; i < a.size(); ++i)
      if (unitsA.find(a[i]) != std::u16string::npos || unitsB.find(b[i]) != std::u16string::npos) expected.push_back(i);
    std::vector<size_t> found;
    for (size_t i = from; (i = FindUnitOfEither(a.data(), setA, b.data(), setB, i, a.size())) < a.size(); ++i) {
      // Past kExact units the set may answer "maybe": only those places may be extra.
      if (std::find(expected.begin(), expected.end(), i) == expected.end()) {
        EXPECT_TRUE(setA.mayContain(a[i]) || setB.mayContain(b[i])) << i;
        continue;
      }
      found.push_back(i);
    }
    EXPECT_EQ(found, expected) << "from " << from;
  }
}

TEST(UnitScan, FindsEveryPlaceInLongAndShortTextsAndAtTheirEnds) {
  const std::u16string text = u"int x = 'a'; /* c */ s = \"q\\\"\"; // end/";
  for (size_t n : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, static_cast<unsigned>(text.size())}) {
    const std::u16string a = text.substr(0, n);
    expectScanFindsAll(a, u"/\"'", a, u"");
  }
}

TEST(UnitScan, SearchesTheSecondTextForItsOwnUnits) {
  const std::u16string plain = u"abc/def*GHI'jkl/mnopqrstuvwxyz";
  std::u16string upper = plain;
  for (char16_t& c : upper)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  expectScanFindsAll(plain, u"/", upper, u"KQ");
  expectScanFindsAll(plain, u"", upper, u"A*Z");
}

TEST(UnitScan, WideUnitsAndMoreUnitsThanHeldExactly) {
  const std::u16string text = u"\u4e2d\u6587 and \u00e9t\u00e9, x\uffffy\u0100 0123456789";
  expectScanFindsAll(text, u"\u4e2d\u00e9\uffff", text, u"");
  expectScanFindsAll(text, u"0123456789,\u0100", text, u"");  // 12 units: the set answers "maybe"
}

TEST(UnitScan, EmptySetsFindNothing) {
  const std::u16string text = u"nothing to find here at all";
  EXPECT_EQ(FindUnitOfEither(text.data(), TUnitSet(), text.data(), TUnitSet(), 0, text.size()), text.size());
}

}  // namespace
}  // namespace zorva
