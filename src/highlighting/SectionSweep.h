// Start-stop parsing of a whole paragraph that has no runs yet by one list alone (the
// control's own, or the highlighter's when only it takes part), as loading and pasting leave
// paragraphs: one sweep over the text that makes the runs the general parser makes and
// stores them at once.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "highlighting/SectionRuns.h"

namespace zorva {

// How the sections of the swept list behave. These defaults are the control's own list's; a
// highlighter's rules number its entries from a base and may add rules of their own. Every
// section the rules allow opens in text outside sections only, at level 0.
class TSweepRules {
 public:
  // keys, starts and delimiters must outlive the rules unchanged.
  TSweepRules(const TStartStopKeyList& keys, const TStartKeys& starts, const TSysCharSet& delimiters,
              int32_t base = 0)
      : keys(keys), starts(starts), delimiters(delimiters), base(base) {}
  virtual ~TSweepRules() = default;

  // Whether sections open in text of the record r, which encloses no section.
  virtual bool opensIn(const DynInfoRec& /*r*/) const { return true; }
  // Whether entry's start key, matched at offset p of text, opens there.
  virtual bool startAccepted(int32_t /*entry*/, const char16_t* /*text*/, int32_t /*p*/) const { return true; }
  // Whether entry's section ends at the first delimiter (its stop key is what stands there).
  virtual bool stopsAtDelimiter(int32_t /*entry*/) const { return false; }
  // Whether entry's stop key (or the paragraph end, end == length) ending at end closes it.
  virtual bool stopAccepted(int32_t /*entry*/, const char16_t* /*text*/, int32_t /*length*/,
                            int32_t /*end*/) const {
    return true;
  }
  // The run that opens entry's section at level 0 inside enclosing.
  virtual DynInfoRec opening(int32_t entry, const DynInfoRec& enclosing) const;
  // The entry continuing s's section once closed, -1 for none, and its run after piece.
  virtual int32_t continuation(int32_t s) const { return ContinuationOf(keys, s); }
  virtual DynInfoRec continued(int32_t h, const DynInfoRec& piece) const;
  // After a section opened with its key ending at keyEnd: runs (the paragraph's so far) may
  // be adjusted.
  virtual void opened(std::vector<DynInfoRec>& /*runs*/, int32_t /*keyEnd*/) const {}

  const TStartStopKeyList& keys;
  const TStartKeys& starts;
  const TSysCharSet& delimiters;
  const int32_t base;  // the key index of entry 0
};

class TSectionSweep {
 public:
  // rules must outlive the sweep unchanged.
  TSectionSweep(IzmHighlightHost& host, const TSweepRules& rules);

  // Parses paragraph parNb from its start to its end when it has no runs and starts in plain
  // text or in a section of the list at level 0; changed tells whether any key was found.
  // False, with nothing changed, for any other paragraph.
  bool Parse(int32_t parNb, bool& changed);
  // Another parser changed runs: what the sweep remembers of earlier paragraphs is void.
  void Forget() { fEarlierPlainFor = -1; }
  TParagraphsList& list() const { return fList; }
  // The paragraph parsed last and the run in force at its end.
  ParInfo* par() const { return fPar; }
  const DynInfoRec& endState() const { return fRuns.empty() ? *fStart : fRuns.back(); }

 private:
  // What closing a section of an entry needs.
  struct TStop {
    const StartStopInfo* info = nullptr;
    TUnitSet first;           // the first unit of the stop key
    bool asItStands = false;  // looked for in the text as it stands
    bool atDelimiter = false;
    int32_t continuation = -1;
  };

  // A section closed, none, or what the sweep does not do (the general parser does it).
  enum class TStep : uint8_t { none, found, unsupported };
  TStep close(int32_t& section, int32_t& pos);
  bool open(int32_t from, int32_t last, int32_t& section, int32_t& pos);
  int32_t findStop(const StartStopInfo& entry, const TStop& stop, int32_t from);
  bool findStart(int32_t from, int32_t last, int32_t& entry, int32_t& at);
  int32_t levelZeroSection(const DynInfoRec& r) const;
  bool opensIn(const DynInfoRec& r) const;
  const DynInfoRec* resumeRecord();
  const char16_t* upper();
  bool leftCheck(int32_t offset) const { return KeyLeftChecked(fText, fDelimiters, offset); }
  bool rightCheck(int32_t end) const { return KeyRightChecked(fText, fLength, fDelimiters, end); }

  IzmHighlightHost& fHost;
  TParagraphsList& fList;
  const TSweepRules& fRules;
  const TStartKeys& fStarts;
  const TSysCharSet& fDelimiters;
  std::vector<TStop> fStops;  // by entry index

  // The paragraph being parsed.
  int32_t fParNb = 0;
  ParInfo* fPar = nullptr;
  const char16_t* fText = nullptr;
  int32_t fLength = 0;
  const DynInfoRec* fStart = nullptr;
  const char16_t* fUpper = nullptr;
  // The last run below level 0 of the paragraphs before (EnclosingAttribute's answer), and
  // the paragraph it is known for (-1: none), found when first needed.
  DynInfoRec fEarlierPlain;
  int32_t fEarlierPlainFor = -1;
  std::optional<uint16_t> fEarlierStopKLen;  // for the piece of a section begun before
  std::vector<DynInfoRec> fRuns;
};

}  // namespace zorva
