/*
 * Turns the text of a paragraph without runs into its section runs by alternating two steps: close
 * looks for the stop key of the section in force, open for the next start key. Parse sets the
 * fields of the current paragraph that the searches read, and close and open append to fRuns,
 * whose last run is the state in force. The paragraph list is written after the loop, so a step
 * that turns out to be unsupported can still hand the paragraph back untouched. The enclosing
 * plain record is carried from one paragraph to the next, which spares a walk back when paragraphs
 * are parsed in order.
 */
#include "highlighting/SectionSweep.h"

#include <algorithm>

#include "highlighting/HighlightRuns.h"
#include "text_model/ParChangeLog.h"

namespace zorva {

namespace {

const TUnitSet kNoUnits;

// Text where sections may open and that no section encloses.
bool isPlain(const DynInfoRec& r) { return DynToLevel(r) < 0 && !IsApplicationRun(r); }

}  // namespace

DynInfoRec TSweepRules::opening(int32_t entry, const DynInfoRec& enclosing) const {
  return OwnOpeningRun(*keys.GetPointer(entry), base + entry, enclosing, DynToLevel(enclosing) + 1);
}

DynInfoRec TSweepRules::continued(int32_t h, const DynInfoRec& piece) const {
  return OwnSectionRun(*keys.GetPointer(h), base + h, piece, piece.Level);
}

TSectionSweep::TSectionSweep(IzmHighlightHost& host, const TSweepRules& rules)
    : fHost(host), fList(host.getStore()), fRules(rules), fStarts(rules.starts), fDelimiters(rules.delimiters) {
  const TStartStopKeyList& keys = rules.keys;
  fStops.resize(static_cast<size_t>(keys.getCount()));
  for (int32_t i = 0; i < keys.getCount(); ++i) {
    const StartStopInfo& entry = *keys.GetPointer(i);
    TStop& stop = fStops[static_cast<size_t>(i)];
    stop.info = &entry;
    if (entry.StopLen > 0) {
      stop.first.include(entry.StopKey[0]);
      stop.asItStands = MatchedAsItStands(entry, entry.StopKey);
    }
    stop.atDelimiter = rules.stopsAtDelimiter(i);
    stop.continuation = rules.continuation(i);
  }
}

// The entry of a section of the list at level 0, or -1.
int32_t TSectionSweep::levelZeroSection(const DynInfoRec& r) const {
  if (DynToLevel(r) != 0) return -1;
  const int16_t key = r.KeyIndex[0];
  // The sign bit marks a section's key index and the low 15 bits hold it: with base 2, the bits
  // 0x8005 are negative, mask to 5 and give entry 3, while 0x8001 gives -1 and is refused.
  const int32_t s = (key & 0x7FFF) - fRules.base;
  return key < 0 && s >= 0 && s < fRules.keys.getCount() ? s : -1;
}

bool TSectionSweep::opensIn(const DynInfoRec& r) const { return isPlain(r) && fRules.opensIn(r); }

bool TSectionSweep::Parse(int32_t parNb, bool& changed) {
  ParInfo* par = fList.par(parNb);
  if (GetDynCount(par) != 0) return false;
  const DynInfoRec* start = GetStartDynAttrib(par);
  int32_t section = levelZeroSection(*start);
  if (section < 0 && !opensIn(*start)) return false;
  fParNb = parNb;
  fPar = par;
  fText = par->ParText;
  fLength = GetParLength(par);
  fStart = start;
  fUpper = nullptr;
  fEarlierStopKLen.reset();
  fRuns.clear();
  // Pass by pass as the general parser goes: a stop of the section in force, then a start
  // where the text allows one (right at a stop's end, or anywhere after in plain text).
  int32_t pos = 0;
  // A pass may find a key without moving, as when a section closes at the paragraph's end right
  // after its start key. One such pass is let through; a second in a row ends the loop, so
  // continuations that keep closing at the end cannot run forever.
  bool stalled = false;
  for (;;) {
    const int32_t passStart = pos;
    bool found = false;
    bool closed = false;
    if (section >= 0) {
      const TStep step = close(section, pos);
      if (step == TStep::unsupported) return false;
      found = closed = step == TStep::found;
    }
    if (section < 0 && open(pos, closed ? std::min(pos, fLength - 1) : fLength - 1, section, pos)) found = true;
    if (!found) break;
    if (pos == passStart) {
      if (stalled) break;
      stalled = true;
    } else {
      stalled = false;
    }
  }
  // The closed piece lies in an earlier paragraph, so its stop length is written once no step can
  // return false any more.
  if (fEarlierStopKLen) SetPieceStopKLen(fList, parNb, 0, *fEarlierStopKLen);
  // What the next paragraph finds before it: this one's last run below level 0, else what
  // this one found (when known).
  const auto below = std::find_if(fRuns.rbegin(), fRuns.rend(), [](const DynInfoRec& r) { return DynToLevel(r) < 0; });
  if (below != fRuns.rend()) fEarlierPlain = *below;
  // With no plain run here, a record known for this paragraph holds for the next one too: known
  // for 7, it becomes known for 8; otherwise it is dropped.
  fEarlierPlainFor = below != fRuns.rend() || fEarlierPlainFor == parNb ? parNb + 1 : -1;
  changed = !fRuns.empty();
  if (changed) {
    DynRunsToChange(par).Replace(0, 0, fRuns);
    NoteRunChange(par, fRuns.front().DynOffset, fRuns.back().DynOffset);
  }
  return true;
}

TSectionSweep::TStep TSectionSweep::close(int32_t& section, int32_t& pos) {
  const TStop& stop = fStops[static_cast<size_t>(section)];
  const StartStopInfo& entry = *stop.info;
  // The search steps back by the stop key's length but not into the key that opened the last run:
  // pos 10 and StopLen 2 give 8, which a run at 7 with StartKlen 3 raises to 10.
  int32_t from = std::max(0, pos - entry.StopLen);
  if (!fRuns.empty()) from = std::max(from, fRuns.back().DynOffset + fRuns.back().StartKlen);
  int32_t p = 0;
  int32_t q = 0;
  // A stop the rules refuse: the search goes on one unit later.
  for (;; from = p + 1) {
    p = findStop(entry, stop, from);
    if (p < 0) {
      if (!entry.ssOptions.contains(ssoParStop)) return TStep::none;
      p = q = fLength;
    } else {
      // A stop at a delimiter is matched by that one unit, so StopLen may reach past the text and
      // is cut.
      q = std::min(p + static_cast<int32_t>(entry.StopLen), fLength);
    }
    if (fRules.stopAccepted(section, fText, fLength, q)) break;
    if (p >= fLength) return TStep::none;
  }
  // The unit before a left-checked key takes part in the match and is counted: a stop key of 2
  // units gives 3.
  const auto stopKLen = static_cast<uint16_t>(entry.StopLen + (entry.StopLeftCheck ? 1 : 0));
  if (fRuns.empty()) fEarlierStopKLen = stopKLen;
  else fRuns.back().StopKLen = stopKLen;
  if (stop.continuation >= 0) {
    const DynInfoRec piece = fRuns.empty() ? *fStart : fRuns.back();
    fRuns.push_back(fRules.continued(stop.continuation, piece));
  } else {
    const DynInfoRec* resume = resumeRecord();
    if (resume == nullptr) return TStep::unsupported;
    fRuns.push_back(*resume);
    // The resumed text begins without a start key of its own, whatever the copied record says.
    fRuns.back().StartKlen = 0;
  }
  fRuns.back().DynOffset = q;
  section = stop.continuation;
  pos = q;
  return TStep::found;
}

// The general parser resumes what enclosed the section: the last earlier run of a lower level.
const DynInfoRec* TSectionSweep::resumeRecord() {
  for (auto k = fRuns.size(); k-- > 0;)
    if (DynToLevel(fRuns[k]) < 0) return opensIn(fRuns[k]) ? &fRuns[k] : nullptr;
  if (fEarlierPlainFor != fParNb) {
    fEarlierPlain = EnclosingAttribute(fList, fParNb, 0, 0);
    fEarlierPlainFor = fParNb;
  }
  return opensIn(fEarlierPlain) ? &fEarlierPlain : nullptr;
}

bool TSectionSweep::open(int32_t from, int32_t last, int32_t& section, int32_t& pos) {
  int32_t entryIndex = -1;
  int32_t p = 0;
  if (!findStart(from, last, entryIndex, p)) return false;
  const StartStopInfo& entry = *fStops[static_cast<size_t>(entryIndex)].info;
  // Made before the run at p is overwritten, because that resumed run is the enclosing one.
  DynInfoRec run = fRules.opening(entryIndex, fRuns.empty() ? *fStart : fRuns.back());
  run.DynOffset = p;
  // A run at the key's start (what a stop just ending there resumed) gives way to it.
  if (!fRuns.empty() && fRuns.back().DynOffset == p) fRuns.back() = run;
  else fRuns.push_back(run);
  section = entryIndex;
  pos = p + entry.StartLen;
  fRules.opened(fRuns, pos);
  return true;
}

int32_t TSectionSweep::findStop(const StartStopInfo& entry, const TStop& stop, int32_t from) {
  if (stop.atDelimiter) {
    for (int32_t i = from; i < fLength; ++i)
      if (IsDelimiter(fDelimiters, fText[i])) return i;
    return -1;
  }
  if (entry.StopLen == 0) return -1;
  const int32_t lastStart = fLength - entry.StopLen;
  if (lastStart < from) return -1;
  const char16_t* units = stop.asItStands ? fText : upper();
  const auto end = static_cast<size_t>(lastStart) + 1;
  for (auto i = static_cast<size_t>(from);; ++i) {
    i = FindUnitOfEither(units, stop.first, units, kNoUnits, i, end);
    if (i >= end) return -1;
    const auto p = static_cast<int32_t>(i);
    if (!UnitsEqual(units + i, entry.StopKey.data(), entry.StopKey.size())) continue;
    if ((entry.StopLeftCheck && !leftCheck(p)) || (entry.StopRightCheck && !rightCheck(p + entry.StopLen))) continue;
    return p;
  }
}

bool TSectionSweep::findStart(int32_t from, int32_t last, int32_t& entry, int32_t& at) {
  if (from > last) return false;
  // Without upper-cased entries every candidate is compared as it stands, so the upper-cased text
  // need not be fetched.
  const char16_t* up = fStarts.upper.empty() ? fText : upper();
  const auto end = static_cast<size_t>(last) + 1;
  for (auto i = static_cast<size_t>(from);; ++i) {
    i = FindUnitOfEither(fText, fStarts.plain, up, fStarts.upper, i, end);
    if (i >= end) return false;
    const auto p = static_cast<int32_t>(i);
    // The leftmost position wins, and at one position the first accepted entry in list order, not
    // the longest: with { listed before {$, the text {$ opens the section of {.
    for (const TStartKeys::TEntry& candidate : fStarts.entries) {
      const StartStopInfo& info = *candidate.info;
      const int32_t keyEnd = p + info.StartLen;
      if (keyEnd > fLength) continue;
      if (!UnitsEqual((candidate.asItStands ? fText : up) + i, info.StartKey.data(), info.StartKey.size())) continue;
      if ((info.StartLeftCheck && !leftCheck(p)) || (info.StartRightCheck && !rightCheck(keyEnd))) continue;
      if (!fRules.startAccepted(candidate.index, fText, p)) continue;
      entry = candidate.index;
      at = p;
      return true;
    }
  }
}

const char16_t* TSectionSweep::upper() {
  if (fUpper == nullptr) fUpper = fHost.GetUpText(fPar, fParNb, 0, fLength);
  return fUpper;
}

}  // namespace zorva
