// The section hooks of the extended highlighter: start keys that open by scope, priority and
// position with an OnStart veto, stop keys (or the first delimiter) with an OnStop veto,
// continuation entries, and the range fix for positional keys.
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "highlighters/ExtHighlighter.h"
#include "highlighters/ExtSectionSweep.h"
#include "highlighting/HighlightHost.h"
#include "highlighting/HighlightRuns.h"
#include "highlighting/ScratchNavigator.h"
#include "highlighting/SectionRuns.h"
#include "highlighting/UnitScan.h"
#include "text_model/DynRecords.h"
#include "text_model/Navigator.h"
#include "text_model/ParAccessors.h"
#include "text_model/ParagraphsList.h"

namespace zorva {

namespace {

// The opening record of an ssoCollapsible entry opens a collapsible block one collapse level
// deeper than the one in force; any other opens none (what it took over keeps only whether
// the block around it is collapsed).
void markCollapsible(const StartStopInfo& entry, DynInfoRec& opening) {
  // CollpsLevel must already hold the enclosing level here, because the collapsible case adds one
  // to it.
  if (!entry.ssOptions.contains(ssoCollapsible)) {
    opening.CollpsState &= static_cast<uint8_t>(~zmdCollapsible);
    return;
  }
  opening.CollpsState = zmdCollapsible;
  opening.CollpsLevel = static_cast<int8_t>(opening.CollpsLevel + 1);
}

DynInfoRec openingRecord(const StartStopInfo& entry, int32_t keyIndex, const DynInfoRec& enclosing, int32_t level) {
  DynInfoRec run = LevelledRun(entry.Attributes, SectionKeyIndex(keyIndex), enclosing, level);
  run.CollpsLevel = static_cast<int8_t>(DynToCollapseLevel(enclosing));
  // With a right check the start key counts one unit more. closeOwnSection looks for a stop key no
  // earlier than this many units into the piece.
  run.StartKlen = static_cast<uint16_t>(entry.StartCheckLen + (entry.StartRightCheck ? 1 : 0));
  run.StopKLen = static_cast<uint16_t>(entry.StopLen);
  markCollapsible(entry, run);
  return run;
}

// The first entry after c whose section continues c's (same scope and priority), -1 for none.
int32_t continuationOf(const TStartStopKeyList& keys, int32_t c) {
  // Only entries after c are looked at, so a chain of continuations climbs the list and cannot
  // come back to an entry it has left.
  const StartStopInfo& entry = *keys.GetPointer(c);
  for (int32_t h = c + 1; h < keys.getCount(); ++h) {
    const StartStopInfo& next = *keys.GetPointer(h);
    if (next.Previous == c && next.Scope == entry.Scope && next.Priority == entry.Priority) return h;
  }
  return -1;
}

// The run of entry next (key index keyIndex) that continues the closed section's piece.
DynInfoRec continuedRecord(const StartStopInfo& next, int32_t keyIndex, const DynInfoRec& section) {
  // Starting from a copy keeps the level, the collapse state and the key indexes of the enclosing
  // levels; only the key at the section's own level is replaced.
  DynInfoRec continued = section;
  continued.DynStyle = static_cast<uint8_t>(next.Attributes.Style.bits() | kDynActive | kDynContentDependent);
  continued.KeyIndex[section.Level] = SectionKeyIndex(keyIndex);
  continued.Cursor = next.Attributes.Cursor;
  continued.Backgnd = next.Attributes.Backgnd;
  continued.Foregnd = next.Attributes.Foregnd;
  continued.Context = next.Attributes.ContextNumber;
  continued.StopKLen = static_cast<uint16_t>(next.StopLen);
  // No start key stands at the beginning of a continuing piece, so its stop key may be looked for
  // from its first unit.
  continued.StartKlen = 0;
  return continued;
}

bool sameKeys(const StartStopInfo& entry) {
  return entry.StartLen == entry.StopLen && entry.StartKey == entry.StopKey;
}

// Where the section in force at nav1 may be closed: nav2's offset in nav1's paragraph, or
// the paragraph end when nav2 lies beyond.
int32_t spanEnd(TZorvaNavigator& nav1, TZorvaNavigator& nav2, int32_t length) {
  return std::min(nav2.getParNumber() == nav1.getParNumber() ? nav2.getParOffset() : length, length);
}

}  // namespace

// Own entries go first, and the sub-highlighter is asked only when none of them opened a section,
// even if one of its keys begins earlier. Its base is shifted by the full entry count whether or
// not this highlighter is active: with base 10 and 5 entries, own sections are numbered 10 to 14
// and the sub-highlighter's start at 15.
bool TCustomExtHighlighter::FindStart(TZorvaNavigator& nav1, TZorvaNavigator& nav2, int32_t ssBase) {
  nav1.RightOfDyn();
  if (DynToLevel(*nav1.getpDynAttr()) >= kMaxDynLevel) return false;
  IzmHighlightHost* host = hostOf(nav1);
  if (host == nullptr) return false;
  if (fActive && fStartStopKeys->getCount() > 0 && findOwnStart(*host, nav1, nav2, ssBase)) return true;
  return fSubHighlighter != nullptr && fSubHighlighter->FindStart(nav1, nav2, ssBase + fStartStopKeys->getCount());
}

// Builds the search tables on first use and again once the list's keys version has moved on. A
// returned reference lasts only until a call that finds a newer version.
const TStartKeys& TCustomExtHighlighter::startKeys() {
  if (fStartKeys == nullptr || fStartKeysVersion != fStartStopKeys->getKeysVersion()) {
    fStartKeys = std::make_unique<const TStartKeys>(*fStartStopKeys);
    fStartKeysVersion = fStartStopKeys->getKeysVersion();
  }
  return *fStartKeys;
}

bool TCustomExtHighlighter::findOwnStart(IzmHighlightHost& host, TZorvaNavigator& nav1, TZorvaNavigator& nav2,
                                         int32_t ssBase) {
  TExtStartStopList& keys = *fStartStopKeys;
  if (!keys.getDelChecked()) keys.CheckDelimiters(fDelimiters);
  ParInfo* par = nav1.getPar();
  const int32_t length = GetParLength(par);
  const int32_t n1 = nav1.getParOffset();
  const int32_t n2 = spanEnd(nav1, nav2, length);
  const TStartKeys& startKeys = this->startKeys();
  const int32_t reach = startKeys.reach;
  // The window widens the range by the longest reach on both sides, cut to the paragraph, so that
  // keys crossing its edges are seen. With n1 10, n2 20, reach 4 and length 22 it is [6, 22), and
  // a key may begin as late as 20.
  const int32_t windowStart = n1 - std::min(n1, reach);
  const int32_t windowEnd = n2 + std::min(reach, length - n2);
  if (windowEnd <= windowStart) return false;
  const int32_t last = std::min(n2, length - 1);
  const char16_t* plain = par->ParText + windowStart;  // both from the window start
  // The first place a key may begin, looked for before anything else is set up.
  const auto candidateFrom = [&](const char16_t* upper, int32_t p) {
    return windowStart + static_cast<int32_t>(FindUnitOfEither(plain, startKeys.plain, upper, startKeys.upper,
                                                               static_cast<size_t>(p - windowStart),
                                                               static_cast<size_t>(last + 1 - windowStart)));
  };
  // This early exit needs no upper-cased text, so it is taken only when no key is searched that
  // way; plain then merely fills the unused argument.
  if (startKeys.upper.empty() && candidateFrom(plain, windowStart) > last) return false;
  const int32_t parNb = nav1.getParNumber();
  TParText text(host, parNb, fDelimiters);
  const TDynInfoArray& runs = GetDynArray(par);
  // The start key of the section in force is not found again: the last run before nav1, when
  // it opened a level.
  int32_t notAtOrBefore = -1;
  if (const int32_t before = nav1.getDynNb(); before > 0) {
    const auto k = static_cast<size_t>(before - 1);
    const DynInfoRec& previous = k > 0 ? runs[k - 1] : *GetStartDynAttrib(par);
    // A run at the same level as the one before it counts as an opening too; only a drop in level
    // marks a return to enclosing text.
    if (DynToLevel(runs[k]) >= DynToLevel(previous)) notAtOrBefore = runs.Offset(k);
  }
  const char16_t* upper = startKeys.upper.empty() ? plain : text.units(windowStart, false, windowStart, windowEnd);
  // Searching from windowStart + 1 puts a run that begins exactly at windowStart among those
  // already in force, so r is the state at the first position.
  auto next = static_cast<size_t>(FirstRunAtOrAfter(par, windowStart + 1));
  DynInfoRec r = next > 0 ? runs.Get(next - 1) : *GetStartDynAttrib(par);  // a copy: a veto may change the runs
  // Whether an entry may open where a run of that context and priority is in force (active:
  // an attribute run).
  const auto applies = [](const StartStopInfo& entry, int32_t context, int32_t priority, bool active) {
    // An entry of scope 0 and priority 2 opens inside a run of priority 1 but not inside an active
    // one of priority 2. An entry of scope 3 opens in context 3 whatever the priorities are.
    return entry.Priority == kPriorityEverywhere || (entry.Scope == 0 && priority < entry.Priority) ||
           (entry.Scope == context && !(entry.Scope == 0 && active));
  };
  std::optional<TScratchNavigator> keyStart;  // for OnStart, borrowed at its first call
  for (int32_t p = windowStart; p <= last; ++p) {
    // Jumps straight to the next unit that can begin a key; the runs passed on the way are then
    // caught up with, so r is the state at p.
    p = candidateFrom(upper, p);
    if (p > last) break;
    while (next < runs.size() && runs.Offset(next) <= p) r = runs.Get(next++);
    const int32_t level = DynToLevel(r);
    const int32_t context = DynToContext(r);
    const int32_t priority = runPriority(r, ssBase);
    const bool active = isDynActive(r);
    if (level >= kMaxDynLevel || std::none_of(startKeys.entries.begin(), startKeys.entries.end(),
                                              [&](const TStartKeys::TEntry& candidate) {
                                                return applies(*candidate.info, context, priority, active);
                                              })) {
      // Nothing opens before the next run.
      if (next >= runs.size()) break;
      // The loop's increment lands p exactly on the next run, where the state has to be judged
      // again. That run begins after p, so the search never steps back.
      p = runs.Offset(next) - 1;
      continue;
    }
    if (context != 0 && p <= notAtOrBefore) continue;
    // The first entry that passes all the tests wins, so the order of the table decides between
    // keys that begin at the same place.
    for (const TStartKeys::TEntry& candidate : startKeys.entries) {
      const StartStopInfo& entry = *candidate.info;
      const int32_t e = candidate.index;
      if (!applies(entry, context, priority, active)) continue;
      const int32_t end = p + entry.StartLen;
      // A key that ends at or before n1 is outside the range. With n1 10 and a key of 3 units, a
      // start at 8 ends at 11 and counts, while one at 7 ends at 10 and does not, unless its right
      // check also looks at the unit at 10.
      if (end + (entry.StartRightCheck ? 1 : 0) <= n1) continue;
      if (!text.keyAt(p, entry.StartKey, candidate.asItStands, windowStart, windowEnd)) continue;
      if ((entry.StartLeftCheck && !text.leftCheck(p)) || (entry.StartRightCheck && !text.rightCheck(end))) continue;
      if (!PositionAllows(entry.Attributes.Options, par->ParText, p, fDelimiters)) continue;
      // The handler is asked only once text, delimiters and position all fit. A refusal moves on
      // to the next entry at the same place, not to the next place.
      if (OnStart) {
        bool accept = true;
        if (!keyStart) keyStart.emplace(nav1.getMemo());
        (*keyStart)->AssignAt(nav1, p);
        OnStart(this, &**keyStart, nullptr, e, accept);
        if (!accept) continue;
      }
      // The stop key of an open section of this entry that ends with its start key.
      if (level >= 0 && r.KeyIndex[level] == SectionKeyIndex(ssBase + e) && sameKeys(entry)) break;
      // Opening changes the runs, which makes next and r out of date, so the search ends here with
      // one section opened.
      OpenSectionAt(host.getStore(), nav1, nav2, p, end, [&](const DynInfoRec& enclosing, int32_t newLevel) {
        return openingRecord(entry, ssBase + e, enclosing, newLevel);
      });
      return true;
    }
  }
  return false;
}

bool TCustomExtHighlighter::FindStop(TZorvaNavigator& nav1, TZorvaNavigator& nav2, int32_t ssBase) {
  nav1.RightOfDyn();
  const DynInfoRec& r = *nav1.getpDynAttr();
  const int32_t level = DynToLevel(r);
  if (level < 0 || level > kMaxDynLevel) return false;
  const int16_t key = r.KeyIndex[level];
  // A negative key marks a section and its low 15 bits are the number: -32756 gives 12, which with
  // base 10 is entry 2. A number below the base belongs to none of the entries from here on.
  const int32_t entry = (key & 0x7FFF) - ssBase;
  if (entry < 0) return false;
  const int32_t count = fStartStopKeys->getCount();
  if (key >= 0 || !fActive || entry >= count) {
    return fSubHighlighter != nullptr && fSubHighlighter->FindStop(nav1, nav2, ssBase + count);
  }
  IzmHighlightHost* host = hostOf(nav1);
  return host != nullptr && closeOwnSection(*host, nav1, nav2, entry, ssBase);
}

bool TCustomExtHighlighter::closeOwnSection(IzmHighlightHost& host, TZorvaNavigator& nav1, TZorvaNavigator& nav2,
                                            int32_t c, int32_t ssBase) {
  const TExtStartStopList& keys = *fStartStopKeys;
  const StartStopInfo& entry = *keys.GetPointer(c);
  // A copy, because closing the section changes the runs and the record is still needed while the
  // following piece is built.
  const DynInfoRec section = nav1.getDynAttr();
  const int32_t parNb = nav1.getParNumber();
  TParText text(host, parNb, fDelimiters);
  const int32_t length = text.length();
  const int32_t n1 = nav1.getParOffset();
  const int32_t n2 = spanEnd(nav1, nav2, length);
  const int32_t own = nav1.getDynNb() - 1;  // the section's piece in this paragraph, -1 when it began earlier
  // Steps back by the stop key's length to catch a key that crosses n1, but never into the start
  // key. With n1 10 and a stop key of 2 the search begins at 8; if the section began at 7 with a
  // start length of 2, it begins at 9.
  int32_t from = std::max(0, n1 - entry.StopLen);
  if (own >= 0) from = std::max(from, section.DynOffset + section.StartKlen);
  const int32_t n2Pos = nav2.getPos();
  // Goes round again only after OnStop has refused a stop key.
  for (;;) {
    int32_t p = -1;
    if (entry.ssOptions.contains(ssoDelStop)) {
      for (int32_t i = from; i <= std::min(n2, length - 1) && p < 0; ++i)
        if (isDelimiter(text.par()->ParText[i])) p = i;
    } else {
      p = FindStopKey(text, entry, from, n2);
    }
    const bool atParEnd = p < 0;
    if (atParEnd) {
      // The paragraph end closes a section only if its entry asks for that and the range reaches
      // the end; otherwise the section stays open.
      if (!entry.ssOptions.contains(ssoParStop) || n2 < length) return false;
      p = length;
    }
    // The section takes in its stop key, whereas a close at the paragraph end adds no text, so q
    // equals p there.
    const int32_t q = std::min(p + (atParEnd ? 0 : static_cast<int32_t>(entry.StopLen)), length);
    if (OnStop) {
      // Asked before anything changes: a refused stop leaves the runs as they were.
      nav2.AssignAt(nav1, q);
      bool accept = true;
      OnStop(this, &nav1, &nav2, c, accept);
      if (!accept) {
        // Gives the caller's end position back before the search resumes. Behind a refused
        // paragraph end there is nothing left to search; behind a refused key it resumes one unit
        // further on.
        nav2.setPos(n2Pos);
        if (atParEnd) return false;
        from = p + 1;
        continue;
      }
    }
    const uint16_t stopKLen = static_cast<uint16_t>(entry.StopLen + (entry.StopLeftCheck ? 1 : 0));
    CloseSectionAt(host.getStore(), nav1, nav2, p, q, own, stopKLen, [&](int32_t pieceIndex) {
      // A continuation entry takes over directly behind the closed section; without one the text
      // falls back to what encloses the section's level.
      if (const int32_t h = continuationOf(keys, c); h >= 0)
        return continuedRecord(*keys.GetPointer(h), ssBase + h, section);
      DynInfoRec resume = EnclosingAttribute(host.getStore(), parNb, pieceIndex, section.Level);
      // The resumed piece begins in the middle of its section, so it must not claim a start key
      // there.
      resume.StartKlen = 0;
      return resume;
    });
    return true;
  }
}

TExtSweepRules::TExtSweepRules(const TExtStartStopList& keys, const TStartKeys& starts, const TSysCharSet& delimiters,
                               int32_t ssBase)
    : TSweepRules(keys, starts, delimiters, ssBase) {}

bool TExtSweepRules::startAccepted(int32_t entry, const char16_t* text, int32_t p) const {
  // Only the position is tested, since sweepable has already turned away lists with any scope or
  // priority other than 0.
  return PositionAllows(keys.GetPointer(entry)->Attributes.Options, text, p, delimiters);
}

bool TExtSweepRules::stopsAtDelimiter(int32_t entry) const {
  return keys.GetPointer(entry)->ssOptions.contains(ssoDelStop);
}

DynInfoRec TExtSweepRules::opening(int32_t entry, const DynInfoRec& enclosing) const {
  // Uses the same builder as findOwnStart, so a swept section gets the same record as one opened
  // singly; a change to the record belongs in that builder.
  return openingRecord(*keys.GetPointer(entry), base + entry, enclosing, DynToLevel(enclosing) + 1);
}

int32_t TExtSweepRules::continuation(int32_t s) const { return continuationOf(keys, s); }

DynInfoRec TExtSweepRules::continued(int32_t h, const DynInfoRec& piece) const {
  return continuedRecord(*keys.GetPointer(h), base + h, piece);
}

bool TCustomExtHighlighter::sweepable() {
  TExtStartStopList& keys = *fStartStopKeys;
  if (!fActive || fSubHighlighter != nullptr || keys.getCount() == 0) return false;
  for (int32_t i = 0; i < keys.getCount(); ++i) {
    const StartStopInfo& entry = *keys.GetPointer(i);
    // One such entry rules out the sweep for the whole list, because the sweep rules let every
    // entry open wherever no run is active, without comparing scope or priority.
    if (entry.Scope != 0 || entry.Priority != 0 || entry.ssOptions.contains(ssoCollapsible)) return false;
  }
  // The sweep does not pass through findOwnStart, so the delimiter checks have to be brought up to
  // date here.
  if (!keys.getDelChecked()) keys.CheckDelimiters(fDelimiters);
  return true;
}

std::unique_ptr<TSweepRules> TCustomExtHighlighter::SweepRules(IzmHighlightHost& /*host*/, int32_t ssBase) {
  // The sweep rules never call the handlers, so either one being set rules the sweep out.
  // sweepable must run before startKeys is called below, as it may update the keys.
  if (OnStart || OnStop || !sweepable()) return nullptr;
  return std::make_unique<TExtSweepRules>(*fStartStopKeys, startKeys(), fDelimiters, ssBase);
}

bool TCustomExtHighlighter::FixRange(TZorvaNavigator& start, TZorvaNavigator& stop, int32_t keywordBase,
                                     int32_t ssBase) {
  // The sub-highlighter goes first and may move stop; the own fix then starts from wherever stop
  // ends up.
  const bool subMoved = fSubHighlighter != nullptr &&
                        fSubHighlighter->FixRange(start, stop, keywordBase + fKeywords->GetCount(),
                                                  ssBase + fStartStopKeys->getCount());
  const TWordOptions positional{woFirstParWord, woFirstNonBlank};
  const TWordOptions options = fKeywords->getGlobalWordOptions() + fStartStopKeys->getGlobalWordOptions();
  // The product is the intersection: without a first-word or first-non-blank option in either
  // list, nothing here depends on the leading text. woStartPar does not count, as it looks at
  // offset 0 alone.
  if (!fActive || (options * positional).empty()) return subMoved;
  ParInfo* par = stop.getPar();
  const int32_t length = GetParLength(par);
  int32_t offset = stop.getParOffset();
  if (offset >= length) return subMoved;
  const int32_t parNb = stop.getParNumber();
  bool moved = false;
  const TDynInfoArray& runs = GetDynArray(par);
  // An edit before the first run can change whether a positional key there still comes first. If
  // such a key opened that run, the range is stretched to it: a stop at 2 with the run at 5 moves
  // to 5, so the key is judged again.
  if (!runs.empty() && offset < runs.Offset(0)) {
    const DynInfoRec& first = runs[0];
    const int32_t level = DynToLevel(first);
    // The first run must go deeper than the paragraph's starting state; otherwise it only ends or
    // continues something begun earlier.
    if (level >= 0 && level > DynToLevel(*GetStartDynAttrib(par))) {
      const int16_t key = first.KeyIndex[level];
      bool positionalEntry = false;
      if (key >= 0) {
        const int32_t k = key - keywordBase;
        positionalEntry = k >= 0 && k < fKeywords->GetCount() &&
                          !(fKeywords->getKeyEntry(k).BasicPart.Options * positional).empty();
      } else {
        const int32_t s = (key & 0x7FFF) - ssBase;
        positionalEntry = s >= 0 && s < fStartStopKeys->getCount() &&
                          !(fStartStopKeys->GetPointer(s)->Attributes.Options * positional).empty();
      }
      if (positionalEntry) {
        offset = runs.Offset(0);
        stop.moveTo(parNb, offset);
        moved = true;
      }
    }
  }
  // One option of this kind in either list makes all delimiters count as leading text; otherwise
  // only spaces and tabs do.
  const bool byDelimiters = options.contains(woFirstParWord);
  int32_t leading = 0;
  while (leading < length &&
         (byDelimiters ? isDelimiter(par->ParText[leading]) : (par->ParText[leading] == u' ' || par->ParText[leading] == u'\t')))
    ++leading;
  // In a paragraph with 3 leading blanks a stop at 1 moves to 3, where the first word begins. A
  // paragraph made up of leading units alone has no first word, so stop stays.
  if (offset < leading && leading < length) {
    stop.moveTo(parNb, leading);
    moved = true;
  }
  return moved || subMoved;
}

}  // namespace zorva
