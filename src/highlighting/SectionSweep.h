// Start-stop parsing of a whole paragraph that has no runs yet by the control's own list alone
// (no highlighter), as loading and pasting leave paragraphs: one sweep over the text that
// makes the runs the general parser makes and stores them at once.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "highlighting/SectionRuns.h"

namespace zorva {

class TSectionSweep {
 public:
  // starts: the start keys of the host's list; both must outlive the sweep unchanged.
  TSectionSweep(IzmHighlightHost& host, const TStartKeys& starts);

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
    int32_t continuation = -1;
  };

  // A section closed, none, or what the sweep does not do (the general parser does it).
  enum class TStep : uint8_t { none, found, unsupported };
  TStep close(int32_t& section, int32_t& pos);
  bool open(int32_t from, int32_t last, int32_t& section, int32_t& pos);
  int32_t findStop(const StartStopInfo& entry, const TStop& stop, int32_t from);
  bool findStart(int32_t from, int32_t last, int32_t& entry, int32_t& at);
  const DynInfoRec* resumeRecord();
  const char16_t* upper();
  bool leftCheck(int32_t offset) const {
    return offset == 0 || IsDelimiter(fDelimiters, fText[offset - 1]);
  }
  bool rightCheck(int32_t end) const { return end >= fLength || IsDelimiter(fDelimiters, fText[end]); }

  IzmHighlightHost& fHost;
  TParagraphsList& fList;
  const TStartStopKeyList& fKeys;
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
