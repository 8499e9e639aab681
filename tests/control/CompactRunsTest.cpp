// The compact runs keep every run as the full records did: digests of all runs (each field of
// every start record and run, with its offset, as DynText writes them) after loading, random
// edits re-highlighted as typed, and application styles, recorded when runs were stored as full
// records in chunks.
#include <gtest/gtest.h>

#include <random>

#include "HighlightFixture.h"
#include "text_model/DynStyle.h"

namespace zorva {
namespace {

struct TDigest {
  uint64_t Value = 0xCBF29CE484222325u;  // FNV-1a
  void add(int64_t v) {
    for (int i = 0; i < 8; ++i, v >>= 8) Value = (Value ^ static_cast<uint8_t>(v)) * 0x100000001B3u;
  }
  void add(const DynInfoRec& r, int32_t offset) {
    for (const int64_t v : {int64_t{offset}, int64_t{r.DynStyle}, int64_t{r.Level}, int64_t{r.CollpsLevel},
                            int64_t{r.CollpsState}, int64_t{r.Backgnd}, int64_t{r.Foregnd}, int64_t{r.Context},
                            int64_t{r.Cursor}, int64_t{r.StartKlen}, int64_t{r.StopKLen}})
      add(v);
    for (const int16_t k : r.KeyIndex) add(k);
  }
};

// Every paragraph's start record (or that it has the default) and runs.
uint64_t runsDigest(const TParagraphsList& list) {
  TDigest d;
  for (int32_t p = 0; p < list.getCount(); ++p) {
    const ParInfo* par = list.par(p);
    const DynInfoRec* start = GetStartDynAttrib(par);
    if (start == DefaultDynInfo()) d.add(-1);
    else d.add(*start, 0);
    const TDynInfoArray& runs = GetDynArray(par);
    d.add(static_cast<int64_t>(runs.size()));
    for (size_t i = 0; i < runs.size(); ++i) d.add(runs.Get(i), runs.Offset(i));
  }
  return d.Value;
}

struct CompactRuns : test::HighlightFixture {
  CompactRuns() {
    TKeywordList& words = memo.getKeywords();
    static const char16_t* const kWords[] = {u"if", u"for", u"int", u"return", u"ab", u"while"};
    int32_t context = 0;
    for (const char16_t* w : kWords) {
      ++context;
      words.AddKeyWord(w, {woWholeWordsOnly}, {}, context, 0, clNone, 0x10 * context);
    }
    words.AddKeyWord(u"x", {}, {}, 9, 0, 0xFFFF, clNone);  // inside words too: nests in sections
    TStartStopKeyList& sections = memo.getStartStopKeys();
    sections.AddStartStopKey(u"/*", u"*/", {woMatchCase}, {}, 20, 0, clNone, 0x808080, false);
    sections.AddStartStopKey(u"//", u"", {woMatchCase}, {}, 21, 0, clNone, 0x808080, true);
    sections.AddStartStopKey(u"\"", u"\"", {woMatchCase}, {}, 22, 0, clNone, 0xFF0000, true);
    sections.AddStartStopKey(u"(", u")", {woMatchCase}, {}, 23, 0, clNone, clNone, false);
  }

  // An application style over [from, to): a colour of its own, so that many records differ.
  void applicationStyle(int32_t from, int32_t to, int32_t colour, bool active) {
    TZorvaNavigator a(&memo);
    TZorvaNavigator b(&memo);
    a.setPos(from);
    b.setPos(to);
    DynInfoRec rec;
    rec.Level = -1;
    rec.DynStyle = 1;
    rec.Backgnd = colour;
    rec.Context = 100 + colour % 7;
    SetDynStyleP(memo.getIParList(), a, b, rec, active, true);
    InvalidateNavs(memo.getNavigators(), from, memo.getIParList().getCount() - 1);
    memo.DoDynParse(0, memo.getParagraphCount() - 1, false);
  }
};

UnicodeString generatedSource(std::mt19937& random, int lines) {
  static const char16_t* const kPieces[] = {u"if ", u"for (", u"int x", u") ", u"return ab; ", u"/* ", u" */",
                                            u"// note ", u"\"str x\" ", u"while", u"abc ", u"(x(y)) ", u" "};
  UnicodeString text;
  for (int line = 0; line < lines; ++line) {
    for (uint32_t n = random() % 9; n > 0; --n) text += kPieces[random() % std::size(kPieces)];
    text += u"\r\n";
  }
  return text;
}

// Digests after loading, after each tenth edit and at the end, folded into one.
uint64_t scenarioDigest(CompactRuns& t, uint32_t seed) {
  static const char16_t* const kTyped[] = {u"/*", u"*/", u"//", u"\"", u"\r\n", u"if", u"for", u" ", u"x",
                                           u"(",  u")",  u"ab", u"\r\n\r\n", u"int y; /* a\r\nb */"};
  std::mt19937 random(seed);
  t.load(generatedSource(random, 300));
  TDigest all;
  all.add(static_cast<int64_t>(runsDigest(t.memo.getIParList())));
  for (int step = 0; step < 300; ++step) {
    const int32_t length = t.memo.getCharCount();
    const auto pos = static_cast<int32_t>(random() % static_cast<uint32_t>(length + 1));
    switch (random() % 6) {
      case 0:
        t.edit(pos, std::min<int32_t>(length - pos, static_cast<int32_t>(random() % 12)), u"");
        break;
      case 1: {
        const int32_t to = std::min<int32_t>(length, pos + static_cast<int32_t>(random() % 40));
        const auto colour = static_cast<int32_t>(random() % 1000);
        const bool active = random() % 4 != 0;  // one call after the other: arguments have no order
        t.applicationStyle(pos, to, colour, active);
        break;
      }
      default:
        t.edit(pos, 0, kTyped[random() % std::size(kTyped)]);
    }
    if (step % 10 == 9) all.add(static_cast<int64_t>(runsDigest(t.memo.getIParList())));
  }
  t.memo.ReApplyKeywords();
  t.memo.DoDynParse(0, t.memo.getParagraphCount() - 1, false);
  all.add(static_cast<int64_t>(runsDigest(t.memo.getIParList())));
  return all.Value;
}

TEST_F(CompactRuns, RunsAreThoseOfFullRecordsAfterRandomEdits) {
  const struct {
    uint32_t seed;
    uint64_t digest;  // recorded with full records
  } cases[] = {{1, 3636072454202577197u}, {2, 11555776402492189413u}, {3, 10204754635366169838u}};
  for (const auto& c : cases) {
    EXPECT_EQ(scenarioDigest(*this, c.seed), c.digest) << "seed " << c.seed;
    memo.CheckIntegrity();
  }
}

}  // namespace
}  // namespace zorva
