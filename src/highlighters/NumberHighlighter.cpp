/*
 * Finds the numbers in one paragraph and gives each a run one level deeper than the record around
 * it. ApplyKeywordsList looks up the host and hands over to ApplyNumbers, which widens the range
 * to whole words, takes from ForEachNumberWord the words under records that OkContext accepts, and
 * keeps those that pass IsNumber. The runs from NumberRun are set only after that walk, because
 * setting them changes the records being walked.
 */
#include "highlighters/NumberHighlighter.h"

#include <algorithm>
#include <vector>

#include "highlighters/HighlighterProperties.h"
#include "highlighters/NumberWords.h"
#include "highlighting/HighlightHost.h"
#include "platform/core/Filer.h"
#include "highlighting/HighlightRuns.h"
#include "highlighting/ScratchNavigator.h"
#include "text_model/DynRecords.h"
#include "text_model/DynStyle.h"
#include "text_model/Navigator.h"
#include "text_model/ParAccessors.h"
#include "text_model/ParagraphsList.h"

namespace zorva {

namespace {

constexpr int32_t kNumberContext = 3000;
constexpr TColor kNumberColor = 255;

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool isHexDigit(char16_t c) { return isDigit(c) || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'); }

}  // namespace

TNumberHighlighter::TNumberHighlighter(TComponent* owner) : TCustomExtHighlighter(owner) {
  setContext(static_cast<int16_t>(kNumberContext));
  setForegnd(kNumberColor);
}

void TNumberHighlighter::setCTypeHex(bool value) {
  if (value == fCTypeHex) return;
  fCTypeHex = value;
  designChanged();
}

// A value equal to its default is left out of the stream, so the context and foreground defaults
// have to stay the ones the constructor sets.
void TNumberHighlighter::DefineProperties(TFiler& filer) {
  TCustomExtHighlighter::DefineProperties(filer);
  filer.DefineBooleanProperty(
      "AltFont", [this] { return getAltFont(); }, [this](bool v) { setAltFont(v); }, false);
  filer.DefineIntegerProperty(
      "Background", [this] { return getBackground(); }, [this](int64_t v) { setBackground(static_cast<TColor>(v)); },
      clNone);
  filer.DefineIntegerProperty(
      "ContextNum", [this] { return getContextNum(); },
      [this](int64_t v) { setContextNum(static_cast<int16_t>(v)); }, kNumberContext);
  filer.DefineBooleanProperty(
      "CTypeHex", [this] { return fCTypeHex; }, [this](bool v) { setCTypeHex(v); }, false);
  filer.DefineIntegerProperty(
      "Foreground", [this] { return getForeground(); }, [this](int64_t v) { setForeground(static_cast<TColor>(v)); },
      kNumberColor);
  defineSeparators(filer);
  DefineFontStyleProperty(
      filer, "Style", [this] { return getStyle(); }, [this](TFontStyles v) { setStyle(v); }, {});
  filer.DefineIntegerProperty(
      "Scope", [this] { return getScope(); }, [this](int64_t v) { setScope(static_cast<int32_t>(v)); }, 0);
  filer.DefineIntegerProperty(
      "Priority", [this] { return getPriority(); }, [this](int64_t v) { setPriority(static_cast<int32_t>(v)); }, 0);
}

// ForEachNumberWord asks this for the record at its start and again on entering another, not for
// each word, so OnQueryHilit is not called per number.
bool TNumberHighlighter::OkContext(const DynInfoRec& r) {
  int16_t scope = 0;
  if (isDynActive(r)) scope = r.Level == -1 ? int16_t{-32768} : static_cast<int16_t>(r.Context);
  bool ok = scope == getScope() || getPriority() > 0;
  if (OnQueryHilit) OnQueryHilit(this, scope, ok);
  return ok;
}

bool TNumberHighlighter::isNumberBody(const char16_t* word, int32_t length) const {
  const char16_t* end = word + length;
  if (word[0] == u'$') return std::all_of(word + 1, end, isHexDigit);
  // With CTypeHex "0x1F" is tested as "1F"; without it the word falls to the decimal test and
  // fails at the "x", as "0X1F" does either way.
  if (fCTypeHex && length >= 2 && word[0] == u'0' && word[1] == u'x') return std::all_of(word + 2, end, isHexDigit);
  return std::all_of(word, end, isDigit);
}

void TNumberHighlighter::ApplyKeywordsList(TZorvaNavigator& start, TZorvaNavigator& stop, int32_t keywordBase) {
  // Without a host for the navigator nothing is coloured.
  if (IzmHighlightHost* host = hostOf(start)) ApplyNumbers(*host, start, stop, keywordBase);
}

// The copy keeps the key indexes of the outer levels, and the run adds its own one level up:
// inside level 2 it becomes level 3 and fills KeyIndex[3]. The caller must have checked that the
// enclosing level is below kMaxDynLevel.
DynInfoRec TNumberHighlighter::NumberRun(const DynInfoRec& enclosing, int32_t keywordBase, int32_t length) const {
  const int32_t level = DynToLevel(enclosing);
  uint8_t style = getStyle().bits();
  if (getAltFont()) style |= 0x20;
  DynInfoRec run = enclosing;
  run.DynStyle = static_cast<uint8_t>(style | kDynActive | kDynContentDependent);
  run.Level = static_cast<int8_t>(level + 1);
  run.CollpsState = 0;
  run.Backgnd = getBackgnd();
  run.Foregnd = getForegnd();
  run.Context = getContext();
  run.Cursor = 0;
  run.KeyIndex[level + 1] = static_cast<int16_t>(keywordBase);
  run.StartKlen = run.StopKLen = static_cast<uint16_t>(length);
  return run;
}

void TNumberHighlighter::ApplyNumbers(IzmHighlightHost& host, TZorvaNavigator& start, TZorvaNavigator& stop,
                                      int32_t keywordBase) {
  TParagraphsList& list = host.getStore();
  const int32_t parNb = start.getParNumber();
  ParInfo* par = start.getPar();
  const char16_t* text = par->ParText;
  // Starts one unit before start, so a word ending right there is tried again, then goes back to
  // that word's beginning. In "ab 123" with spaces as delimiters, offset 6 gives 5 and then 3.
  int32_t from = std::max(0, std::min(start.getParOffset(), GetParLength(par)) - 1);
  while (from > 0 && !isDelimiter(text[from - 1])) --from;
  // One unit past stop takes in a word that begins exactly there; a word begun before this limit
  // is still read to its own end.
  const int32_t to = stop.getParNumber() == parNb ? std::min(stop.getParOffset() + 1, GetParLength(par))
                                                  : GetParLength(par);
  // The numbers found, as (start, end).
  static thread_local std::vector<std::pair<int32_t, int32_t>> numbers;  // reused: no allocation per call
  // The buffer outlives the call, so the numbers of the previous one must be dropped.
  numbers.clear();
  ForEachNumberWord(
      par, from, to, [this](const DynInfoRec& r) { return OkContext(r); },
      TUnitBreaks(text, GetParLength(par), getDelimiters()),
      [&](int32_t p, int32_t end) {
        if (IsNumber(text + p, end - p)) numbers.emplace_back(p, end);
      });
  // Leaves before navigators are made or invalidated when there is nothing to colour.
  if (numbers.empty()) return;
  const TScratchNavigator first(start.getMemo());
  const TScratchNavigator last(start.getMemo());
  for (const auto& [p, end] : numbers) {
    first->moveTo(parNb, p);
    first->RightOfDyn();
    // Read afresh for each number, since the runs set for earlier ones have changed the records.
    const DynInfoRec enclosing = first->getDynAttr();
    // No level is left for another run here; the later numbers may still have room.
    if (DynToLevel(enclosing) >= kMaxDynLevel) continue;
    last->moveTo(parNb, end);
    SetDynStyleP(list, *first, *last, NumberRun(enclosing, keywordBase, end - p), true, false);
  }
  // Done once, after the last run is set, and from the paragraph's start.
  InvalidateNavs(host.getNavigators(), list.getStartOffset(parNb), parNb);
}

}  // namespace zorva
