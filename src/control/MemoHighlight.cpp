// Highlighting in the control: its lists and settings, the attached highlighter, the
// upper-case cache, re-parsing after an edit, and parsing on demand.
#include <algorithm>
#include <optional>

#include "control/ZorvaMemo.h"
#include "highlighting/HighlightRuns.h"
#include "highlighting/Highlighter.h"
#include "highlighting/KeywordMatching.h"
#include "highlighting/StartStopParsing.h"
#include "text_model/DynRecords.h"
#include "text_model/DynStyle.h"
#include "text_model/ParAccessors.h"
#include "text_model/RunRecords.h"

namespace zorva {

namespace {
bool isContentDependent(const DynInfoRec& r) { return (r.DynStyle & kDynContentDependent) != 0; }
constexpr int8_t kApplicationLevel = -1;  // stored as 255

// A split paragraph's tail this long keeps its runs rather than being parsed whole.
constexpr int32_t kKeptTailMinLength = 4096;

// The first offset from `from` on where re-parsing can end as parsing the whole paragraph
// would, given that no key's runs lie inside it: one where runs begin but no key does (a key
// ended there), or one with no run beginning within `reach` (no key reaches across it). The
// paragraph length when there is none.
int32_t quietOffset(const ParInfo* par, int32_t from, int32_t reach) {
  const TDynInfoArray& runs = GetDynArray(par);
  const int32_t length = GetParLength(par);
  int32_t previous = INT32_MIN / 2;  // the last run start seen
  int32_t candidate = from;          // a quiet offset unless a run begins within reach of it
  for (size_t i = runs.RunsBefore(from - reach); i < runs.size() && candidate < length;) {
    const int32_t at = runs.Offset(i);
    if (candidate - previous > reach && at - candidate > reach) return candidate;
    bool keyStarts = false;
    for (; i < runs.size() && runs.Offset(i) == at; ++i) keyStarts = keyStarts || (IsLevelled(runs[i]) && runs[i].StartKlen > 0);
    if (at >= from && !keyStarts) return at;
    previous = at;
    candidate = std::max(from, at + reach + 1);
  }
  return std::min(candidate, length);
}
}  // namespace

// ---- lists and settings

void TZorvaMemo::setKeywords(TKeywordList& value) {
  fKeywords->Assign(&value);
  ReApplyKeywords();
}

void TZorvaMemo::setStartStopKeys(TStartStopKeyList& value) {
  fStartStopKeys->Assign(&value);
  ReApplyKeywords();
}

void TZorvaMemo::designChanged() {
  // At run time a changed setting leaves parsed paragraphs as they are; the program calls
  // ReApplyKeywords to apply it to the whole text.
  if (isDesigning()) ReApplyKeywords();
}

void TZorvaMemo::setApplyKeyWords(bool value) {
  fApplyKeyWords = value;
  designChanged();
}

void TZorvaMemo::setApplyStartStopKeys(bool value) {
  fApplyStartStopKeys = value;
  designChanged();
}

void TZorvaMemo::setUpperCaseType(TzmUpperCase value) {
  fUpperCaseType = value;
  fKeywords->setUpperCaseType(value);
  fStartStopKeys->setUpperCaseType(value);
  // The cached text was converted by the former rule and would no longer match the lists.
  dropUpText();
  designChanged();
}

void TZorvaMemo::setKeywordsUpperCase(bool value) {
  if (value == fKeywordsUpperCase) return;
  fKeywordsUpperCase = value;
  if (HandleAllocated()) Invalidate();
}

void TZorvaMemo::setDelimiters(const TSysCharSet& value) {
  // Line feed and carriage return are added to whatever set the caller passes.
  fDelimiters = value + TSysCharSet{10, 13};
  fStartStopKeys->setDelChecked(false);
  designChanged();
}

void TZorvaMemo::setHighlighter(TZorvaHighlighter* value) {
  const bool changed = value != fHighlighter;
  leaveHighlighter();
  fHighlighter = value;
  if (value != nullptr) value->MemoList.push_back(this);
  if (isLoading()) return;
  // The runs of a highlighter that left, or the runs a new one makes, cover the whole text.
  if (changed || isDesigning()) ReApplyKeywords();
}

void TZorvaMemo::leaveHighlighter() {
  if (fHighlighter == nullptr) return;
  std::vector<IzmHighlightHost*>& memos = fHighlighter->MemoList;
  memos.erase(std::remove(memos.begin(), memos.end(), static_cast<IzmHighlightHost*>(this)), memos.end());
  fHighlighter = nullptr;
}

bool TZorvaMemo::sectionsActive() const {
  // An attached highlighter is enough by itself, even with no start-stop keys or with
  // fApplyStartStopKeys off.
  return (fApplyStartStopKeys && fStartStopKeys->getCount() > 0) || fHighlighter != nullptr;
}

// ---- the upper-case cache

const char16_t* TZorvaMemo::GetUpText(ParInfo* par, int32_t parNb, int32_t start, int32_t len) {
  if (par == nullptr) par = fParagraphs->getParPointers(parNb);
  const char16_t* text = par->ParText;
  const int32_t end = start + len;
  const int32_t cachedEnd = fUpOffset + fUpLength;
  // A range inside the cached stretch costs no conversion. The pointer leads into fUpText, so it
  // holds only until the cache is changed or dropped.
  if (parNb == fUpParNb && start >= fUpOffset && end <= cachedEnd) return fUpText.data() + (start - fUpOffset);
  // The comparisons are strict, so a range that merely touches the cached stretch is joined to it
  // below.
  if (parNb != fUpParNb || end < fUpOffset || start > cachedEnd) {
    fUpText.assign(text + start, text + end);
    UpperCaseInPlace(fUpText, fUpperCaseType);
    fUpParNb = parNb;
    fUpOffset = start;
    fUpLength = len;
  } else {  // overlapping or adjacent: extended on either side
    const TzmUpperCaseProc proc = UpperCaseProcFor(fUpperCaseType);
    const auto upper = [&](int32_t from, int32_t to) {
      return UpperCased(UnicodeView(text + from, static_cast<size_t>(to - from)), proc);
    };
    // Converts just the missing pieces. With 10 to 20 cached and 15 to 30 wanted, 20 to 30 is
    // converted and appended, the cache covers 10 to 30, and the result starts 5 characters in.
    // The offsets hold only if conversion keeps the number of characters.
    UnicodeString joined = start < fUpOffset ? upper(start, fUpOffset) : UnicodeString();
    joined += fUpText;
    if (end > cachedEnd) joined += upper(cachedEnd, end);
    fUpText = std::move(joined);
    fUpOffset = std::min(start, fUpOffset);
    fUpLength = std::max(end, cachedEnd) - fUpOffset;
  }
  return fUpText.data() + (start - fUpOffset);
}

void TZorvaMemo::editedUpText(int32_t fromPar, int32_t oldToPar, int32_t parCountChange) {
  // A paragraph behind the edit keeps its text and just gets a new number: cached paragraph 9
  // becomes 7 when an edit in paragraphs 3 to 5 removes two. One inside the edited range is
  // dropped, one before it stays.
  if (fUpParNb > oldToPar) fUpParNb += parCountChange;
  else if (fUpParNb >= fromPar) dropUpText();
}

// ---- parsing on demand

namespace {
// Navigator caches are dropped once after parsing many paragraphs, unless a highlighter takes
// part: it may read navigators from paragraph to paragraph.
TPendingNavInvalidation* deferredNavInvalidation(TZorvaMemo& memo, TPendingNavInvalidation& pending) {
  return memo.getHighlighter() == nullptr ? &pending : nullptr;
}

// Matches the keywords of a whole paragraph with the given navigators of the control.
void matchWholeParagraph(TZorvaMemo& memo, TZorvaNavigator& start, TZorvaNavigator& stop, int32_t par,
                         TPendingNavInvalidation* pending = nullptr) {
  start.setParNumber(par);
  stop.AssignAt(start, GetParLength(start.getPar()));
  zorva::ApplyKeywordsListP(memo, start, stop, pending);
}
}  // namespace

void TZorvaMemo::ApplyKeywordsListP(int32_t par) {
  TZorvaNavigator start(this);
  TZorvaNavigator stop(this);
  matchWholeParagraph(*this, start, stop, par);
}

void TZorvaMemo::ParseStartStopNow(int32_t par) {
  TParagraphsList& list = *fParagraphs;
  par = std::min(par, list.getCount() - 1);
  if (list.fLastStartStopParsed + 1 > par) return;
  const bool active = sectionsActive();
  TZorvaNavigator start(this);
  TZorvaNavigator stop(this);
  std::optional<TSectionParser> parser;  // set up on the first paragraph to parse
  TPendingNavInvalidation pending(fNavigators);  // applied on return
  for (int32_t p = list.fLastStartStopParsed + 1; p <= par; ++p) {
    ParInfo* record = list.par(p);
    if (record->ParState.contains(zmpSSDone)) continue;
    if (!active) {
      record->ParState.include(zmpSSDone);
      continue;
    }
    if (!parser) parser.emplace(*this);
    parser->ParseParagraph(p, start, stop, fOldFinalDyn, deferredNavInvalidation(*this, pending));
  }
  list.fLastStartStopParsed = par;
}

void TZorvaMemo::DoDynParse(int32_t startPar, int32_t stopPar, bool sectionsOnly) {
  TParagraphsList& list = *fParagraphs;
  stopPar = std::min(stopPar, list.getCount() - 1);
  // Sections come first, and for the whole stretch from the last parsed paragraph, even when
  // startPar lies further on; keywords are matched just from startPar.
  ParseStartStopNow(stopPar);
  if (sectionsOnly) return;
  TZorvaNavigator start(this);
  TZorvaNavigator stop(this);
  TPendingNavInvalidation pending(fNavigators);  // applied on return
  for (int32_t p = std::max(startPar, 0); p <= stopPar; ++p) {
    if (list.par(p)->ParState.contains(zmpKeywDone)) continue;
    matchWholeParagraph(*this, start, stop, p, deferredNavInvalidation(*this, pending));
    list.par(p)->ParState.include(zmpKeywDone);
  }
}

void TZorvaMemo::ReApplyKeywords() {
  if (isLoading()) return;
  // The runs go: the dynamic blocks they fold open first, so that no paragraph stays hidden.
  if (run_records::AnyCollapsedRecord()) unfoldDynBlocks(0, getCharCount());
  TParagraphsList& list = *fParagraphs;
  for (int32_t p = 0; p < list.getCount(); ++p) {
    ParInfo* par = list.par(p);
    par->ParState.exclude(zmpFormatted).exclude(zmpSSDone).exclude(zmpKeywDone);
    SetDynCount(par, 0);
    SetStartDynAttrib(par, nullptr, false);
  }
  InvalidateNavs(fNavigators, 0, list.getCount());
  list.fLastStartStopParsed = -1;
  Reformat();
  if (HandleAllocated()) Invalidate();
}

// ---- after an edit

bool TZorvaMemo::extendBackward(DynInfoRec atStart) {
  TZorvaNavigator probe(this);
  bool moved = false;
  // Steps back from run start to run start as long as the edit may have changed the key that
  // opened the run. With StartKlen 2 a run start 2 characters back is taken in, one 3 characters
  // back ends the walk. The walk stays within the paragraph.
  while (DynToLevel(atStart) >= 0) {
    probe.Assign(*fformnav1);
    const int32_t parStart = fParagraphs->getStartOffset(fformnav1->getParNumber());
    if (!probe.BackToDyn(parStart) || fformnav1->getPos() - probe.getPos() > atStart.StartKlen) break;
    atStart = probe.getDynAttr();  // the run in force just before that run start
    fformnav1->Assign(probe);
    // A run that begins on an earlier line may change the look of that line, so formatting has to
    // begin there too.
    fParagraphs->fModStartLine = std::min(fParagraphs->fModStartLine, fformnav1->getTrueLineNumber());
    moved = true;
  }
  return moved;
}

bool TZorvaMemo::extendForward(bool fewerThan) {
  ParInfo* par = fformnav2->getPar();
  const int32_t offset = fformnav2->getParOffset();
  const int32_t next = FirstRunAtOrAfter(par, offset);
  if (next >= GetDynCount(par)) return false;
  const DynInfoRec run = GetDynArray(par).Get(static_cast<size_t>(next));
  const int32_t distance = run.DynOffset - offset;
  // The flag decides the borderline case. With StopKLen 2 a run starting 2 characters on is
  // refused when fewerThan is set and accepted otherwise.
  if (fewerThan ? distance >= fOldFinalDyn.StopKLen : distance > fOldFinalDyn.StopKLen) return false;
  fformnav2->moveTo(fformnav2->getParNumber(), run.DynOffset);
  // The range now ends at this run, so it becomes the state that the section parser is given for
  // the end of the range. At distance 0 the run is adopted too, though the result is false.
  fOldFinalDyn = run;
  return distance > 0;
}

// For runs of the application level there is no key length to go by, so the range reaches to the
// nearest run on either side, across paragraphs if need be.
void TZorvaMemo::extendToNeighbourRuns() {
  fformnav1->BackToDyn(0);
  fformnav2->ForwardToDyn(getCharCount());
}

// Decides whether the edited text must be parsed again and widens the range to re-parse.
bool TZorvaMemo::extendReparseRange(bool removedDyn, const DynInfoRec& atStart) {
  TParagraphsList& list = *fParagraphs;
  bool reparse = true;
  if (removedDyn) {
    // Runs were removed with the text, so the pass must format the edited paragraph to its end.
    list.fNoCompleteFormat = false;
    if (isDynActive(atStart)) {
      if (!isContentDependent(atStart)) fformnav1->AddDyn(DynInfoRec{});  // the new text carries no style
      else if (atStart.Level == kApplicationLevel) extendToNeighbourRuns();
      else extendBackward(atStart);
    }
    if (isDynActive(fOldFinalDyn)) {
      if (isContentDependent(fOldFinalDyn)) extendForward(true);
      else if (fformnav2->getPos() < getCharCount()) fformnav2->AddDyn(fOldFinalDyn);  // the text after keeps its style
    }
  } else if (isDynActive(atStart)) {
    if (!isContentDependent(atStart)) {
      reparse = false;  // typing inside a static run extends it
    } else if (atStart.Level == kApplicationLevel) {
      extendToNeighbourRuns();
    } else {
      const bool back = extendBackward(atStart);
      // extendForward stands first because it moves fformnav2; behind a true `back` it would be
      // skipped.
      if (extendForward(false) || back) list.fNoCompleteFormat = false;
    }
  }
  ParInfo* par = fformnav1->getPar();
  if (par->ParState.contains(zmpParseAll)) {
    par->ParState.exclude(zmpParseAll);
    const int32_t parNb = fformnav1->getParNumber();
    // Moves the end first, while fformnav1 still tells which paragraph is meant; then the start
    // goes to the paragraph's beginning. An end in a later paragraph stays there.
    if (fformnav2->getParNumber() == parNb) fformnav2->moveTo(parNb, GetParLength(par));
    fformnav1->setParNumber(parNb);
    reparse = true;
  }
  return reparse;
}

// Re-parses sections and re-matches keywords in the edited paragraph; a range reaching into
// later paragraphs ends at this one's end (the later ones are new and parsed whole).
void TZorvaMemo::reparseEditedRange() {
  const auto cutToParagraph = [this] {
    const int32_t parNb = fformnav1->getParNumber();
    if (fformnav2->getParNumber() > parNb) fformnav2->moveTo(parNb, GetParLength(fformnav1->getPar()));
  };
  if (fLockedCount > 0) {
    // While locked nothing is parsed; the paragraph just loses its marks and so no longer counts
    // as done.
    fformnav1->getPar()->ParState.exclude(zmpSSDone).exclude(zmpKeywDone);
    return;
  }
  // A paragraph whose sections were not parsed yet is left to parsing on demand.
  if (fformnav1->getPar()->ParState.contains(zmpSSDone)) {
    cutToParagraph();
    // The highlighter may adjust both ends, so it is asked before the sections are parsed.
    if (fHighlighter != nullptr)
      fHighlighter->FixRange(*fformnav1, *fformnav2, fKeywords->GetCount(), fStartStopKeys->getCount());
    ApplyStartStopKeyListP(*fformnav1, *fformnav2, fOldFinalDyn);
  }
  ParInfo* par = fformnav1->getPar();
  if (par->ParState.contains(zmpKeywDone)) {
    // Needed again, as the section step above may have been skipped.
    cutToParagraph();
    zorva::ApplyKeywordsListP(*fformnav1, *fformnav2);
    par->ParState.include(zmpKeywDone);
  }
}

// The paragraph split off carries the runs the text had there, parsed in the state the text
// had there. Only its start may parse otherwise: a key cut by the split, a key checked against
// the paragraph start, the inserted text, a start state the head's parse carried into it.
// From there on it parses as before once the state is the same again, as after an edit at its
// start. Handlers and highlighters may read more of the text than the lists' keys: with
// either, the paragraph is parsed whole.
TZorvaMemo::TSplitTail TZorvaMemo::splitTailKept(int32_t headPar, TParStates parsed) const {
  const int32_t tailPar = fSelStop->getParNumber();
  const ParInfo* par = fSelStop->getPar();
  if (tailPar != headPar + 1 || fLockedCount > 0 || fHighlighter != nullptr || OnParse ||
      !parsed.contains(zmpSSDone) || GetParLength(par) - fSelStop->getParOffset() < kKeptTailMinLength)
    return {};
  return {tailPar, fSelStop->getParOffset(), parsed, *GetStartDynAttrib(par)};
}

void TZorvaMemo::rehighlightSplitTail(const TSplitTail& tail) {
  ParInfo* par = fParagraphs->par(tail.Par);
  par->ParState += tail.Parsed;
  const int32_t reach = std::max({int32_t{fStartStopKeys->getLongestStartKey()},
                                  int32_t{fStartStopKeys->getLongestStopKey()}, fKeywords->getLongestKeyword()}) + 2;
  TZorvaNavigator start(this);
  TZorvaNavigator stop(this);
  start.setParNumber(tail.Par);
  stop.AssignAt(start, quietOffset(par, tail.Inserted + reach, reach));
  // What followed the span as the text was parsed (the head's parse may have given the
  // paragraph another start state since).
  const int32_t before = stop.getDynNb();
  DynInfoRec finalDyn = before > 0 ? GetDynArray(par).Get(static_cast<size_t>(before - 1)) : tail.Start;
  zorva::ApplyStartStopKeyListP(start, stop, finalDyn);
  if (!tail.Parsed.contains(zmpKeywDone)) return;
  start.setParNumber(tail.Par);
  zorva::ApplyKeywordsListP(start, stop);
}

}  // namespace zorva
