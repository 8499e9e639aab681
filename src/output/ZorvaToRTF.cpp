/*
 * Writes a range of the control's text as an RTF document. writeDocument sends the font table,
 * then the colour table gathered by a first pass over the range's runs, then the paragraphs in a
 * second pass that escapes special characters and inserts a formatting string where style codes or
 * runs change the look. TRtfStyles makes and caches these strings; it refers to colours by their
 * place in the table, so the table must be filled before the first string is made.
 */
#include "output/ZorvaToRTF.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <unordered_map>

#include "control/ZorvaMemo.h"
#include "output/ExportProgress.h"
#include "output/RtfColorTable.h"
#include "output/RtfSink.h"
#include "text_model/DynRecords.h"
#include "text_model/ParAccessors.h"

namespace zorva {

namespace {

constexpr int32_t kNoBoundary = std::numeric_limits<int32_t>::max();
constexpr char16_t kFormFeed = 12;

UnicodeString decimal(int64_t n) { return fromUtf8(std::to_string(n)); }

// A run's colour of 0 counts as not set, just like no colour.
bool colorPresent(TColor c) { return c != 0 && !isNoColor(c); }

// The character formatting of a static style and a run, as the RTF exporter writes it.
class TRtfStyles {
 public:
  // \fs counts half-points, hence the doubling: sizes 10 and -10 both give \fs20. The numbers f0
  // and f1 are those of the font table that writeDocument sends.
  TRtfStyles(TZorvaMemo& memo, bool dynFormat, const TRtfColorTable& colors)
      : dynFormat_(dynFormat),
        colors_(colors),
        fontSize_(u"\\f0\\fs" + decimal(2 * int64_t{std::abs(memo.getFont().getSize())})),
        altFontSize_(u"\\f1\\fs" + decimal(2 * int64_t{std::abs(memo.getAltFont().getSize())})) {}

  static constexpr int kAbsent = -2;  // no colour of the run's (-1: one the table lacks)

  // Made once per export for each style and pair of colour indexes.
  const UnicodeString& Of(TZorvaFontStyles staticStyle, const DynInfoRec& r) {
    uint8_t bits = staticStyle.bits();
    int fg = kAbsent;
    int bg = kAbsent;
    if (dynFormat_ && isDynActive(r)) {
      bits = r.DynStyle & 0x3F;
      if (colorPresent(r.Foregnd)) fg = colors_.IndexOf(r.Foregnd);
      if (colorPresent(r.Backgnd)) bg = colors_.IndexOf(r.Backgnd);
    }
    const bool dynColor = (dynFormat_ && isDynActive(r)) && (colorPresent(r.Foregnd) || colorPresent(r.Backgnd));
    // Adding 2 turns the lowest value, kAbsent, into 0, so neither index is negative when shifted
    // to its own bits. Style bits 1 with fg 4 and no bg give 1 + 256 + 6 * 512 = 3329.
    const uint64_t key = bits | (uint64_t{dynColor} << 8) | (uint64_t{static_cast<uint32_t>(fg + 2)} << 9) |
                         (uint64_t{static_cast<uint32_t>(bg + 2)} << 36);
    auto [it, added] = cache_.try_emplace(key);
    if (added) it->second = make(bits, dynColor, fg, bg);
    return it->second;
  }

 private:
  UnicodeString make(uint8_t bits, bool dynColor, int fg, int bg) const {
    // \plain resets the character formatting, so each string is complete and doesn't depend on the
    // one before.
    UnicodeString s = u"\\plain";
    s += (bits & (1 << zfsAltFont)) != 0 ? altFontSize_ : fontSize_;
    if ((bits & (1 << zfsBold)) != 0) s += u"\\b";
    if ((bits & (1 << zfsItalic)) != 0) s += u"\\i";
    if ((bits & (1 << zfsUnderline)) != 0) s += u"\\ul";
    if (dynColor) {
      s += fg == kAbsent ? UnicodeString(u"\\cf0") : u"\\cf" + decimal(fg);
      if (bg != kAbsent) s += u"\\highlight" + decimal(bg);
    } else if ((bits & (1 << zfsHighlight)) != 0) {
      // Entries 1 and 3 are the highlight colour and highlight background that colorTable puts
      // there.
      s += u"\\cf1\\highlight3";
    } else {
      s += u"\\cf0";
    }
    // The blank ends the last control word; without it, a digit at the start of the text would be
    // read as part of its number.
    return s + u" ";
  }

  const bool dynFormat_;
  const TRtfColorTable& colors_;
  const UnicodeString fontSize_;
  const UnicodeString altFontSize_;
  std::unordered_map<uint64_t, UnicodeString> cache_;
};

// The colour table: the four fixed entries, then the colours of the styled runs in force
// in the range.
TRtfColorTable colorTable(TZorvaMemo& memo, bool dynFormat, TZorvaNavigator& startNav, TZorvaNavigator& stopNav) {
  TRtfColorTable table;
  // Append rather than Add: the four entries must hold places 0 to 3 even when two colours are
  // equal, since make writes \cf0, \cf1 and \highlight3 as fixed numbers.
  table.Append(memo.getFont().getColor());
  table.Append(memo.getHighlightColor());
  table.Append(memo.getColor());
  table.Append(memo.getHighlightBackgnd());
  if (!dynFormat) return table;
  const auto addRun = [&](const DynInfoRec& r) {
    if (!isDynActive(r) || (r.Backgnd == 0 && r.Foregnd == 0)) return;
    table.Add(r.Backgnd);
    table.Add(r.Foregnd);
  };
  // The run in force at the start may have begun earlier, where the loop doesn't look.
  addRun(startNav.getDynAttr());
  TParagraphsList& list = memo.getIParList();
  const int32_t lastPar = stopNav.getParNumber();
  for (int32_t p = startNav.getParNumber(); p <= lastPar; ++p) {
    const TDynInfoArray& runs = GetDynArray(list.par(p));
    const size_t from = p == startNav.getParNumber() ? static_cast<size_t>(startNav.getDynNb()) : 0;
    const size_t to = p == lastPar ? runs.RunsUpTo(stopNav.getParOffset()) : runs.size();
    for (size_t i = from; i < to; ++i) addRun(runs[i]);
  }
  return table;
}

UnicodeString paragraphFormat(TZorvaMemo& memo, float leading) {
  UnicodeString f = u"\\pard";
  if (memo.getJustified()) f += u"\\qj";
  else if (memo.getAlignment() == taRightJustify) f += u"\\qr";
  else if (memo.getAlignment() == taCenter) f += u"\\qc";
  else f += u"\\ql";
  // Positive leading is in inches, at 1440 twips each: 0.5 gives \sl720. Negative leading is a
  // multiple of single spacing, which is 240 under \slmult1: -1.5 gives \sl360. Zero writes no
  // \sl.
  if (leading > 0) f += u"\\sl" + decimal(std::lrint(double{leading} * 1440));
  else if (leading < 0) f += u"\\sl" + decimal(std::lrint(-double{leading} * 240)) + u"\\slmult1";
  return f;
}

}  // namespace

TZorvaToRTF::TZorvaToRTF(TComponent* owner) : TZorvaToFormattedText(owner) {}

std::unique_ptr<TByteLinesSink> TZorvaToRTF::byteSink(TStream* stream) { return std::make_unique<TRtfLinesSink>(stream); }

TClipboardFormats TZorvaToRTF::FormatsForClipboard() {
  std::string bytes = selectionBytes();
  // List elements are built left to right, so bytes serves the first one before it is moved into
  // the second.
  return {{"text/rtf", bytes}, {"application/rtf", std::move(bytes)}};
}

void TZorvaToRTF::writeDocument(TZorvaNavigator& startNav, TZorvaNavigator& stopNav, TExportLineSink& sink) {
  TZorvaMemo& m = memo();
  prepareRuns(startNav, stopNav);
  TExportProgress progress(*this, m.getProgressInterval());
  sink.Line(u"{\\rtf1\\ansi\\ansicpg" + decimal(kRtfCodePage) + u"\\uc1\\deff0\\deftab720{\\fonttbl{\\f0\\fnil " +
            m.getFont().getName() + u";}{\\f1\\fnil " + m.getAltFont().getName() + u";}}");
  const TRtfColorTable colors = colorTable(m, fDynFormat, startNav, stopNav);
  sink.Line(u"{\\colortbl");
  TRtfStyles styles(m, fDynFormat, colors);
  TZorvaFontStyles style = startNav.getStyle();
  DynInfoRec run = startNav.getDynAttr();
  // The pointer stays valid while the cache grows, since an unordered_map doesn't move its
  // elements on rehashing.
  const UnicodeString* current = &styles.Of(style, run);
  sink.Line(colors.Entries() + u"}" + paragraphFormat(m, fRTFLeading) + *current);

  TParagraphsList& list = m.getIParList();
  const bool staticFormat = m.getStaticFormat();
  const int32_t firstPar = startNav.getParNumber();
  const int32_t lastPar = stopNav.getParNumber();
  TPendingLine pending(sink);
  UnicodeString& line = pending.text();
  for (int32_t p = firstPar; p <= lastPar; ++p) {
    const ParInfo* par = list.par(p);
    const UnicodeView text = ParView(par);
    const TDynInfoArray& runs = GetDynArray(par);
    const int32_t count = static_cast<int32_t>(runs.size());
    // A range end between the CR and the LF of a break stands at the paragraph's end.
    int32_t pos = p == firstPar ? std::min(startNav.getParOffset(), static_cast<int32_t>(text.size())) : 0;
    int32_t j = p == firstPar ? startNav.getDynNb() : 0;
    // "\par " ends the paragraph before, so the range's first paragraph has none.
    line = p == firstPar ? u"" : u"\\par ";
    const auto nextBoundary = [&] { return fDynFormat && j < count ? runs.Offset(static_cast<size_t>(j)) : kNoBoundary; };
    int32_t d = nextBoundary();
    int32_t end = static_cast<int32_t>(text.size());
    if (p == lastPar) {
      end = std::min(stopNav.getParOffset(), end);
    } else if (end >= 1 && text[0] == kFormFeed && pos == 0) {
      // A form feed opening a paragraph is skipped and "\page " takes the place of "\par "; the
      // range's last paragraph isn't checked for one.
      pos = 1;
      line = u"\\page ";
    }
    const auto slice = [&](int32_t from, int32_t to) {
      return text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
    };
    const auto special = [&](char16_t c) {
      return c == u'\\' || c == u'{' || c == u'}' || (staticFormat && isStyleCode(c));
    };
    int32_t runStart = pos;
    while (pos < end) {
      // Ordinary characters up to the next special one or run boundary.
      const int32_t limit = std::min(end, d);
      while (pos < limit && !special(text[static_cast<size_t>(pos)])) ++pos;
      int32_t flushEnd = pos;
      bool change = false;
      if (pos < limit) {
        const char16_t c = text[static_cast<size_t>(pos)];
        if (isStyleCode(c)) {
          while (pos < static_cast<int32_t>(text.size()) && isStyleCode(text[static_cast<size_t>(pos)]))
            XORStyleCode(style, text[static_cast<size_t>(pos++)]);
          change = true;
        } else {
          line.append(slice(runStart, pos));
          line += u'\\';
          line += c;
          runStart = flushEnd = ++pos;
        }
      }
      if (pos >= d) {
        // d was reached, so j < count holds; style codes may have carried pos over several runs,
        // of which the last counts.
        ++j;
        while (j < count && runs.Offset(static_cast<size_t>(j)) <= pos) ++j;
        run = runs.Get(static_cast<size_t>(j - 1));
        d = nextBoundary();
        change = true;
      }
      if (change) {
        line.append(slice(runStart, flushEnd));
        const UnicodeString& next = styles.Of(style, run);
        // Different keys can give equal strings, for instance with and without the highlight bit
        // when dynColor is set, hence the second comparison.
        if (&next != current && next != *current) {  // mostly one string per style
          line += next;
          current = &next;
        }
        runStart = pos;
      }
      pending.Spill();
    }
    line.append(slice(runStart, pos));
    pending.Emit();
    progress.AfterParagraph();
  }
  // The length 7 counts the six characters of "\par }" and the NUL behind them, which a length
  // measured up to the terminator would leave out.
  sink.Line(UnicodeView(u"\\par }\0", 7));
  progress.Report();
}

}  // namespace zorva
