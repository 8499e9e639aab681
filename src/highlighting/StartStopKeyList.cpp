/*
 * Stores section entries as objects built by hand in the slots of a chunked array and keeps the
 * data derived from their keys in step. Adding an entry makes its matching forms, then links it to
 * the entries before it, so the order of adding decides the links. Adding entries and changing the
 * upper-case type raise the keys version and clear DelChecked, after which CheckDelimiters has to
 * run again before the four check flags can be used.
 */
#include "highlighting/StartStopKeyList.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <utility>

#include "highlighting/KeyLimits.h"
#include "text_model/Navigator.h"

namespace zorva {

namespace {

static_assert(alignof(StartStopInfo) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "chunks must align the entries");
constexpr auto kEntrySize = static_cast<int16_t>(sizeof(StartStopInfo));

// A key edge that is itself a delimiter needs no check of its neighbour: with ( but not x among
// the delimiters, the whole-word key (x is checked on the right and not on the left.
bool needsDelimiterCheck(const StartStopInfo& entry, char16_t c, const TSysCharSet& delimiters) {
  return entry.Attributes.Options.contains(woWholeWordsOnly) && !delimiters.contains(zmChar(c));
}

}  // namespace

TStartStopKeyList::TStartStopKeyList() : fItems(kEntrySize, kEntrySize) {}

TStartStopKeyList::~TStartStopKeyList() { Clear(); }

StartStopInfo* TStartStopKeyList::GetPointer(int32_t i) const {
  return std::launder(reinterpret_cast<StartStopInfo*>(fItems.GetPointer(i)));
}

StartStopInfo& TStartStopKeyList::at(int32_t i) const { return *GetPointer(i); }

int32_t TStartStopKeyList::AddStartStopKey(const UnicodeString& startKey, const UnicodeString& stopKey,
                                           TWordOptions options, TFontStyles style, int32_t contextNumber,
                                           int16_t cursor, TColor backgnd, TColor foregnd, bool endAtPar) {
  CheckKeyLength(startKey, "Start key");
  CheckKeyLength(stopKey, "Stop key");
  CheckKeyCount(int64_t{getCount()} + 1, "Start-stop list");

  StartStopInfo entry;
  entry.Attributes = TKeywordInfo{options, style, contextNumber, cursor, backgnd, foregnd};
  entry.StartKeyStr = startKey;
  entry.StopKeyStr = stopKey;
  entry.StartLen = static_cast<int16_t>(startKey.size());
  entry.StopLen = static_cast<int16_t>(stopKey.size());
  if (endAtPar) entry.ssOptions.include(ssoParStop);
  setMatchingForms(entry);

  fLongestStartKey = std::max(fLongestStartKey, entry.StartLen);
  fLongestStopKey = std::max(fLongestStopKey, entry.StopLen);
  if (endAtPar) fLongestStopKey = std::max<int16_t>(fLongestStopKey, 2);
  // The product keeps just these two options of the entry: of woFirstParWord and woWholeWordsOnly,
  // the first is added to the global set.
  fGWOpt += options * TWordOptions{woFirstParWord, woFirstNonBlank};
  if (!options.contains(woMatchCase)) fGWOpt.exclude(woMatchCase);

  const int32_t index = getCount();
  // The slot has to exist before the entry is built in it, and linkToEarlier reads the entry back
  // by its index.
  fItems.setCount(index + 1);
  new (fItems.GetPointer(index)) StartStopInfo(std::move(entry));
  linkToEarlier(index);
  fDelChecked = false;
  ++fKeysVersion;
  return index;
}

void TStartStopKeyList::setMatchingForms(StartStopInfo& entry) const {
  if (entry.Attributes.Options.contains(woMatchCase)) {
    entry.StartKey = entry.StartKeyStr;
    entry.StopKey = entry.StopKeyStr;
    return;
  }
  const TzmUpperCaseProc upperCase = UpperCaseProcFor(fUpperCaseType);
  // Made from the keys as given, so switching types repeatedly loses nothing.
  entry.StartKey = UpperCased(entry.StartKeyStr, upperCase);
  entry.StopKey = UpperCased(entry.StopKeyStr, upperCase);
}

void TStartStopKeyList::linkToEarlier(int32_t i) {
  StartStopInfo& entry = at(i);
  entry.Previous = -1;
  entry.StartCheckLen = entry.StartLen;
  for (int32_t j = 0; j < i; ++j) {
    const StartStopInfo& earlier = at(j);
    // The first match is kept: when entries 0, 1 and 2 have equal options and start keys, entry 2
    // gets Previous 0, not 1.
    if (entry.Previous == -1 && earlier.Attributes.Options == entry.Attributes.Options &&
        earlier.StartKey == entry.StartKey) {
      entry.Previous = static_cast<int16_t>(j);
    }
    // For a key { added after {$ and {$x, StartCheckLen goes from 1 to 2 to 3; a longer key added
    // after this entry does not count.
    if (earlier.StartLen > entry.StartCheckLen && earlier.StartKey.starts_with(entry.StartKey)) {
      entry.StartCheckLen = earlier.StartLen;
    }
  }
}

void TStartStopKeyList::Clear() {
  for (int32_t i = 0; i < getCount(); ++i) at(i).~StartStopInfo();
  fItems.setCount(0);
  fItems.setCapacity(2);
  fGWOpt = {woMatchCase};
  ++fKeysVersion;
}

void TStartStopKeyList::setUpperCaseType(TzmUpperCase value) {
  if (value == fUpperCaseType) return;
  fUpperCaseType = value;
  // Links compare matching forms, so the forms come first; keys that differ under one type may be
  // equal under another.
  for (int32_t i = 0; i < getCount(); ++i) setMatchingForms(at(i));
  for (int32_t i = 0; i < getCount(); ++i) linkToEarlier(i);
  fDelChecked = false;
  ++fKeysVersion;
}

void TStartStopKeyList::Assign(TPersistent* source) {
  const auto* other = dynamic_cast<const TStartStopKeyList*>(source);
  if (other == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  // Clear would empty the source as well.
  if (other == this) return;
  Clear();
  for (int32_t i = 0; i < other->getCount(); ++i) {
    const StartStopInfo& from = other->at(i);
    const TKeywordInfo& a = from.Attributes;
    StartStopInfo& to = at(AddStartStopKey(from.StartKeyStr, from.StopKeyStr, a.Options, a.Style, a.ContextNumber,
                                           a.Cursor, a.Backgnd, a.Foregnd, from.ssOptions.contains(ssoParStop)));
    to.Scope = from.Scope;
    to.Priority = from.Priority;
    to.Extra = from.Extra;
    to.ssOptions = from.ssOptions;
  }
}

void TStartStopKeyList::CheckDelimiters(const TSysCharSet& delimiters) {
  for (int32_t i = 0; i < getCount(); ++i) {
    StartStopInfo& entry = at(i);
    const UnicodeString& start = entry.StartKey;
    const UnicodeString& stop = entry.StopKey;
    // front() and back() need a nonempty key, so an empty one gets false for both sides.
    entry.StartLeftCheck = !start.empty() && needsDelimiterCheck(entry, start.front(), delimiters);
    entry.StartRightCheck = !start.empty() && needsDelimiterCheck(entry, start.back(), delimiters);
    entry.StopLeftCheck = !stop.empty() && needsDelimiterCheck(entry, stop.front(), delimiters);
    entry.StopRightCheck = !stop.empty() && needsDelimiterCheck(entry, stop.back(), delimiters);
  }
  fDelChecked = true;
}

}  // namespace zorva
