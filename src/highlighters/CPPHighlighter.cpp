#include "highlighters/CPPHighlighter.h"

#include <algorithm>

#include "highlighting/HighlightRuns.h"
#include "text_model/DynRecords.h"
#include "text_model/Navigator.h"
#include "text_model/ParAccessors.h"
#include "text_model/ParChangeLog.h"

namespace zorva {

TConfirmFunc ConfirmFunc;

namespace {

constexpr int32_t kDirectiveContext = 4;
constexpr int32_t kNumberContext = 5;

bool blank(char16_t c) { return c == u' ' || c == u'\t'; }
bool onlyBlanksBefore(const ParInfo* par, int32_t offset) {
  return std::all_of(par->ParText, par->ParText + offset, blank);
}

}  // namespace

TCPPHighlighter::TCPPHighlighter(TComponent* owner) : TCustomExtHighlighter(owner) {
  setDelimiters(CPPDelimiters());
  addKeywords();
  addSections();
  OnStart = [this](TObject*, TZorvaNavigator* startKey, TZorvaNavigator*, int kIndex, bool& accept) {
    GetStartConfirmation(startKey, kIndex, accept);
  };
  OnStop = [this](TObject*, TZorvaNavigator*, TZorvaNavigator* stopKey, int kIndex, bool& accept) {
    GetStopConfirmation(stopKey, kIndex, accept);
  };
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
    if (host == nullptr || applyWordPass(*host, start, stop, keywordBase)) return;
  }
  TCustomExtHighlighter::ApplyKeywordsList(start, stop, keywordBase);
  if (IzmHighlightHost* host = hostOf(start)) fNumHilit->ApplyNumbers(*host, start, stop, keywordBase);
}

bool TCPPHighlighter::FindStart(TZorvaNavigator& nav1, TZorvaNavigator& nav2, int32_t ssBase) {
  // An edit among the blanks before a "#" reaches the "#".
  const int32_t nav2Pos = nav2.getPos();
  bool moved = false;
  if (nav1.getContext() == 0 && nav1.getParNumber() == nav2.getParNumber() &&
      onlyBlanksBefore(nav1.getPar(), std::min(nav2.getParOffset(), GetParLength(nav1.getPar())))) {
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
  const int32_t hashOffset = nav2.getParOffset() - 1;
  if (hashOffset <= 0 || GetDynCount(par) == 0) return true;
  TDynInfoArray& runs = DynRunsToChange(par);
  const DynInfoRec& first = runs[0];
  const int32_t level = DynToLevel(first);
  if (runs.Offset(0) != hashOffset || level < 0 || first.Context != kDirectiveContext ||
      first.KeyIndex[level] != SectionKeyIndex(ssBase + kDirective))
    return true;
  DynInfoRec directive = runs.Get(0);
  directive.StartKlen = static_cast<uint16_t>(hashOffset + 1);
  runs.Erase(0, 1);
  InsertDyn(par, 0, directive, 0);
  NoteRunChange(par, 0, hashOffset);
  nav1.fDynNb = -1;
  nav2.fDynNb = -1;
  nav2.RightOfDyn();
  return true;
}

void TCPPHighlighter::GetStartConfirmation(TZorvaNavigator* startKey, int kIndex, bool& accept) {
  if (kIndex == kDirective) accept = onlyBlanksBefore(startKey->getPar(), startKey->getParOffset());
}

void TCPPHighlighter::GetStopConfirmation(TZorvaNavigator* stopKey, int kIndex, bool& accept) {
  accept = true;
  if (kIndex != kString) return;
  const ParInfo* par = stopKey->getPar();
  const int32_t offset = stopKey->getParOffset();
  if (offset == 0 || offset >= GetParLength(par)) return;
  // The closing quote is escaped by an odd run of backslashes before it.
  int32_t backslashes = 0;
  for (int32_t i = offset - 2; i >= 0 && par->ParText[i] == u'\\'; --i) ++backslashes;
  accept = backslashes % 2 == 0;
}

}  // namespace zorva
