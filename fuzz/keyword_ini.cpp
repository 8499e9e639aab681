// Any text loads into a valid keyword list or raises a clear exception, leaving it valid;
// what the list saves loads back alike.
#include <cstdint>
#include <cstdlib>

#include "highlighting/KeywordList.h"
#include "highlighting/ListIntegrity.h"
#include "platform/core/Exceptions.h"
#include "platform/core/StringList.h"

#include "FuzzCheck.h"

using namespace zorva;

namespace {

void checkValid(const TKeywordList& list) {
  check(list.getUpdateCount() == 0);
  check(!FindKeywordListViolation(list).has_value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // First byte: the upper-casing rule; the rest is UTF-8 text, one entry a line.
  TKeywordList list;
  list.setUpperCaseType(static_cast<TzmUpperCase>(data[0] % 3));
  TStringList lines;
  lines.SetTextStr(fuzzText(data + 1, size - 1));
  try {
    list.LoadFromIniStrings(&lines);
  } catch (const Exception&) {
  }
  checkValid(list);

  TStringList saved;
  list.SaveToIniStrings(&saved);
  TKeywordList again;
  again.setUpperCaseType(list.getUpperCaseType());
  again.LoadFromIniStrings(&saved);
  checkValid(again);
  check(again.Equals(list));
  for (int i = 0; i < list.GetCount(); ++i) check(again.getKeyInfo(i) == list.getKeyInfo(i));
  return 0;
}
