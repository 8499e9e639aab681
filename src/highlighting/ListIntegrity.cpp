/*
 * Recomputes from the entries what the two lists store as derived data and compares the results,
 * changing nothing. Both checks walk the entries in index order, rebuild the matching forms from
 * the given keys, and gather the list-wide options along the way for a final comparison. The first
 * disagreement ends the walk and comes back as a short text, with the entry's index where one
 * entry is at fault.
 */
#include "highlighting/ListIntegrity.h"

#include <algorithm>

#include "highlighting/KeyLimits.h"
#include "highlighting/KeywordList.h"
#include "highlighting/StartStopKeyList.h"

namespace zorva {

namespace {

// These options reach the list-wide set as soon as one entry has them, whereas woMatchCase
// survives there just while no entry lacks it.
const TWordOptions kPositional{woFirstParWord, woFirstNonBlank};

std::string at(const char* what, int32_t i) { return std::string(what) + " of entry " + std::to_string(i); }

UnicodeString matchingForm(UnicodeView key, TWordOptions options, TzmUpperCase type) {
  if (options.contains(woMatchCase)) return UnicodeString(key);
  return UpperCased(key, UpperCaseProcFor(type));
}

}  // namespace

std::optional<std::string> FindKeywordListViolation(const TKeywordList& list) {
  if (list.GetCount() > kMaxKeyCount) return "too many entries";
  // An empty list must therefore report exactly woMatchCase.
  TWordOptions options{woMatchCase};
  int32_t longest = 0;
  for (int i = 0; i < list.GetCount(); ++i) {
    const TKeyInfoLen& entry = list.getKeyEntry(i);
    const TWordOptions own = entry.BasicPart.Options;
    if (entry.KeyLen != static_cast<int32_t>(entry.KeywordOrg.size())) return at("KeyLen", i);
    if (entry.KeyLen > kMaxKeyLength) return at("length", i);
    if (entry.KeywordTrans != matchingForm(entry.KeywordOrg, own, list.getUpperCaseType())) {
      return at("KeywordTrans", i);
    }
    longest = std::max(longest, entry.KeyLen);
    options += own * kPositional;
    if (!own.contains(woMatchCase)) options.exclude(woMatchCase);
  }
  // The keyword list's longest length must match exactly, so it has to shrink when its longest
  // entry goes.
  if (list.getLongestKeyword() != longest) return "LongestKeyword";
  if (list.getGlobalWordOptions() != options) return "GlobalWordOptions";
  return std::nullopt;
}

std::optional<std::string> FindStartStopListViolation(const TStartStopKeyList& list) {
  if (list.getCount() > kMaxKeyCount) return "too many entries";
  TWordOptions options{woMatchCase};
  for (int32_t i = 0; i < list.getCount(); ++i) {
    const StartStopInfo& entry = *list.GetPointer(i);
    const TWordOptions own = entry.Attributes.Options;
    if (entry.StartLen != static_cast<int32_t>(entry.StartKeyStr.size())) return at("StartLen", i);
    if (entry.StopLen != static_cast<int32_t>(entry.StopKeyStr.size())) return at("StopLen", i);
    if (entry.StartKey != matchingForm(entry.StartKeyStr, own, list.getUpperCaseType())) return at("StartKey", i);
    if (entry.StopKey != matchingForm(entry.StopKeyStr, own, list.getUpperCaseType())) return at("StopKey", i);
    // An upper bound is enough here: Clear keeps the longest lengths, so they may exceed those of
    // the entries now present.
    if (entry.StartLen > list.getLongestStartKey()) return at("LongestStartKey", i);
    if (entry.StopLen > list.getLongestStopKey()) return at("LongestStopKey", i);
    if (entry.ssOptions.contains(ssoParStop) && list.getLongestStopKey() < 2) return at("LongestStopKey", i);
    int16_t previous = -1;
    int16_t checkLen = entry.StartLen;
    // Walking down makes the last assignment the lowest index: if entries 0 and 2 both match entry
    // 3, previous becomes 2 and then 0, the first match that the list itself records.
    for (int32_t j = i - 1; j >= 0; --j) {
      const StartStopInfo& earlier = *list.GetPointer(j);
      if (earlier.Attributes.Options == own && earlier.StartKey == entry.StartKey) previous = static_cast<int16_t>(j);
      if (earlier.StartKey.starts_with(entry.StartKey)) checkLen = std::max(checkLen, earlier.StartLen);
    }
    if (entry.Previous != previous) return at("Previous", i);
    if (entry.StartCheckLen != checkLen) return at("StartCheckLen", i);
    options += own * kPositional;
    if (!own.contains(woMatchCase)) options.exclude(woMatchCase);
  }
  if (list.getGlobalWordOptions() != options) return "GlobalWordOptions";
  return std::nullopt;
}

}  // namespace zorva
