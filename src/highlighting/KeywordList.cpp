/*
 * Keeps the keyword entries and the data derived from them in step. Edits check the limits first,
 * change fKeyList, then call changed(), which refreshes at once or, during an update, leaves it to
 * SetUpdateState(false). A refresh recomputes all derived fields and rebuilds the index, so
 * grouping many edits in one update saves repeated rebuilds.
 */
#include "highlighting/KeywordList.h"

#include <utility>

#include "highlighting/KeyLimits.h"
#include "platform/core/Exceptions.h"

namespace zorva {

namespace {

constexpr const char* kKeyword = "Keyword";
constexpr const char* kListName = "Keyword list";

TKeyInfoLen newEntry(const UnicodeString& keyword, const TKeywordInfo& info) {
  TKeyInfoLen entry;
  entry.BasicPart = info;
  entry.KeywordOrg = keyword;
  return entry;
}

}  // namespace

UnicodeString TKeywordList::Get(int index) const { return getKeyEntry(index).KeywordOrg; }

// Nothing is refreshed here, so a caller that alters the keyword or BasicPart must call changed()
// afterwards, as setKeyInfo does.
TKeyInfoLen& TKeywordList::keyEntry(int index) {
  checkIndex(index);
  return fKeyList[static_cast<size_t>(index)];
}

void TKeywordList::insertEntry(int index, TKeyInfoLen entry) {
  // An index equal to the count is allowed and appends.
  if (index < 0 || index > GetCount()) raiseListIndexError(index);
  CheckKeyLength(entry.KeywordOrg, kKeyword);
  CheckKeyCount(GetCount() + 1, kListName);
  fKeyList.insert(fKeyList.begin() + index, std::move(entry));
  changed();
}

void TKeywordList::Insert(int index, const UnicodeString& s) { insertEntry(index, newEntry(s, TKeywordInfo{})); }

int TKeywordList::AddKeyWord(const UnicodeString& keyWord, TWordOptions options, TFontStyles style,
                             int32_t contextNumber, int16_t cursor, TColor backgnd, TColor foregnd) {
  // Taken before the insertion, which raises the count.
  const int index = GetCount();
  insertEntry(index, newEntry(keyWord, TKeywordInfo{options, style, contextNumber, cursor, backgnd, foregnd}));
  return index;
}

void TKeywordList::Put(int index, const UnicodeString& s) {
  checkIndex(index);
  CheckKeyLength(s, kKeyword);
  TStrings::Put(index, s);
}

void TKeywordList::Delete(int index) {
  checkIndex(index);
  fKeyList.erase(fKeyList.begin() + index);
  changed();
}

// The sum is made in 64 bits so that two large counts cannot overflow before the comparison.
void TKeywordList::checkFits(const TStrings& strings, int count) {
  CheckKeyCount(int64_t{count} + strings.GetCount(), kListName);
  for (int i = 0; i < strings.GetCount(); ++i) CheckKeyLength(strings.Get(i), kKeyword);
}

void TKeywordList::AddStrings(const TStrings& strings) {
  checkFits(strings, GetCount());
  TStrings::AddStrings(strings);
}

void TKeywordList::Clear() {
  fKeyList.clear();
  changed();
}

void TKeywordList::setKeywords(int index, const UnicodeString& value) {
  checkIndex(index);
  CheckKeyLength(value, kKeyword);
  fKeyList[static_cast<size_t>(index)].KeywordOrg = value;
  changed();
}

TKeywordInfo TKeywordList::getKeyInfo(int index) const { return getKeyEntry(index).BasicPart; }

void TKeywordList::setKeyInfo(int index, const TKeywordInfo& info) {
  TKeyInfoLen& entry = keyEntry(index);
  entry.BasicPart = info;
  entry.Scope = entry.Priority = entry.Extra = 0;
  changed();
}

void TKeywordList::setUpperCaseType(TzmUpperCase value) {
  // An unchanged value returns early, which spares a rebuild and keeps the index stamp, so data
  // derived from the index stays valid.
  if (value == fUpperCaseType) return;
  fUpperCaseType = value;
  changed();
}

void TKeywordList::Assign(TPersistent* source) {
  auto* keywords = dynamic_cast<TKeywordList*>(source);
  if (keywords == nullptr) {
    if (auto* strings = dynamic_cast<TStrings*>(source)) {
      checkFits(*strings, 0);  // first, so that a refused assignment leaves the list as it was
    }
    TStrings::Assign(source);
    return;
  }
  if (keywords == this) return;
  // The copied KeywordTrans values follow the source's upper-case type; the refresh that ends the
  // update derives them again with this list's own.
  std::vector<TKeyInfoLen> copy = keywords->fKeyList;
  inUpdate([&] { fKeyList = std::move(copy); });
}

void TKeywordList::SetUpdateState(bool updating) {
  // The flag is set before changed() reads it: true suppresses the refresh, false lets it run.
  fUpdating = updating;
  changed();
}

void TKeywordList::changed() {
  if (!fUpdating) refresh();
}

void TKeywordList::refresh() {
  // Starts with woMatchCase, which the first entry lacking it removes for the whole list.
  fGWOptions = {woMatchCase};
  const TzmUpperCaseProc upperCase = UpperCaseProcFor(fUpperCaseType);
  fLongestKeyword = 0;
  for (TKeyInfoLen& entry : fKeyList) {
    entry.KeyLen = static_cast<int32_t>(entry.KeywordOrg.size());
    if (entry.KeyLen > fLongestKeyword) fLongestKeyword = entry.KeyLen;
    // The product is the intersection, so an entry with woFirstParWord and woStartPar adds only
    // woFirstParWord.
    fGWOptions += entry.BasicPart.Options * TWordOptions{woFirstParWord, woFirstNonBlank};
    if (entry.BasicPart.Options.contains(woMatchCase)) {
      entry.KeywordTrans = entry.KeywordOrg;
    } else {
      fGWOptions.exclude(woMatchCase);
      entry.KeywordTrans = UpperCased(entry.KeywordOrg, upperCase);
    }
  }
  // Must follow the loop, since the index groups entries by the KeywordTrans just derived.
  fIndex.Build(fKeyList);
}

}  // namespace zorva
