// Any bytes read as a start-stop list's stream form give a valid list or a clear
// exception, leaving it valid; what the list writes reads back alike.
#include <cstdint>
#include <cstdlib>

#include "highlighting/ListIntegrity.h"
#include "highlighting/StartStopKeyList.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Reader.h"
#include "platform/core/Writer.h"

#include "FuzzCheck.h"

using namespace zorva;

namespace {

bool sameEntry(const StartStopInfo& a, const StartStopInfo& b) {
  return a.StartKeyStr == b.StartKeyStr && a.StopKeyStr == b.StopKeyStr && a.Attributes == b.Attributes &&
         a.ssOptions == b.ssOptions && a.Scope == b.Scope && a.Priority == b.Priority && a.Extra == b.Extra;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMemoryStream in;
  in.WriteBuffer(data, static_cast<int64_t>(size));
  in.setPosition(0);
  TStartStopKeyList list;
  try {
    TReader reader(in);
    list.ReadData(reader);
  } catch (const Exception&) {
  }
  check(!FindStartStopListViolation(list).has_value());

  TMemoryStream out;
  {
    TWriter writer(out);
    list.WriteData(writer);
  }
  out.setPosition(0);
  TStartStopKeyList again;
  TReader reader(out);
  again.ReadData(reader);
  check(!FindStartStopListViolation(again).has_value());
  check(again.getCount() == list.getCount());
  for (int32_t i = 0; i < list.getCount(); ++i) check(sameEntry(*again.GetPointer(i), *list.GetPointer(i)));
  return 0;
}
