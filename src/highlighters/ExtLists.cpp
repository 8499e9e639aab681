/*
 * Fills keyword and start-stop lists entry by entry, from direct calls or from ini lines. Both
 * loaders clear their list, then walk the lines through one template that splits each line, reads
 * its numbers and tells whether a scope and priority follow. The loaders narrow those numbers and
 * hand them to their own add method, which lets the base list create the entry and then sets the
 * extra values at the index it returned.
 */
#include "highlighters/ExtLists.h"

#include <vector>

#include "highlighting/IniForm.h"

namespace zorva {

namespace {

// Whether text follows the first count numbers of an ini line's number part.
bool textAfterNumbers(UnicodeView numbers, int count) {
  // Steps past count commas. With count 2, "1,2,3" leaves at on the 3 and gives true; "1,2,"
  // leaves it at the end and "1,2" lacks the second comma, so both give false.
  size_t at = 0;
  for (int i = 0; i < count; ++i) {
    at = numbers.find(u',', at);
    if (at == UnicodeView::npos) return false;
    ++at;
  }
  return at < numbers.size();
}

// Every entry line with its first count numbers, and the two after them when text follows.
template <typename Add>
void forEachExtEntry(const TStrings* iniStrings, int count, Add add) {
  // The loaders clear before they come here, so a null list leaves them empty.
  if (iniStrings == nullptr) return;
  for (int i = 0; i < iniStrings->GetCount(); ++i) {
    const UnicodeString line = iniStrings->Get(i);
    const std::optional<IniLine> entry = SplitIniLine(line);
    if (!entry) continue;
    const bool extended = textAfterNumbers(entry->Numbers, count);
    // Scope and priority may be read from the numbers only when extended is true; otherwise just
    // count numbers were asked for.
    add(entry->Key, ReadIniNumbers(entry->Numbers, extended ? count + 2 : count), extended);
  }
}

}  // namespace

int TExtKeywordList::AddExtKeyWord(const UnicodeString& keyWord, TWordOptions options, TFontStyles style,
                                   int16_t contextNumber, int16_t scope, int16_t priority, int16_t cursor,
                                   TColor backgnd, TColor foregnd) {
  const int index = AddKeyWord(keyWord, options, style, contextNumber, cursor, backgnd, foregnd);
  // The setters, unlike a plain write to the entry, advance the rules version.
  setScope(index, scope);
  setPriority(index, priority);
  return index;
}

void TExtKeywordList::LoadFromIniStrings(const TStrings* iniStrings) {
  inUpdate([&] {
    Clear();
    forEachExtEntry(iniStrings, 6, [&](UnicodeView key, const std::vector<int32_t>& n, bool extended) {
      // The cursor comes fourth in the line but after scope and priority in the call. The casts
      // wrap silently: a context of 70000 becomes 4464.
      AddExtKeyWord(UnicodeString(key), TWordOptions::fromBits(static_cast<uint8_t>(n[0])),
                    TFontStyles::fromBits(static_cast<uint8_t>(n[1])), static_cast<int16_t>(n[2]),
                    static_cast<int16_t>(extended ? n[6] : 0), static_cast<int16_t>(extended ? n[7] : 0),
                    static_cast<int16_t>(n[3]), n[4], n[5]);
    });
  });
}

int32_t TExtStartStopList::AddExStartStopKey(const UnicodeString& startKey, const UnicodeString& stopKey,
                                             TWordOptions options, TFontStyles style, int16_t contextNumber,
                                             int16_t scope, int16_t priority, int16_t cursor, TColor backgnd,
                                             TColor foregnd, TssOptions ssOptions) {
  const int32_t index = AddStartStopKey(startKey, stopKey, options, style, contextNumber, cursor, backgnd, foregnd,
                                        ssOptions.contains(ssoParStop));
  StartStopInfo& entry = *GetPointer(index);
  entry.Scope = scope;
  entry.Priority = priority;
  entry.ssOptions = ssOptions;
  return index;
}

void TExtStartStopList::LoadFromIniStrings(const TStrings* iniStrings) {
  Clear();
  forEachExtEntry(iniStrings, 7, [&](UnicodeView key, const std::vector<int32_t>& n, bool extended) {
    // "a|b" gives start "a" and stop "b"; a further bar stays in the stop key. Without a bar the
    // whole key is the start key and the stop key is empty.
    const size_t bar = key.find(u'|');
    const UnicodeView start = key.substr(0, bar);
    const UnicodeView stop = bar == UnicodeView::npos ? UnicodeView() : key.substr(bar + 1);
    const TssOptions options = extended ? TssOptions::fromBits(static_cast<uint8_t>(n[6]))
                                        : (n[6] != 0 ? TssOptions{ssoParStop} : TssOptions{});
    AddExStartStopKey(UnicodeString(start), UnicodeString(stop), TWordOptions::fromBits(static_cast<uint8_t>(n[0])),
                      TFontStyles::fromBits(static_cast<uint8_t>(n[1])), static_cast<int16_t>(n[2]),
                      static_cast<int16_t>(extended ? n[7] : 0), static_cast<int16_t>(extended ? n[8] : 0),
                      static_cast<int16_t>(n[3]), n[4], n[5], options);
  });
}

}  // namespace zorva
