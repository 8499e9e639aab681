// Any text loads into valid extended keyword and start-stop lists or raises a clear
// exception, leaving them valid; what the lists save, scopes and priorities with it, loads
// back alike.
#include <cstdint>
#include <cstdlib>

#include "highlighters/ExtLists.h"
#include "highlighting/ListIntegrity.h"
#include "platform/core/Exceptions.h"
#include "platform/core/StringList.h"

#include "FuzzCheck.h"

using namespace zorva;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // First byte: the upper-casing rule; the rest is UTF-8 text, one entry a line.
  const auto upperCase = static_cast<TzmUpperCase>(data[0] % 3);
  TStringList lines;
  lines.SetTextStr(fuzzText(data + 1, size - 1));

  TExtKeywordList words;
  words.setUpperCaseType(upperCase);
  try {
    words.LoadFromIniStrings(&lines);
  } catch (const Exception&) {
  }
  check(words.getUpdateCount() == 0 && !FindKeywordListViolation(words).has_value());
  TStringList savedWords;
  words.SaveToIniStrings(&savedWords);
  TExtKeywordList wordsAgain;
  wordsAgain.setUpperCaseType(upperCase);
  wordsAgain.LoadFromIniStrings(&savedWords);
  check(wordsAgain.GetCount() == words.GetCount());
  for (int i = 0; i < words.GetCount(); ++i)
    check(wordsAgain.Get(i) == words.Get(i) && wordsAgain.getKeyInfo(i) == words.getKeyInfo(i) &&
          wordsAgain.getScope(i) == words.getScope(i) && wordsAgain.getPriority(i) == words.getPriority(i));

  TExtStartStopList sections;
  sections.setUpperCaseType(upperCase);
  try {
    sections.LoadFromIniStrings(&lines);
  } catch (const Exception&) {
  }
  check(!FindStartStopListViolation(sections).has_value());
  TStringList savedSections;
  sections.SaveToIniStrings(&savedSections);
  TExtStartStopList sectionsAgain;
  sectionsAgain.setUpperCaseType(upperCase);
  sectionsAgain.LoadFromIniStrings(&savedSections);
  check(sectionsAgain.getCount() == sections.getCount());
  for (int32_t i = 0; i < sections.getCount(); ++i) {
    const StartStopInfo& a = *sections.GetPointer(i);
    const StartStopInfo& b = *sectionsAgain.GetPointer(i);
    check(a.StartKeyStr == b.StartKeyStr && a.StopKeyStr == b.StopKeyStr && a.Attributes == b.Attributes &&
          a.ssOptions == b.ssOptions && a.Scope == b.Scope && a.Priority == b.Priority);
  }
  return 0;
}
