// TKeywordList: the keywords the control colours wherever they occur, with the attributes a
// match receives, the data the matcher derives from them, and their stream and ini forms.
#pragma once

#include <cstdint>
#include <vector>

#include "highlighting/KeywordIndex.h"
#include "highlighting/KeywordInfo.h"
#include "highlighting/UpperCase.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Strings.h"

namespace zorva {

// One entry of a keyword list.
struct TKeyInfoLen {
  TKeywordInfo BasicPart;
  UnicodeString KeywordOrg;    // as the user gave it
  UnicodeString KeywordTrans;  // derived: what is searched for (upper-cased without woMatchCase)
  int32_t KeyLen = 0;          // derived: length of KeywordOrg in UTF-16 units
  int32_t Scope = 0;
  int32_t Priority = 0;
  int32_t Extra = 0;           // a free value, kept only by the stream form
};

// The strings are the keywords in list order; entries are never sorted, and the earlier of
// two keywords claiming the same characters wins. The derived data (KeywordTrans, KeyLen,
// GlobalWordOptions, LongestKeyword, the index) is refreshed after each change made outside
// an update and once when the outermost update ends; read it only while no update is open.
// Keywords longer than kMaxKeyLength and entries beyond kMaxKeyCount are refused with
// EListError before anything changes. Index errors are EListError "List index out of bounds".
class TKeywordList : public TStrings {
 public:
  const char* ClassName() const override { return "TKeywordList"; }

  UnicodeString Get(int index) const override;
  // The indexer: a new entry with default attributes in place of the old one; a key that
  // is too long is refused before the old entry goes.
  void Put(int index, const UnicodeString& s) override;
  int GetCount() const override { return static_cast<int>(fKeyList.size()); }
  // A new entry with default attributes: no options or style, context 0, cursor 0, no colours.
  void Insert(int index, const UnicodeString& s) override;
  void Delete(int index) override;
  void Clear() override;
  // All of them, or none when the limits refuse one.
  void AddStrings(const TStrings& strings) override;
  // From a keyword list: every entry with all its fields (not UpperCaseType or
  // ResetKeywords); from other strings: keywords with default attributes.
  void Assign(TPersistent* source) override;

  UnicodeString getKeywords(int index) const { return Get(index); }
  // Replaces the keyword, keeping its attributes (the indexer, Put, resets them).
  void setKeywords(int index, const UnicodeString& value);
  // Appends an entry with Scope, Priority and Extra 0; returns its index.
  int AddKeyWord(const UnicodeString& keyWord, TWordOptions options, TFontStyles style, int32_t contextNumber,
                 int16_t cursor, TColor backgnd, TColor foregnd);
  TKeywordInfo getKeyInfo(int index) const;
  // Also sets Scope, Priority and Extra to 0.
  void setKeyInfo(int index, const TKeywordInfo& info);
  // Inline: the keyword search reads an entry per match.
  const TKeyInfoLen& getKeyEntry(int index) const {
    checkIndex(index);
    return fKeyList[static_cast<size_t>(index)];
  }

  // woMatchCase when every entry has it (or the list is empty); woFirstParWord and
  // woFirstNonBlank when any entry has them; nothing else.
  TWordOptions getGlobalWordOptions() const { return fGWOptions; }
  int32_t getLongestKeyword() const { return fLongestKeyword; }
  // The entries grouped by the first unit of their matching form.
  const TKeywordIndex& getIndex() const { return fIndex; }
  TzmUpperCase getUpperCaseType() const { return fUpperCaseType; }
  void setUpperCaseType(TzmUpperCase value);
  bool getResetKeywords() const { return fResetKeywords; }
  void setResetKeywords(bool value) { fResetKeywords = value; }

  // Ini form, one line per entry: "keyword=options,style,context,cursor,backgnd,foregnd,
  // scope,priority,". Loading clears the list, skips lines without "=" after their first
  // character and reads six numbers; a bad line raises and leaves the entries before it.
  // A null iniStrings saves nothing and loads an empty list.
  virtual void LoadFromIniStrings(const TStrings* iniStrings);
  virtual void SaveToIniStrings(TStrings* iniStrings) const;
  // Text, one keyword a line: all of it, or nothing when the limits refuse a line.
  void SetTextStr(UnicodeView text) override;

  // Stream form, stored as TStrings' "Strings" property when the list has entries: a list
  // of ten values per entry; the older seven- and nine-value entries are read as well. A bad
  // stream raises and leaves the entries read before the bad one (a stream without the list
  // marker leaves the list unchanged).
  void ReadData(TReader& reader) override;
  void WriteData(TWriter& writer) override;

 protected:
  void SetUpdateState(bool updating) override;
  // Scope, Priority and Extra may be changed here; they derive nothing.
  TKeyInfoLen& keyEntry(int index);
  // Inserts a complete entry at index after checking the limits.
  void insertEntry(int index, TKeyInfoLen entry);

 private:
  // Raises when the limits refuse strings as keywords added to count entries.
  static void checkFits(const TStrings& strings, int count);
  void checkIndex(int index) const {
    if (index < 0 || index >= GetCount()) raiseListIndexError(index);
  }
  // Refreshes the derived data unless an update is open.
  void changed();
  void refresh();

  std::vector<TKeyInfoLen> fKeyList;
  TWordOptions fGWOptions{woMatchCase};
  bool fUpdating = false;
  TzmUpperCase fUpperCaseType = zmuAscii;
  bool fResetKeywords = false;
  int32_t fLongestKeyword = 0;
  TKeywordIndex fIndex;
};

}  // namespace zorva
