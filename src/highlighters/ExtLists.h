// The keyword and start-stop lists of the extended highlighters: every entry carries a scope
// and a priority that decide where it may apply, and the ini form reads them back.
#pragma once

#include <cstdint>

#include "highlighting/KeywordList.h"
#include "highlighting/StartStopKeyList.h"

namespace zorva {

class TExtKeywordList : public TKeywordList {
 public:
  const char* ClassName() const override { return "TExtKeywordList"; }

  int32_t getScope(int index) const { return getKeyEntry(index).Scope; }
  int32_t getPriority(int index) const { return getKeyEntry(index).Priority; }
  // Nothing is refreshed; the rules version changes.
  void setScope(int index, int32_t value) {
    keyEntry(index).Scope = value;
    ++fRulesVersion;
  }
  void setPriority(int index, int32_t value) {
    keyEntry(index).Priority = value;
    ++fRulesVersion;
  }
  // Changes whenever a scope or priority is set (other changes rebuild the index).
  uint64_t getRulesVersion() const { return fRulesVersion; }

  // AddKeyWord, then Scope and Priority.
  int AddExtKeyWord(const UnicodeString& keyWord, TWordOptions options, TFontStyles style, int16_t contextNumber,
                    int16_t scope, int16_t priority, int16_t cursor, TColor backgnd, TColor foregnd);
  // The base line form; when text follows the sixth number, two more: scope and priority
  // (else both 0). Context, scope and priority are cut to 16 bits.
  void LoadFromIniStrings(const TStrings* iniStrings) override;

 private:
  uint64_t fRulesVersion = 0;
};

class TExtStartStopList : public TStartStopKeyList {
 public:
  const char* ClassName() const override { return "TExtStartStopList"; }

  int32_t getScope(int32_t i) const { return GetPointer(i)->Scope; }
  int32_t getPriority(int32_t i) const { return GetPointer(i)->Priority; }
  void setScope(int32_t i, int32_t value) { GetPointer(i)->Scope = value; }
  void setPriority(int32_t i, int32_t value) { GetPointer(i)->Priority = value; }

  // AddStartStopKey (ending at the paragraph end with ssoParStop), then Scope, Priority and
  // the whole ssOptions.
  int32_t AddExStartStopKey(const UnicodeString& startKey, const UnicodeString& stopKey, TWordOptions options,
                            TFontStyles style, int16_t contextNumber, int16_t scope, int16_t priority, int16_t cursor,
                            TColor backgnd, TColor foregnd, TssOptions ssOptions);
  // The base line form; when text follows the seventh number, two more: scope and priority,
  // with ssOptions the seventh number's low byte. Else scope and priority 0 and ssOptions
  // {ssoParStop} for a non-zero seventh number.
  void LoadFromIniStrings(const TStrings* iniStrings) override;
};

}  // namespace zorva
