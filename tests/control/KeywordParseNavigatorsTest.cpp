// The navigators of a control after a parse of many paragraphs: their cached run indexes go
// exactly as when each paragraph's change is told at once.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "HighlightFixture.h"
#include "text_model/DynStyle.h"

namespace zorva {
namespace {

struct HeldBackInvalidation : test::HighlightFixture {
  std::vector<std::unique_ptr<TZorvaNavigator>> navs;
  HeldBackInvalidation() {
    load(u"one\r\ntwo two\r\nthree\r\nfour four");  // paragraphs start at 0, 5, 14, 21
    for (const int32_t pos : {0, 2, 5, 9, 13, 14, 20, 21, 26, 30}) {
      navs.push_back(std::make_unique<TZorvaNavigator>(&memo));
      navs.back()->setPos(pos);
      navs.back()->resolve();
    }
  }
  // Gives every navigator caches that a drop shows.
  void setCaches() {
    for (auto& nav : navs) nav->fDynNb = nav->fParLine = 7;
  }
  std::vector<std::pair<int32_t, int32_t>> caches() const {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const auto& nav : navs) out.emplace_back(nav->fDynNb, nav->fParLine);
    return out;
  }
};

TEST_F(HeldBackInvalidation, DropsWhatTheCallsMadeInTurnDrop) {
  // (fromPos, toPar) calls, in and out of paragraph order, overlapping and not.
  const std::vector<std::vector<std::pair<int32_t, int32_t>>> cases = {
      {},
      {{2, 0}},
      {{9, 1}, {20, 2}},
      {{0, 0}, {5, 1}, {14, 2}, {21, 3}},
      {{26, 3}, {6, 1}},
      {{13, 3}, {2, 0}, {30, 3}},
      {{14, 1}, {9, 2}},
  };
  for (const auto& calls : cases) {
    setCaches();
    for (const auto& [from, to] : calls) InvalidateNavs(memo.getNavigators(), from, to);
    const auto expected = caches();
    setCaches();
    {
      TPendingNavInvalidation pending(memo.getNavigators());
      for (const auto& [from, to] : calls) pending.Add(from, to);
      pending.Apply();
      EXPECT_EQ(caches(), expected) << calls.size();
      setCaches();
      pending.Apply();  // applied calls are forgotten
      const std::vector<std::pair<int32_t, int32_t>> untouched(navs.size(), {7, 7});
      EXPECT_EQ(caches(), untouched);
      for (const auto& [from, to] : calls) pending.Add(from, to);
    }
    EXPECT_EQ(caches(), expected) << "held calls are made when it goes";
  }
}

}  // namespace
}  // namespace zorva
