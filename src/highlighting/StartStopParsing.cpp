#include "highlighting/StartStopParsing.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "highlighting/HighlightHost.h"
#include "highlighting/HighlightRuns.h"
#include "highlighting/Highlighter.h"
#include "highlighting/ScratchNavigator.h"
#include "highlighting/SectionRuns.h"
#include "highlighting/SectionSweep.h"
#include "highlighting/StartStopKeyList.h"
#include "highlighting/UnitScan.h"
#include "text_model/DynRecords.h"
#include "text_model/DynStyle.h"
#include "text_model/Navigator.h"
#include "text_model/ParAccessors.h"
#include "text_model/ParagraphsList.h"

namespace zorva {

namespace {

TDynInfoArray& runsOf(ParInfo* par) { return DynRunsToChange(par); }

// Sections may open in plain text and in keyword runs, not in sections or application runs.
bool startsAllowed(const DynInfoRec& r) {
  if (IsApplicationRun(r)) return false;
  const int32_t level = DynToLevel(r);
  return level < 0 || (level < kMaxDynLevel && r.KeyIndex[level] >= 0);
}

// Opens entry i's section at offset p of nav1's paragraph.
void openSection(IzmHighlightHost& host, TZorvaNavigator& nav1, TZorvaNavigator& nav2, int32_t i, int32_t p) {
  const StartStopInfo& entry = *host.getStartStopKeys().GetPointer(i);
  OpenSectionAt(host.getStore(), nav1, nav2, p, p + entry.StartLen, [&](const DynInfoRec& enclosing, int32_t level) {
    return OwnOpeningRun(entry, i, enclosing, level);
  });
}

// Where the control's own list starts a section: the entry and the key's paragraph offset.
struct TOwnStart {
  int32_t entry;
  int32_t offset;
};

std::optional<TOwnStart> findOwnStart(IzmHighlightHost& host, TZorvaNavigator& nav1, TZorvaNavigator& nav2,
                                      const TStartKeys& keys) {
  TParText text(host, nav1.getParNumber(), host.getDelimiters());
  const int32_t n1 = nav1.getParOffset();
  const int32_t n2 = std::min(nav2.getParNumber() == nav1.getParNumber() ? nav2.getParOffset() : text.length(),
                              text.length());
  const int32_t reach = keys.reach;
  const int32_t windowStart = n1 - std::min(n1, reach);
  const int32_t windowEnd = n2 + std::min(reach, text.length() - n2);
  if (windowEnd <= windowStart) return std::nullopt;
  const TDynInfoArray& runs = GetDynArray(text.par());
  auto next = static_cast<size_t>(FirstRunAtOrAfter(text.par(), windowStart + 1));
  const DynInfoRec* current = next > 0 ? &runs[next - 1] : GetStartDynAttrib(text.par());
  bool allowed = startsAllowed(*current);
  if (!allowed && next >= runs.size()) return std::nullopt;
  // Both from the window start.
  const char16_t* plain = text.par()->ParText + windowStart;
  const char16_t* upper = keys.upper.empty() ? plain : text.units(windowStart, false, windowStart, windowEnd);
  // Positions are scanned stretch by stretch of the runs in force.
  const int32_t last = std::min(n2, text.length() - 1);
  for (int32_t p = windowStart; p <= last;) {
    const int32_t stretchEnd = next < runs.size() ? std::min(runs.Offset(next), last + 1) : last + 1;
    for (; allowed && p < stretchEnd; ++p) {
      p = windowStart + static_cast<int32_t>(FindUnitOfEither(plain, keys.plain, upper, keys.upper,
                                                              static_cast<size_t>(p - windowStart),
                                                              static_cast<size_t>(stretchEnd - windowStart)));
      if (p >= stretchEnd) break;
      for (const TStartKeys::TEntry& candidate : keys.entries) {
        const StartStopInfo& entry = *candidate.info;
        const int32_t end = p + entry.StartLen;
        if (end + (entry.StartRightCheck ? 1 : 0) <= n1) continue;
        if (!text.keyAt(p, entry.StartKey, candidate.asItStands, windowStart, windowEnd)) continue;
        if ((entry.StartLeftCheck && !text.leftCheck(p)) || (entry.StartRightCheck && !text.rightCheck(end))) continue;
        return TOwnStart{candidate.index, p};
      }
    }
    p = stretchEnd;
    while (next < runs.size() && runs.Offset(next) <= p) current = &runs[next++];
    allowed = startsAllowed(*current);
  }
  return std::nullopt;
}

// The record that follows entry s's section once closed: the entry continuing it, or what
// enclosed it.
DynInfoRec recordAfterSection(const TStartStopKeyList& keys, int32_t s, const DynInfoRec& section,
                              const TParagraphsList& list, int32_t parNb, int32_t dynNb) {
  if (const int32_t h = ContinuationOf(keys, s); h >= 0)
    return OwnSectionRun(*keys.GetPointer(h), h, section, section.Level);
  DynInfoRec resume = EnclosingAttribute(list, parNb, dynNb, section.Level);
  resume.StartKlen = 0;
  return resume;
}

bool closeOwnSection(IzmHighlightHost& host, TZorvaNavigator& nav1, TZorvaNavigator& nav2, int32_t s,
                     const DynInfoRec& section) {
  TParagraphsList& list = host.getStore();
  const StartStopInfo& entry = *host.getStartStopKeys().GetPointer(s);
  const int32_t parNb = nav1.getParNumber();
  TParText text(host, parNb, host.getDelimiters());
  const int32_t n1 = nav1.getParOffset();
  const int32_t n2 = std::min(nav2.getParNumber() == parNb ? nav2.getParOffset() : text.length(), text.length());
  const int32_t own = nav1.getDynNb() - 1;  // the section's piece in this paragraph, -1 when it began earlier
  int32_t from = std::max(0, n1 - entry.StopLen);
  if (own >= 0) from = std::max(from, section.DynOffset + section.StartKlen);
  int32_t p = FindStopKey(text, entry, from, n2);
  int32_t q = p + entry.StopLen;
  if (p < 0) {
    if (!entry.ssOptions.contains(ssoParStop) || n2 < text.length()) return false;
    p = q = text.length();
  }
  CloseSectionAt(list, nav1, nav2, p, q, own, static_cast<uint16_t>(entry.StopLen + (entry.StopLeftCheck ? 1 : 0)),
                 [&](int32_t pieceIndex) {
                   return recordAfterSection(host.getStartStopKeys(), s, section, list, parNb, pieceIndex);
                 });
  return true;
}

bool findStart(IzmHighlightHost& host, TZorvaNavigator& nav1, TZorvaNavigator& nav2, const TStartKeys& startKeys) {
  nav1.RightOfDyn();
  if (DynToLevel(*nav1.getpDynAttr()) >= kMaxDynLevel) return false;
  TStartStopKeyList& keys = host.getStartStopKeys();
  TZorvaHighlighter* highlighter = host.getHighlighter();
  const std::optional<TOwnStart> own = host.getApplyStartStopKeys() && keys.getCount() > 0
                                           ? findOwnStart(host, nav1, nav2, startKeys)
                                           : std::nullopt;
  if (!own) return highlighter != nullptr && highlighter->FindStart(nav1, nav2, keys.getCount());
  // The leftmost start key wins: the highlighter may still open one beginning before the
  // control's own; at the same position the control's own list wins.
  if (highlighter != nullptr && own->offset > nav1.getParOffset()) {
    TScratchNavigator before(nav1.getMemo());
    before->AssignAt(nav1, own->offset - 1);
    if (highlighter->FindStart(nav1, *before, keys.getCount())) {
      nav2.Assign(*before);
      return true;
    }
  }
  openSection(host, nav1, nav2, own->entry, own->offset);
  return true;
}

bool findStop(IzmHighlightHost& host, TZorvaNavigator& nav1, TZorvaNavigator& nav2) {
  nav1.RightOfDyn();
  const DynInfoRec& inForce = *nav1.getpDynAttr();
  const int32_t level = DynToLevel(inForce);
  if (level < 0 || level > kMaxDynLevel) return false;
  const int16_t key = inForce.KeyIndex[level];
  TStartStopKeyList& keys = host.getStartStopKeys();
  const int32_t s = key & 0x7FFF;
  if (key >= 0 || s >= keys.getCount()) {
    TZorvaHighlighter* highlighter = host.getHighlighter();
    return highlighter != nullptr && highlighter->FindStop(nav1, nav2, keys.getCount());
  }
  return closeOwnSection(host, nav1, nav2, s, nav1.getDynAttr());
}

}  // namespace

bool FindStart(TZorvaNavigator& nav1, TZorvaNavigator& nav2) {
  IzmHighlightHost* host = HighlightHostOf(nav1);
  return host != nullptr && findStart(*host, nav1, nav2, TStartKeys(host->getStartStopKeys()));
}

bool FindStop(TZorvaNavigator& nav1, TZorvaNavigator& nav2) {
  IzmHighlightHost* host = HighlightHostOf(nav1);
  return host != nullptr && findStop(*host, nav1, nav2);
}

namespace {

// One pass over [g1, g2) of a paragraph, finding stops and starts until nothing more is
// found; g2 grows to the paragraph end when a key reaches past it. Reports whether anything
// changed.
class TSpanParser {
 public:
  // g1 and g3 are navigators of the control free for the parser's use.
  TSpanParser(IzmHighlightHost& host, const TStartKeys& startKeys, TZorvaNavigator& g1, TZorvaNavigator& g3,
              TZorvaNavigator& start, int32_t stopOffset)
      : fHost(host), fStartKeys(startKeys), fG1(g1), fG3(g3), fG2(stopOffset) {
    fG1.Assign(start);
  }

  int32_t end() const { return fG2; }
  bool changed() const { return fChanged; }
  bool extended() const { return fExtended; }

  void Run() {
    ParInfo* par = fG1.getPar();
    const int32_t length = GetParLength(par);
    bool firstPass = true;
    bool stalled = false;
    for (;;) {
      skipApplicationRuns(par);
      const int32_t g1 = fG1.getParOffset();
      const int32_t g3 = clearSpan(par, g1, firstPass);
      firstPass = false;
      fG3.AssignAt(fG1, g3);
      bool found = findStop(fHost, fG1, fG3);
      found = findStart(fHost, fG1, fG3, fStartKeys) || found;
      fChanged = fChanged || found;
      fG1.Assign(fG3);
      const int32_t reached = fG3.getParOffset();
      if (reached > fG2) {
        fG2 = length;
        fExtended = true;
      }
      if (!found && (reached >= fG2 || reached == g1)) return;
      // A find that moved nothing is looked at once more, then parsing ends.
      if (found && reached == g1) {
        if (stalled) return;
        stalled = true;
      } else {
        stalled = false;
      }
    }
  }

 private:
  void skipApplicationRuns(ParInfo* par) {
    fG1.RightOfDyn();
    while (fG1.getParOffset() < fG2 && IsApplicationRun(*fG1.getpDynAttr())) {
      const int32_t next = fG1.getDynNb();
      const int32_t to = next < GetDynCount(par) ? std::min(GetDynArray(par).Offset(static_cast<size_t>(next)), fG2)
                                                 : fG2;
      fG1.moveInParagraph(to);
      fG1.RightOfDyn();
    }
  }

  // Removes the runs after g1 (on the first pass, from g1 on) through g2, up to the first
  // application run; returns where the span to parse ends. G1 (at g1) is left past the runs
  // that stayed before the removed ones: those begin before g1 or at it.
  int32_t clearSpan(ParInfo* par, int32_t g1, bool firstPass) {
    int32_t from = firstPass ? FirstRunAtOrAfter(par, g1) : FirstRunAtOrAfter(par, g1 + 1);
    // The run that ends an application run stays with it.
    const DynInfoRec* before = from > 0 ? &GetDynArray(par)[static_cast<size_t>(from - 1)] : GetStartDynAttrib(par);
    if (IsApplicationRun(*before)) from = FirstRunAtOrAfter(par, g1 + 1);
    const TDynInfoArray& runs = GetDynArray(par);
    int32_t limit = fG2;
    int32_t to = from;
    while (to < static_cast<int32_t>(runs.size()) && runs.Offset(static_cast<size_t>(to)) <= fG2) {
      if (IsApplicationRun(runs[static_cast<size_t>(to)])) {
        limit = runs.Offset(static_cast<size_t>(to));
        break;
      }
      ++to;
    }
    if (to > from) {
      ExpandBlocksOpenedBy(fHost.getStore(), fG1.getParNumber(), from, to);
      NoteRunChange(par, runs.Offset(static_cast<size_t>(from)), runs.Offset(static_cast<size_t>(to - 1)));
      runsOf(par).Erase(static_cast<size_t>(from), static_cast<size_t>(to));
      fChanged = true;
    }
    fG1.fDynNb = from;
    return limit;
  }

  IzmHighlightHost& fHost;
  const TStartKeys& fStartKeys;
  TZorvaNavigator& fG1;
  TZorvaNavigator& fG3;
  int32_t fG2;
  bool fChanged = false;
  bool fExtended = false;
};

// The state that followed the span [.., stopOffset) before parsing. Returns whether a key
// began right at stopOffset: what followed then depended on where that key began, so an equal
// state there proves nothing.
bool captureFinalState(const TParagraphsList& list, int32_t parNb, int32_t stopOffset, DynInfoRec& finalDyn) {
  const ParInfo* par = list.par(parNb);
  if (stopOffset >= GetParLength(par)) {
    if (parNb + 1 < list.getCount()) finalDyn = *GetStartDynAttrib(list.par(parNb + 1));
    return false;
  }
  const TDynInfoArray& runs = GetDynArray(par);
  bool keyStarts = false;
  for (size_t i = static_cast<size_t>(FirstRunAtOrAfter(par, stopOffset)); i < runs.size() && runs.Offset(i) == stopOffset; ++i) {
    finalDyn = runs.Get(i);
    keyStarts = IsLevelled(runs[i]) && runs[i].StartKlen > 0;
  }
  return keyStarts;
}

// The next paragraph starts in the state this one ends with and waits for parsing.
void carryIntoNext(TParagraphsList& list, int32_t parNb) {
  ParInfo* par = list.par(parNb);
  ParInfo* next = list.par(parNb + 1);
  next->ParState.exclude(zmpFormatted).exclude(zmpSSDone).exclude(zmpKeywDone);
  if (GetDynCount(par) == 0) SetStartDynAttrib(next, GetStartDynAttrib(par), false);
  else {
    DynInfoRec last = runsOf(par).Get(runsOf(par).size() - 1);
    SetStartDynAttrib(next, &last, true);
  }
  list.fUpdateStopPar = std::max(list.fUpdateStopPar, parNb + 1);
  if (list.fModStopPar >= 0 && list.fModStopPar < parNb + 1) list.fModStopPar = parNb + 1;
}

}  // namespace

void ApplyStartStopKeyListP(TZorvaNavigator& start, TZorvaNavigator& stop, DynInfoRec& finalDyn) {
  if (IzmHighlightHost* host = HighlightHostOf(start)) ApplyStartStopKeyListP(*host, start, stop, finalDyn);
}

void ApplyStartStopKeyListP(IzmHighlightHost& host, TZorvaNavigator& start, TZorvaNavigator& stop,
                            DynInfoRec& finalDyn) {
  TSectionParser(host).Parse(start, stop, finalDyn);
}

struct TSectionParser::TSetUp {
  explicit TSetUp(IzmHighlightHost& host, TStartStopKeyList& keys)
      : host(host), startKeys(keys), g1(dynamic_cast<IzmModelHost*>(&host)), g3(dynamic_cast<IzmModelHost*>(&host)),
        sweptFor(host.getHighlighter()), sweptNavs(host.getNavigators()) {
    const bool own = host.getApplyStartStopKeys() && keys.getCount() > 0;
    if (own && sweptFor == nullptr) rules = std::make_unique<TSweepRules>(keys, startKeys, host.getDelimiters());
    else if (!own && sweptFor != nullptr) rules = sweptFor->SweepRules(host, keys.getCount());
    if (rules) sweep.emplace(host, *rules);
  }
  IzmHighlightHost& host;
  const TStartKeys startKeys;
  TScratchNavigator g1;
  TScratchNavigator g3;
  // The one list whose sections the sweep makes for paragraphs without runs: the control's
  // own while no highlighter is attached, else the highlighter's (by its rules) while the
  // control applies none of its own.
  TZorvaHighlighter* const sweptFor;
  std::unique_ptr<TSweepRules> rules;
  std::optional<TSectionSweep> sweep;
  // The navigators' caches the sweep made void, dropped before the general parser (whose
  // highlighter hooks may read navigators) runs, and at the latest when this goes.
  TPendingNavInvalidation sweptNavs;
};

TSectionParser::TSectionParser(IzmHighlightHost& host) {
  TStartStopKeyList& keys = host.getStartStopKeys();
  if (!keys.getDelChecked()) keys.CheckDelimiters(host.getDelimiters());
  fSetUp = std::make_unique<TSetUp>(host, keys);
}

TSectionParser::~TSectionParser() = default;

namespace {

// What follows parsing a paragraph that changed: formatting it again, and the navigators'
// run indexes from position pos on.
void noteParsed(IzmHighlightHost& host, TParagraphsList& list, int32_t pos, int32_t parNb,
                TPendingNavInvalidation* pending) {
  list.fNoCompleteFormat = false;
  if (pending != nullptr) pending->Add(pos, parNb);
  else InvalidateNavs(host.getNavigators(), pos, parNb);
}

}  // namespace

bool TSectionParser::sweep(int32_t parNb, DynInfoRec& finalDyn, TPendingNavInvalidation* pending) {
  IzmHighlightHost& host = fSetUp->host;
  if (!fSetUp->sweep || host.getHighlighter() != fSetUp->sweptFor) return false;
  TSectionSweep& sweep = *fSetUp->sweep;
  bool changed = false;
  if (!sweep.Parse(parNb, changed)) return false;
  TParagraphsList& list = sweep.list();
  const bool last = parNb + 1 >= list.getCount();
  if (!last) finalDyn = *GetStartDynAttrib(list.par(parNb + 1));
  sweep.par()->ParState.include(zmpSSDone);
  list.fLastStartStopParsed = parNb;
  if (!last && !SameDynState(sweep.endState(), finalDyn)) carryIntoNext(list, parNb);
  if (changed) noteParsed(host, list, list.getStartOffset(parNb), parNb, pending != nullptr ? pending : &fSetUp->sweptNavs);
  return true;
}

void TSectionParser::ParseParagraph(int32_t parNb, TZorvaNavigator& start, TZorvaNavigator& stop, DynInfoRec& finalDyn,
                                    TPendingNavInvalidation* pending) {
  if (sweep(parNb, finalDyn, pending)) return;
  start.setParNumber(parNb);
  stop.AssignAt(start, GetParLength(start.getPar()));
  parseSpan(start, stop, finalDyn, pending);
}

void TSectionParser::Parse(TZorvaNavigator& start, TZorvaNavigator& stop, DynInfoRec& finalDyn,
                           TPendingNavInvalidation* pending) {
  const int32_t length = GetParLength(start.getPar());
  const bool whole = start.getParOffset() == 0 &&
                     (stop.getParNumber() != start.getParNumber() || stop.getParOffset() >= length);
  if (whole && sweep(start.getParNumber(), finalDyn, pending)) {
    start.fDynNb = -1;
    stop.AssignAt(start, length);
    stop.fDynNb = GetDynCount(start.getPar());  // past every run: none begins after the end
    return;
  }
  parseSpan(start, stop, finalDyn, pending);
}

void TSectionParser::parseSpan(TZorvaNavigator& start, TZorvaNavigator& stop, DynInfoRec& finalDyn,
                               TPendingNavInvalidation* pending) {
  IzmHighlightHost& host = fSetUp->host;
  TParagraphsList& list = host.getStore();
  const int32_t parNb = start.getParNumber();
  const int32_t length = GetParLength(start.getPar());
  int32_t stopOffset = stop.getParNumber() == parNb ? std::min(stop.getParOffset(), length) : length;
  if (fSetUp->sweep) fSetUp->sweep->Forget();
  fSetUp->sweptNavs.Apply();
  bool changed = false;
  for (;;) {
    const bool keyAtStop = captureFinalState(list, parNb, stopOffset, finalDyn);
    start.fDynNb = -1;
    TSpanParser parser(host, fSetUp->startKeys, *fSetUp->g1, *fSetUp->g3, start, stopOffset);
    parser.Run();
    changed = changed || parser.changed();
    if (parser.extended()) captureFinalState(list, parNb, length, finalDyn);
    list.par(parNb)->ParState.include(zmpSSDone);
    list.fLastStartStopParsed = parNb;
    stop.AssignAt(start, parser.end());
    stop.RightOfDyn();
    if (!keyAtStop && SameDynState(*stop.getpDynAttr(), finalDyn)) break;
    if (parser.end() < length) {
      stopOffset = length;
      continue;
    }
    if (parNb + 1 < list.getCount()) carryIntoNext(list, parNb);
    break;
  }
  if (changed) noteParsed(host, list, start.getPos(), parNb, pending);
}

}  // namespace zorva
