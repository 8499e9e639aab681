// Long random edit sequences applied to the store and to a plain string must agree.
#include <gtest/gtest.h>

#include <algorithm>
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

  // Turns CR, LF, CR LF and LF CR each into one CR LF. Two equal characters are two breaks: CR CR
  // gives CR LF CR LF, and CR LF CR gives two breaks, the pair and then the lone CR.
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

  // Swaps [a, b) for the normalized t and, with static format, adds the codes that keep the style
  // of the text behind the edit. Needs a <= b <= text.size(), with neither bound between the CR
  // and LF of a break.
  void replace(int32_t a, int32_t b, UnicodeView t) {
    const UnicodeString inserted = normalized(t);
    TZorvaFontStyles f;
    if (staticFormat) {
      // Inserted and deleted codes toggle the same set, so f ends up with the styles toggled an
      // odd number of times in total. Deleting a lone bold code leaves bold in f, and one bold
      // code is put back; deleting a pair leaves nothing.
      for (char16_t c : inserted) XORStyleCode(f, c);
      for (int32_t i = a; i < b; ++i) XORStyleCode(f, text[static_cast<size_t>(i)]);
    }
    UnicodeString restore;
    // The order of this list matters, because the store's text is compared unit by unit: with
    // underline and bold both due, the underline code comes first.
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
  // The 14 is the number of entries in parts and has to change with them; a larger value would
  // index past the end.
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
      // A refusal is an expected outcome. The checks runModel makes right after folding also cover
      // a store whose call was refused.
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

// Works through the levels above a paragraph's start level up to its block level: start level 1
// and block level 3 expand 2, then 3. Equal levels expand nothing.
void expandEverything(TParagraphsList& store) {
  for (int32_t p = 0; p < store.getCount(); ++p)
    for (int32_t level = zmsGetParBlockStartLevel(store.par(p)) + 1; level <= zmsGetParBlockLevel(store.par(p)); ++level)
      store.CollapseExpandBlock(p, level, false);
}

// Makes 600 random edits on the store and on the model and compares the two after each. The seed
// is fixed, so the step number in a failure message leads back to the same sequence. With
// withBlocks, one block operation precedes each edit.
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
    // In x CR LF y, a = 2 and b = 3 become 1 and 3, so the edit takes the whole break.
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
        // Looks up the paragraph before the edit, so what a navigator has found by then must still
        // be right after it; the checks at the end of the step ask again.
        nav->getParNumber();
      }
    const auto r = test::replaceRange(memo, a, b, t);
    test::formatPending(memo, canvas, width);
    const auto before = static_cast<int32_t>(model.text.size());
    model.replace(a, b, t);
    const int32_t delta = static_cast<int32_t>(model.text.size()) - before;
    ASSERT_EQ(r.lengthChange, delta) << "step " << step;
    for (auto& [nav, expected] : watched) {
      // With a = 2, b = 4 and five units put in, delta is 3: a position at 6 moves to 9, one at 3
      // goes to 2, or to 7 with AdjustRight. Positions before a stay. Both bounds belong to the
      // replaced range.
      if (expected > b) expected += delta;
      else if (expected >= a) expected = nav->AdjustRight ? b + delta : a;
    }
    ASSERT_EQ(test::wholeText(memo), model.text) << "step " << step;
    const auto violation = FindStoreViolation(memo.Store);
    ASSERT_FALSE(violation.has_value()) << "step " << step << ": invariant " << violation->Code;
    if (step % 30 == 0 || step == 599) {
      if (withBlocks) {
        // A fresh store has no blocks, so all are unfolded before the lines are compared; equal
        // visible and true counts show that no line is still hidden.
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
  // A failed ASSERT returns from runModel only, so the second run starts even then.
  runModel(false, 13, true);
  runModel(true, 14, true);
}

// Paragraphs inserted and deleted at random places of a document of several chunks (breaks
// typed and joined, pastes and cuts of lines, now and then of more than a chunk), against a
// plain list of the paragraphs and their line counts: after every step each paragraph's text,
// start offset, start line and line count, the watched navigators' records, and the store's
// integrity.
TEST(EditModel, ParagraphInsertsAndDeletesAcrossChunksAgreeWithAPlainList) {
  constexpr int32_t perChunk = TParagraphsList::kRecordsPerChunk;
  struct Paragraph {
    UnicodeString text;
    // No formatting follows the edits in the loop, so a paragraph an edit makes counts one line
    // while untouched ones keep theirs.
    int32_t lines = 1;
  };
  std::mt19937 random(21);
  // From 0 to n inclusive; n must not be -1, or the divisor is zero.
  const auto upTo = [&](int32_t n) { return static_cast<int32_t>(random() % static_cast<uint32_t>(n + 1)); };
  const auto lineOf = [](int32_t k, int32_t length) {
    return UnicodeString(static_cast<size_t>(length), static_cast<char16_t>(u'a' + k % 26));
  };
  TFakeMemo memo;
  UnicodeString text;
  for (int32_t k = 0; k < perChunk * 3 + 100; ++k) text += (k > 0 ? u"\r\n" : u"") + lineOf(k, k % 9 * 6);
  memo.setText(text);
  TMeasuringCanvas canvas;
  canvas.Logging = false;
  test::formatPending(memo, canvas, 160);  // the longer paragraphs take two or three lines
  TParagraphsList& list = memo.Store;
  std::vector<Paragraph> model;
  for (int32_t p = 0; p < list.getCount(); ++p) model.push_back({test::parText(list, p), GetLineCount(list.par(p))});
  // Without enough paragraphs of several lines, start lines would equal paragraph numbers and the
  // start-line check would prove little.
  ASSERT_GT(std::count_if(model.begin(), model.end(), [](const Paragraph& p) { return p.lines > 1; }), perChunk);
  std::vector<TZorvaNavigator*> watched;
  for (int k = 0; k < 6; ++k) watched.push_back(new TZorvaNavigator(&memo));

  const auto startOf = [&](int32_t p) {
    int32_t offset = 0;
    for (int32_t k = 0; k < p; ++k) offset += static_cast<int32_t>(model[static_cast<size_t>(k)].text.size()) + 2;
    return offset;
  };
  for (int step = 0; step < 160; ++step) {
    const auto count = static_cast<int32_t>(model.size());
    // Mostly a few paragraphs; one step in eight a block of up to three chunks.
    const int32_t span = random() % 8 == 0 ? upTo(perChunk * 3) : upTo(3);
    const int32_t p1 = upTo(count - 1), p2 = std::min(count - 1, p1 + (random() % 2 == 0 ? span : 0));
    const int32_t o1 = upTo(static_cast<int32_t>(model[static_cast<size_t>(p1)].text.size()));
    int32_t o2 = upTo(static_cast<int32_t>(model[static_cast<size_t>(p2)].text.size()));
    if (p1 == p2) o2 = std::max(o1, o2);
    std::vector<UnicodeString> pieces{lineOf(step, upTo(3))};
    // Within one paragraph at least one break goes in; across paragraphs breaks go out and
    // possibly none come in. Either way the edit makes or removes paragraph records.
    const int32_t breaks = p1 == p2 ? 1 + (random() % 2 == 0 ? span : 0) : (random() % 2 == 0 ? 0 : upTo(span));
    for (int32_t k = 0; k < breaks; ++k) pieces.push_back(lineOf(step + k, upTo(40)));
    UnicodeString inserted;
    for (size_t k = 0; k < pieces.size(); ++k) inserted += (k > 0 ? u"\r\n" : u"") + pieces[k];
    for (TZorvaNavigator* nav : watched)
      if (random() % 3 == 0) {
        nav->setPos(upTo(list.fTextLen));
        nav->getParNumber();
      }

    const int32_t a = startOf(p1) + o1, b = startOf(p2) + o2;
    test::replaceRange(memo, a, b, inserted);
    // With no breaks, front and back are the same piece: aaaa cut at 1, x, and bbbb from 3 give
    // axb. Both lines read the old paragraphs, so they must run before the erase.
    pieces.front() = model[static_cast<size_t>(p1)].text.substr(0, static_cast<size_t>(o1)) + pieces.front();
    pieces.back() += model[static_cast<size_t>(p2)].text.substr(static_cast<size_t>(o2));
    std::vector<Paragraph> fresh;
    for (const UnicodeString& piece : pieces) fresh.push_back({piece, 1});
    model.erase(model.begin() + p1, model.begin() + p2 + 1);
    model.insert(model.begin() + p1, fresh.begin(), fresh.end());

    ASSERT_EQ(list.getCount(), static_cast<int32_t>(model.size())) << "step " << step;
    // The loop stops at the first mismatch, so wrong equals the count only when each paragraph
    // agreed; the 2 added to offset is the CR LF after a paragraph.
    int32_t offset = 0, line = 0, wrong = 0;
    for (; wrong < list.getCount(); ++wrong) {
      const Paragraph& m = model[static_cast<size_t>(wrong)];
      if (test::parText(list, wrong) != m.text || list.getStartOffset(wrong) != offset ||
          list.getStartLine(wrong) != line || GetLineCount(list.par(wrong)) != m.lines)
        break;
      offset += static_cast<int32_t>(m.text.size()) + 2;
      line += m.lines;
    }
    ASSERT_EQ(wrong, list.getCount()) << "the first wrong paragraph after step " << step;
    const auto violation = FindStoreViolation(list);
    ASSERT_FALSE(violation.has_value()) << "step " << step << ": invariant " << violation->Code;
    for (TZorvaNavigator* nav : watched) {
      // A navigator without a paragraph record has nothing to go stale. The others hold a pointer,
      // which must follow when edits move records to other places in the list.
      if (nav->fPar == nullptr) continue;
      ASSERT_EQ(nav->fPar, list.par(nav->fParNb)) << "step " << step << ": a navigator kept a moved record";
      ASSERT_EQ(list.getStartOffset(nav->fParNb) + nav->fOffset, nav->getPos()) << "step " << step;
    }
  }
}

}  // namespace
}  // namespace zorva
