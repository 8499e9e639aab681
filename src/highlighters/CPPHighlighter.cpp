/*
 * Highlights C++ text by adding its own rules to the general start-stop and keyword machinery: a
 * directive opens only after blanks, and an escaped quote does not close a string. The rules live
 * in free functions used by two routes, the OnStart and OnStop handlers working on navigators and
 * the sweep rules working on plain text and run vectors. Both routes also stretch a directive's
 * run back over the blanks before its "#". A change to one route therefore has to be matched in
 * the other, or the same text would get different runs.
 */
#include "highlighters/CPPHighlighter.h"

#include <algorithm>

#include "highlighters/ExtSectionSweep.h"
#include "highlighting/HighlightRuns.h"
#include "text_model/DynRecords.h"
#include "text_model/Navigator.h"
#include "text_model/ParAccessors.h"
#include "text_model/ParChangeLog.h"

namespace zorva {

// While this is empty, applyKeywordCategory changes the keywords without asking.
TConfirmFunc ConfirmFunc;

namespace {

constexpr int32_t kDirectiveContext = 4;
constexpr int32_t kNumberContext = 5;

using TKeywordFunction = void (*)(TObject*, TZorvaNavigator*, TZorvaNavigator*, int, bool&);

bool blank(char16_t c) { return c == u' ' || c == u'\t'; }
bool onlyBlanksBefore(const char16_t* text, int32_t offset) { return std::all_of(text, text + offset, blank); }

// Whether entry kIndex's start key at offset of text opens: a directive only after blanks.
bool startAccepted(int32_t kIndex, const char16_t* text, int32_t offset) {
  return kIndex != TCPPHighlighter::kDirective || onlyBlanksBefore(text, offset);
}

// Whether entry kIndex's stop ending at end of text closes it: a string's closing quote is
// escaped by an odd run of backslashes before it.
bool stopAccepted(int32_t kIndex, const char16_t* text, int32_t length, int32_t end) {
  if (kIndex != TCPPHighlighter::kString || end == 0 || end >= length) return true;
  int32_t backslashes = 0;
  // The offset end lies just past the quote, so the scan starts at end - 2. In a\"b the end is 3
  // and one backslash is found, so the quote is refused; in a\\"b the end is 4 and two are found,
  // so it closes.
  for (int32_t i = end - 2; i >= 0 && text[i] == u'\\'; --i) ++backslashes;
  return backslashes % 2 == 0;
}

// Whether first, the first run of a paragraph at offset firstOffset, is the directive
// (key index base + kDirective) just opened at hashOffset > 0, which covers the blanks before.
bool directiveCoversBlanks(const DynInfoRec& first, int32_t firstOffset, int32_t hashOffset, int32_t ssBase) {
  // The level can be negative, so it is tested before it indexes KeyIndex.
  const int32_t level = DynToLevel(first);
  return hashOffset > 0 && firstOffset == hashOffset && level >= 0 && first.Context == kDirectiveContext &&
         first.KeyIndex[level] == SectionKeyIndex(ssBase + TCPPHighlighter::kDirective);
}

bool isHandler(const TKeywordEvent& event, TKeywordFunction handler) {
  // target() gives null unless a plain function pointer of this type is stored, so a lambda or
  // other callable counts as a different handler.
  const TKeywordFunction* target = event.target<TKeywordFunction>();
  return target != nullptr && *target == handler;
}

class TCPPSweepRules : public TExtSweepRules {
 public:
  using TExtSweepRules::TExtSweepRules;
  bool startAccepted(int32_t entry, const char16_t* text, int32_t p) const override {
    // The zorva:: prefix is needed: the member hides the free function of the same name, and an
    // unqualified call would recurse.
    return TExtSweepRules::startAccepted(entry, text, p) && zorva::startAccepted(entry, text, p);
  }
  bool stopAccepted(int32_t entry, const char16_t* text, int32_t length, int32_t end) const override {
    return zorva::stopAccepted(entry, text, length, end);
  }
  void opened(std::vector<DynInfoRec>& runs, int32_t keyEnd) const override {
    DynInfoRec& first = runs.front();
    // For two blanks and a "#", keyEnd is 3 and hashOffset is 2; the run then starts at 0 with a
    // start key length of 3. The runs must not be empty here.
    const int32_t hashOffset = keyEnd - 1;
    if (!directiveCoversBlanks(first, first.DynOffset, hashOffset, base)) return;
    first.StartKlen = static_cast<uint16_t>(hashOffset + 1);
    first.DynOffset = 0;
  }
};

}  // namespace

TCPPHighlighter::TCPPHighlighter(TComponent* owner) : TCustomExtHighlighter(owner) {
  setDelimiters(CPPDelimiters());
  addKeywords();
  addSections();
  OnStart = GetStartConfirmation;
  OnStop = GetStopConfirmation;
  setUpCategories();
  setUpNumbers();
}

TCPPHighlighter::~TCPPHighlighter() = default;

void TCPPHighlighter::setUpNumbers() {
  fNumHilit = std::make_unique<TNumberHighlighter>(nullptr);
  fNumHilit->setCTypeHex(true);
  fNumHilit->setDelimiters(CPPDelimiters());
  fNumHilit->setForeground(255);
  fNumHilit->setContextNum(kNumberContext);
  fNumHilit->OnQueryHilit = NumbersOutsideContexts;
}

void TCPPHighlighter::ApplyKeywordsList(TZorvaNavigator& start, TZorvaNavigator& stop, int32_t keywordBase) {
  if (wordPassApplies()) {
    IzmHighlightHost* host = hostOf(start);
    // A true result from applyWordPass ends the work here. On false, the inherited keyword pass
    // runs, followed by the numbers as a separate pass.
    if (host == nullptr || applyWordPass(*host, start, stop, keywordBase)) return;
  }
  TCustomExtHighlighter::ApplyKeywordsList(start, stop, keywordBase);
  if (IzmHighlightHost* host = hostOf(start)) fNumHilit->ApplyNumbers(*host, start, stop, keywordBase);
}

bool TCPPHighlighter::FindStart(TZorvaNavigator& nav1, TZorvaNavigator& nav2, int32_t ssBase) {
  // An edit among the blanks before a "#" reaches the "#".
  const int32_t nav2Pos = nav2.getPos();
  // With four blanks before a "#" and nav2 at offset 2, nav2 moves to 4, so the search takes in
  // the "#". The flag records the move so it can be undone.
  bool moved = false;
  if (nav1.getContext() == 0 && nav1.getParNumber() == nav2.getParNumber() &&
      onlyBlanksBefore(nav1.getPar()->ParText, std::min(nav2.getParOffset(), GetParLength(nav1.getPar())))) {
    ParInfo* par = nav1.getPar();
    const int32_t length = GetParLength(par);
    const char16_t* hash = std::find(par->ParText + nav2.getParOffset(), par->ParText + length, u'#');
    if (hash != par->ParText + length) {
      nav2.moveTo(nav2.getParNumber(), static_cast<int32_t>(hash - par->ParText));
      moved = true;
    }
  }
  if (!TCustomExtHighlighter::FindStart(nav1, nav2, ssBase)) {
    if (moved) nav2.setPos(nav2Pos);  // unchanged when nothing opened
    return false;
  }
  // The directive just opened, when it is the paragraph's first run, moves to the paragraph
  // start: its run covers the blanks before its "#".
  ParInfo* par = nav2.getPar();
  // After a successful start nav2 stands just past the opened key, so a one-character "#" is at
  // the offset before it. At offset 0 there are no blanks to cover.
  const int32_t hashOffset = nav2.getParOffset() - 1;
  if (hashOffset <= 0 || GetDynCount(par) == 0) return true;
  TDynInfoArray& runs = DynRunsToChange(par);
  if (!directiveCoversBlanks(runs[0], runs.Offset(0), hashOffset, ssBase)) return true;
  // Copied before the erase, because the run is removed at its old offset and inserted again at 0
  // with the longer start key.
  DynInfoRec directive = runs.Get(0);
  directive.StartKlen = static_cast<uint16_t>(hashOffset + 1);
  runs.Erase(0, 1);
  InsertDyn(par, 0, directive, 0);
  NoteRunChange(par, 0, hashOffset);
  // The runs were rewritten beneath both navigators, so the run numbers they hold are reset before
  // nav2 is placed again.
  nav1.fDynNb = -1;
  nav2.fDynNb = -1;
  nav2.RightOfDyn();
  return true;
}

std::unique_ptr<TSweepRules> TCPPHighlighter::SweepRules(IzmHighlightHost& /*host*/, int32_t ssBase) {
  // The sweep rules carry the built-in decisions and never call OnStart or OnStop, so a replaced
  // handler would be ignored; null is returned in that case.
  if (!isHandler(OnStart, GetStartConfirmation) || !isHandler(OnStop, GetStopConfirmation) || !sweepable())
    return nullptr;
  return std::make_unique<TCPPSweepRules>(getStartStopKeys(), startKeys(), getDelimiters(), ssBase);
}

void TCPPHighlighter::GetStartConfirmation(TObject*, TZorvaNavigator* startKey, TZorvaNavigator*, int kIndex,
                                           bool& accept) {
  // For other entries accept keeps the value the caller gave it.
  if (kIndex == kDirective) accept = startAccepted(kIndex, startKey->getPar()->ParText, startKey->getParOffset());
}

void TCPPHighlighter::GetStopConfirmation(TObject*, TZorvaNavigator*, TZorvaNavigator* stopKey, int kIndex,
                                          bool& accept) {
  accept = stopAccepted(kIndex, stopKey->getPar()->ParText, GetParLength(stopKey->getPar()), stopKey->getParOffset());
}

}  // namespace zorva
