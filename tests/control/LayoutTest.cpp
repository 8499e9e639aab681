// The caret x and the hit test put every character where painting drew it.
#include <gtest/gtest.h>

#include "PaintFixture.h"
#include "text_model/ParAccessors.h"

namespace zorva {
namespace {

// Compares two routes to a character's place: the logged drawing calls, taken as the reference,
// and the navigator's caret and hit test.
struct LayoutAgreement : test::PaintFixture {
  // Client x of each drawn character of the paragraph, by offset, from the text calls.
  std::map<std::pair<int32_t, int32_t>, int32_t> paintedX() {
    // The key is paragraph and offset, so walking the map follows the text and the next entry is
    // the next drawn character.
    std::map<std::pair<int32_t, int32_t>, int32_t> out;
    std::vector<std::vector<TDrawCall>> lines(1);
    for (const TDrawCall& c : canvas.DrawLog()) {
      // A line's text is drawn on a surface above 0 and then copied to surface 0, so such a copy
      // closes one line's calls and opens the next group.
      if (c.Kind == TDrawKind::Text && c.Surface > 0) lines.back().push_back(c);
      if (c.Kind == TDrawKind::Copy && c.Surface == 0) lines.emplace_back();
    }
    TParagraphsList& list = memo.getIParList();
    TLinesList view;
    size_t lineIndex = 0;
    for (int32_t p = 0; p < list.getCount(); ++p) {
      const ParInfo* par = list.par(p);
      view.LLPar = const_cast<ParInfo*>(par);
      // lineIndex runs on across paragraphs because the log does not know them. at() throws when
      // fewer lines were painted than laid out, so a case's text has to fit the height of the
      // window.
      for (int32_t l = 0; l < view.getCount(); ++l, ++lineIndex) {
        const LineInfo line = view.GetItem(l);
        int32_t o = line.Start;
        for (const TDrawCall& call : lines.at(lineIndex)) {
          // The width depends on the style the call was drawn with, as bold characters are wider
          // here.
          canvas.getFont().setStyle(call.FontStyle);
          for (size_t i = 0; i < call.Text.size(); ++i) {
            while (par->ParText[o] != call.Text[i]) ++o;  // tabs and codes are not drawn
            TSize size;
            // Measures the i characters before this one as one string, so the kerning between them
            // counts; a sum of single widths would lose it.
            canvas.TextExtent(call.Text.data(), static_cast<int32_t>(i), size);
            out[{p, o++}] = call.X + size.cx;
          }
        }
      }
    }
    return out;
  }

  // Checks each drawn character three ways where it can: the caret x before it, a hit on its left
  // edge, and hits on both sides of its middle.
  void expectAgreement(const char* name) {
    paint();
    const auto painted = paintedX();
    ASSERT_FALSE(painted.empty()) << name;
    TZorvaNavigator nav(&memo);
    TParagraphsList& list = memo.getIParList();
    for (auto it = painted.begin(); it != painted.end(); ++it) {
      const auto [par, offset] = it->first;
      const int32_t x = it->second;
      nav.setPos(list.getStartOffset(par) + offset);
      EXPECT_EQ(nav.getDisplayX(), x) << name << ": caret before offset " << offset;
      nav.setPos(list.getStartOffset(par) + offset);
      nav.setDisplayX(x);
      EXPECT_EQ(nav.getParOffset(), offset) << name << ": hit at the left edge of " << offset;
      const auto next = std::next(it);
      // The middle test needs a right neighbour in the same paragraph.
      if (next == painted.end() || next->first.first != par) continue;
      const int32_t width = nav.getDisplayWidth();
      if (width < 2 || next->second - x != width) continue;  // tabs or line ends in between
      // setDisplayX is given no line, so the navigator is put back on this one before each hit.
      nav.setPos(list.getStartOffset(par) + offset);
      // With a width of 7 the middle is x + 3: a hit at x + 2 stays before the character, and one
      // at x + 3 goes behind it.
      nav.setDisplayX(x + width / 2 - 1);
      EXPECT_EQ(nav.getParOffset(), offset) << name << ": hit left of the middle of " << offset;
      nav.setPos(list.getStartOffset(par) + offset);
      nav.setDisplayX(x + width / 2);
      EXPECT_EQ(nav.getParOffset(), next->first.second) << name << ": hit at the middle of " << offset;
    }
  }
};

TEST_F(LayoutAgreement, CaretAndHitTestFollowThePaintedText) {
  // Uneven widths, kerning and wider bold make a position wrong by one character show up as a
  // wrong x.
  canvas.setCharWidth(u'i', 3);
  canvas.setCharWidth(u'W', 11);
  canvas.setKerning(u'A', u'V', -2);
  canvas.setKerning(u'V', u'A', -1);
  canvas.setBoldExtra(2);
  memo.SetBounds(0, 0, 130, 200);
  memo.HandleNeeded();
  struct Case {
    const char* name;
    TAlignment alignment;
    bool justified;
    bool staticFormat;
    const char16_t* text;
  } cases[] = {
      {"left", taLeftJustify, false, false, u"in a Wide line here\r\nsecond"},
      {"right", taRightJustify, false, false, u"in a Wide line here\r\nsecond"},
      {"centre", taCenter, false, false, u"odd iii width\r\nxWx"},
      {"justified", taLeftJustify, true, false, u"aa b ccc d ee f ggg h ii jj k lll m nn"},
      {"justified after a tab", taLeftJustify, true, false, u"a\tbb c d e f g h i j k l m n o p q"},
      {"tabs", taLeftJustify, false, false, u"a\tbbb\tc\t\tWd"},
      {"style codes", taLeftJustify, false, true, u"a\x02" u"bc\x02" u"d \x01\x15" u"ef\x15\x01"},
      {"kerning pairs", taCenter, false, false, u"AVAV WAVA AV"},
  };
  // One control serves all the cases, so each sets all three properties and inherits nothing from
  // the one before.
  for (const Case& c : cases) {
    memo.setAlignment(c.alignment);
    memo.setJustified(c.justified);
    memo.setStaticFormat(c.staticFormat);
    memo.setText(c.text);
    expectAgreement(c.name);
  }
}

TEST_F(LayoutAgreement, JustifiedCaretIncludesTheExtraOfEverySpaceBefore) {
  memo.SetBounds(0, 0, 100, 100);  // 84 pixels for text: 12 units
  memo.setJustified(true);
  show(u"a b c d e f g h");
  TZorvaNavigator nav(&memo);
  nav.setPos(6);  // after "a b c " on the first line "a b c d e f " (line width 11 units)
  // 84 - 77 = 7 extra pixels over 5 spaces: 1 each, the remainder 2 spread from an error of 1.
  EXPECT_EQ(nav.getDisplayX(), 8 + 6 * 7 + 3 + 1);
}

TEST_F(LayoutAgreement, DisplayYAndPositionsBelowTheText) {
  show(u"ab\r\ncd");
  TZorvaNavigator nav(&memo);
  nav.setPos(4);
  EXPECT_EQ(nav.getDisplayY(), 14 + 10);
  // Five line heights down is well below the two lines of text, so the x no longer matters.
  nav.setDisplayPos({8 + 7, 14 * 5});
  EXPECT_EQ(nav.getPos(), memo.getCharCount()) << "below the last line: the end of the text";
  // The margin plus one character width of 7 is the boundary behind "a", and y 3 lies within the
  // first line.
  nav.setDisplayPos({8 + 7, 3});
  EXPECT_EQ(nav.getPos(), 1);
  nav.setPos(2);
  EXPECT_EQ(nav.getDisplayWidth(), 0) << "at a paragraph end";
}

}  // namespace
}  // namespace zorva
