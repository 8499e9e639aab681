// Long random edit sequences applied to the store and to a plain string must agree.
#include <gtest/gtest.h>

#include <random>

#include "EditFixture.h"
#include "StoreFixture.h"
#include "platform/core/Exceptions.h"
#include "platform/headless/MeasuringCanvas.h"
#include "text_model/BlockLevels.h"
#include "text_model/StoreIntegrity.h"

namespace zorva {
namespace {

using test::TFakeMemo;

// The plain model: the text with every break as CR LF, and the style codes' effect.
struct PlainModel {
  UnicodeString text;
  bool staticFormat = false;

  static UnicodeString normalized(UnicodeView t) {
    UnicodeString out;
    for (size_t i = 0; i < t.size(); ++i) {
      const char16_t c = t[i];
      if (c != u'\r' && c != u'\n') {
        out += c;
        continue;
      }
      out += u"\r\n";
      if (i + 1 < t.size() && (t[i + 1] == u'\r' || t[i + 1] == u'\n') && t[i + 1] != c) ++i;
    }
    return out;
  }

  void replace(int32_t a, int32_t b, UnicodeView t) {
    const UnicodeString inserted = normalized(t);
    TZorvaFontStyles f;
    if (staticFormat) {
      for (char16_t c : inserted) XORStyleCode(f, c);
      for (int32_t i = a; i < b; ++i) XORStyleCode(f, text[static_cast<size_t>(i)]);
    }
    UnicodeString restore;
    for (const auto& [style, code] : {std::pair{zfsUnderline, kCodeUnderline}, {zfsItalic, kCodeItalic},
                                      {zfsBold, kCodeBold}, {zfsHighlight, kCodeHighlight}, {zfsAltFont, kCodeAltFont}})
      if (f.contains(style)) restore += code;
    text = text.substr(0, static_cast<size_t>(a)) + inserted + restore + text.substr(static_cast<size_t>(b));
  }
};

UnicodeString randomText(std::mt19937& random) {
  static const char16_t* parts[] = {u"a", u"bc", u" ", u"\t", u"\r\n", u"\n", u"\r", u"\n\r", u"\x02", u"\x15",
                                    u"\x01", u"word", u"\xD83D\xDE00", u"\f"};
  UnicodeString t;
  const int n = static_cast<int>(random() % 6);
  for (int i = 0; i < n; ++i) t += parts[random() % 14];
  if (random() % 120 == 0) t += UnicodeString(70000, u'L');
  return t;
}

// The display lines as formatting makes them: TotalColumns is the store's (a compact
// paragraph reports its length).
std::vector<std::vector<LineInfo>> formattedLines(TParagraphsList& store) {
  auto lines = test::allLines(store);
  for (auto& par : lines)
    for (LineInfo& line : par) line.TotalColumns = 0;
  return lines;
}

// The lines a fresh store holding the same text gets from formatting it whole.
std::vector<std::vector<LineInfo>> freshLines(const UnicodeString& text, bool staticFormat, TCanvas& canvas,
                                              int32_t width) {
  TFakeMemo fresh;
  fresh.Store.setStaticFormat(staticFormat);
  fresh.setText(text);
  test::formatPending(fresh, canvas, width);
  return formattedLines(fresh.Store);
}

// A random block operation: make (a crossing block is refused), fold, unfold or remove.
void foldRandomly(TParagraphsList& store, std::mt19937& random) {
  const auto count = static_cast<uint32_t>(store.getCount());
  const auto p = static_cast<int32_t>(random() % count);
  const int32_t level = 1 + static_cast<int32_t>(random() % 3);
  switch (random() % 5) {
    case 0:
    case 1:
      try {
        store.MakeCollapsibleBlock(p, std::min(p + static_cast<int32_t>(random() % 8), static_cast<int32_t>(count) - 1));
      } catch (const Exception&) {
      }
      break;
    case 2: store.CollapseExpandPar(p, level, level, true); break;
    case 3: store.CollapseExpandPar(p, level, level, false); break;
    default: store.RemoveCollapsibleBlock(p);
  }
}

void expandEverything(TParagraphsList& store) {
  for (int32_t p = 0; p < store.getCount(); ++p)
    for (int32_t level = zmsGetParBlockStartLevel(store.par(p)) + 1; level <= zmsGetParBlockLevel(store.par(p)); ++level)
      store.CollapseExpandBlock(p, level, false);
}

void runModel(bool staticFormat, unsigned seed, bool withBlocks = false) {
  std::mt19937 random(seed);
  TFakeMemo memo;
  memo.Store.setStaticFormat(staticFormat);
  PlainModel model;
  model.staticFormat = staticFormat;
  memo.setText(u"");
  TMeasuringCanvas canvas;
  canvas.Logging = false;
  canvas.setCharWidth(u'i', 3);
  canvas.setKerning(u'w', u'o', -2);
  constexpr int32_t width = 400;
  // Navigators that follow the edits, with the positions the after-edit rule gives them.
  std::vector<std::pair<TZorvaNavigator*, int32_t>> watched;
  for (int k = 0; k < 4; ++k) {
    auto* nav = new TZorvaNavigator(&memo);
    nav->AdjustRight = k % 2 == 1;
    watched.emplace_back(nav, 0);
  }
  for (int step = 0; step < 600; ++step) {
    const auto size = static_cast<int32_t>(model.text.size());
    int32_t a = static_cast<int32_t>(random() % static_cast<uint32_t>(size + 1));
    int32_t b = std::min<int32_t>(size, a + static_cast<int32_t>(random() % 12));
    if (random() % 4 == 0) b = a;
    // Never start or end on the LF of a break.
    if (a > 0 && model.text[static_cast<size_t>(a - 1)] == u'\r' && a < size && model.text[static_cast<size_t>(a)] == u'\n') --a;
    if (b > 0 && model.text[static_cast<size_t>(b - 1)] == u'\r' && b < size && model.text[static_cast<size_t>(b)] == u'\n') --b;
    if (b < a) b = a;
    const UnicodeString t = randomText(random);
    if (withBlocks) {
      foldRandomly(memo.Store, random);
      test::formatPending(memo, canvas, width);
      ASSERT_EQ(test::wholeText(memo), model.text) << "step " << step << ": folding changed the text";
      const auto violation = FindStoreViolation(memo.Store);
      ASSERT_FALSE(violation.has_value()) << "step " << step << ": invariant " << violation->Code << " after folding";
    }
    for (auto& [nav, expected] : watched)
      if (step % 7 == 0) {
        expected = static_cast<int32_t>(random() % static_cast<uint32_t>(size + 1));
        nav->setPos(expected);
        nav->getParNumber();
      }
    const auto r = test::replaceRange(memo, a, b, t);
    test::formatPending(memo, canvas, width);
    const auto before = static_cast<int32_t>(model.text.size());
    model.replace(a, b, t);
    const int32_t delta = static_cast<int32_t>(model.text.size()) - before;
    ASSERT_EQ(r.lengthChange, delta) << "step " << step;
    for (auto& [nav, expected] : watched) {
      if (expected > b) expected += delta;
      else if (expected >= a) expected = nav->AdjustRight ? b + delta : a;
    }
    ASSERT_EQ(test::wholeText(memo), model.text) << "step " << step;
    const auto violation = FindStoreViolation(memo.Store);
    ASSERT_FALSE(violation.has_value()) << "step " << step << ": invariant " << violation->Code;
    if (step % 30 == 0 || step == 599) {
      if (withBlocks) {
        expandEverything(memo.Store);
        test::formatPending(memo, canvas, width);
        ASSERT_EQ(memo.Store.fVisibleLineCount, memo.Store.fTrueLineCount) << "step " << step;
      }
      ASSERT_TRUE(formattedLines(memo.Store) == freshLines(model.text, staticFormat, canvas, width))
          << "step " << step << ": incremental formatting differs from a fresh one";
    }
    for (auto& [nav, expected] : watched) {
      ASSERT_EQ(nav->getPos(), expected) << "step " << step;
      const int32_t par = nav->getParNumber();
      ASSERT_EQ(memo.Store.getStartOffset(par) + nav->getParOffset(), expected) << "step " << step;
    }
  }
}

TEST(EditModel, RandomEditsAgreeWithAPlainString) { runModel(false, 11); }
TEST(EditModel, RandomEditsWithStaticFormatAgreeWithAPlainString) { runModel(true, 12); }
TEST(EditModel, RandomEditsBetweenFoldedBlocksAgreeWithAPlainString) {
  runModel(false, 13, true);
  runModel(true, 14, true);
}

}  // namespace
}  // namespace zorva
