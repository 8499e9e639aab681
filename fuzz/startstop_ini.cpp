// Any text loads into a valid start-stop list or raises a clear exception, leaving it
// valid; what the list saves loads back alike.
#include <cstdint>
#include <cstdlib>

#include "highlighting/ListIntegrity.h"
#include "highlighting/StartStopKeyList.h"
#include "platform/core/Exceptions.h"
#include "platform/core/StringList.h"

#include "FuzzCheck.h"

using namespace zorva;

namespace {

bool sameEntry(const StartStopInfo& a, const StartStopInfo& b) {
  return a.StartKeyStr == b.StartKeyStr && a.StopKeyStr == b.StopKeyStr && a.Attributes == b.Attributes &&
         a.ssOptions == b.ssOptions;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // First byte: the upper-casing rule; the rest is UTF-8 text, one entry a line.
  TStartStopKeyList list;
  list.setUpperCaseType(static_cast<TzmUpperCase>(data[0] % 3));
  TStringList lines;
  lines.SetTextStr(fuzzText(data + 1, size - 1));
  try {
    list.LoadFromIniStrings(&lines);
  } catch (const Exception&) {
  }
  check(!FindStartStopListViolation(list).has_value());

  TStringList saved;
  list.SaveToIniStrings(&saved);
  TStartStopKeyList again;
  again.setUpperCaseType(list.getUpperCaseType());
  again.LoadFromIniStrings(&saved);
  check(!FindStartStopListViolation(again).has_value());
  check(again.getCount() == list.getCount());
  for (int32_t i = 0; i < list.getCount(); ++i) check(sameEntry(*again.GetPointer(i), *list.GetPointer(i)));
  return 0;
}
