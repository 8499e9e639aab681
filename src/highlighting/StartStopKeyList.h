// TStartStopKeyList: the section rules of highlighting (a start key, a stop key and the
// attributes of the text between them), the data derived when keys are added, and the
// list's stream and ini forms.
#pragma once

#include <cstdint>

#include "highlighting/KeywordInfo.h"
#include "highlighting/UpperCase.h"
#include "platform/core/Object.h"
#include "platform/core/Set.h"
#include "platform/core/Strings.h"
#include "text_model/DynArray2.h"

namespace zorva {

class TFiler;
class TReader;
class TWriter;

enum TssOption : uint8_t {
  ssoParStop = 0,      // the section also ends at its paragraph's end
  ssoDelStop = 1,      // acted on by the extended highlighter
  ssoCollapsible = 2,  // acted on by the extended highlighter
};
using TssOptions = TSet<TssOption, uint8_t>;

struct StartStopInfo {
  TKeywordInfo Attributes;
  UnicodeString StartKey;  // matching form: upper-cased unless woMatchCase
  UnicodeString StopKey;   // matching form; may be empty
  int16_t StartLen = 0;
  int16_t StopLen = 0;
  // The characters from a section's start that decide which entry opened it: the longest
  // start key among this entry and the earlier ones that begin with its start key.
  int16_t StartCheckLen = 0;
  UnicodeString StartKeyStr;  // as given
  UnicodeString StopKeyStr;
  int32_t Scope = 0;
  int32_t Priority = 0;
  int32_t Extra = 0;  // a free value, kept by the stream form
  // The first earlier entry with the same Options and start key (matching forms), whose
  // section this one continues; -1 for none.
  int16_t Previous = -1;
  TssOptions ssOptions;
  // Whether the character after or before a key must be a delimiter for the key to count;
  // valid while the list's DelChecked is true.
  bool StartRightCheck = false;
  bool StartLeftCheck = false;
  bool StopRightCheck = false;
  bool StopLeftCheck = false;
};

// Entries are addressed by index (GetPointer) and counted by getCount(); users may change
// Scope, Priority and ssOptions in place. They live in a chunked array, so a pointer to an
// entry stays valid while entries are added. Keys longer than kMaxKeyLength and entries beyond
// kMaxKeyCount are refused with EListError before anything changes. An entry with an empty
// start key is kept (the parser never opens a section with it).
class TStartStopKeyList : public TPersistent {
 public:
  TStartStopKeyList();
  ~TStartStopKeyList() override;

  const char* ClassName() const override { return "TStartStopKeyList"; }

  // ERangeError "List index out of bounds" outside 0 .. Count - 1.
  StartStopInfo* GetPointer(int32_t i) const;
  int32_t getCount() const { return fItems.getCount(); }

  int32_t AddStartStopKey(const UnicodeString& startKey, const UnicodeString& stopKey, TWordOptions options,
                          TFontStyles style, int32_t contextNumber, int16_t cursor, TColor backgnd, TColor foregnd,
                          bool endAtPar);
  // Removes every entry; the longest key lengths keep their values.
  void Clear();
  // From a start-stop list: its entries with all their given fields, their matching forms
  // made under this list's UpperCaseType. Other sources are the base's.
  void Assign(TPersistent* source) override;

  TzmUpperCase getUpperCaseType() const { return fUpperCaseType; }
  // Rebuilds the matching forms, and with them Previous and StartCheckLen, under the new type.
  void setUpperCaseType(TzmUpperCase value);
  // woMatchCase while every entry added since the list was empty has it; woFirstParWord and
  // woFirstNonBlank once any entry has them.
  TWordOptions getGlobalWordOptions() const { return fGWOpt; }
  int16_t getLongestStartKey() const { return fLongestStartKey; }
  // At least 2 once an entry ending at its paragraph's end was added.
  int16_t getLongestStopKey() const { return fLongestStopKey; }
  // Grows with every change of the entries' keys (adding, clearing, a new UpperCaseType):
  // what is derived from the keys is current while it stays.
  uint32_t getKeysVersion() const { return fKeysVersion; }
  bool getDelChecked() const { return fDelChecked; }
  void setDelChecked(bool value) { fDelChecked = value; }
  // Sets every entry's four check flags for these delimiters (a character above 254 counts
  // as 255); then DelChecked is true.
  void CheckDelimiters(const TSysCharSet& delimiters);

  // The "Keys" property, stored when the list has entries.
  void DefineProperties(TFiler& filer) override;
  // Stream form: a list of twelve values per entry; older entries without the packed value
  // or with Scope and Priority after the colours are read as well. A bad stream raises and
  // leaves the entries read before the bad one (without the list marker, the list unchanged).
  void ReadData(TReader& reader);
  void WriteData(TWriter& writer);
  // Ini form, one line per entry: "start|stop=options,style,context,cursor,backgnd,foregnd,
  // ssoptions,scope,priority,". Loading empties the list, skips lines without "=" after their
  // first character and reads seven numbers; a bad line raises and leaves the entries before
  // it. A null iniStrings saves nothing and loads an empty list.
  virtual void LoadFromIniStrings(const TStrings* iniStrings);
  virtual void SaveToIniStrings(TStrings* iniStrings) const;

 private:
  StartStopInfo& at(int32_t i) const;
  // Sets the entry's matching forms from its given keys under the current type.
  void setMatchingForms(StartStopInfo& entry) const;
  void readEntries(TReader& reader);
  // Sets entry i's Previous and StartCheckLen from the entries before it.
  void linkToEarlier(int32_t i);

  TzmUpperCase fUpperCaseType = zmuAscii;
  TWordOptions fGWOpt{woMatchCase};
  int16_t fLongestStartKey = 0;
  int16_t fLongestStopKey = 0;
  bool fDelChecked = false;
  uint32_t fKeysVersion = 0;
  // StartStopInfo objects built in place in the array's slots.
  TDynArray2 fItems;
};

}  // namespace zorva
