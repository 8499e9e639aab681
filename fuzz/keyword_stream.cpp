// Any bytes read as a keyword list's stream form give a valid list or a clear exception,
// leaving it valid; what the list writes reads back alike.
#include <cstdint>
#include <cstdlib>

#include "highlighting/KeywordList.h"
#include "highlighting/ListIntegrity.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Reader.h"
#include "platform/core/Writer.h"

#include "FuzzCheck.h"

using namespace zorva;

namespace {

void checkValid(const TKeywordList& list) {
  check(list.getUpdateCount() == 0);
  check(!FindKeywordListViolation(list).has_value());
}

bool sameEntry(const TKeyInfoLen& a, const TKeyInfoLen& b) {
  return a.KeywordOrg == b.KeywordOrg && a.BasicPart == b.BasicPart && a.Scope == b.Scope &&
         a.Priority == b.Priority && a.Extra == b.Extra;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMemoryStream in;
  in.WriteBuffer(data, static_cast<int64_t>(size));
  in.setPosition(0);
  TKeywordList list;
  try {
    TReader reader(in);
    list.ReadData(reader);
  } catch (const Exception&) {
  }
  checkValid(list);

  TMemoryStream out;
  {
    TWriter writer(out);
    list.WriteData(writer);
  }
  out.setPosition(0);
  TKeywordList again;
  TReader reader(out);
  again.ReadData(reader);
  checkValid(again);
  check(again.GetCount() == list.GetCount());
  for (int i = 0; i < list.GetCount(); ++i) check(sameEntry(again.getKeyEntry(i), list.getKeyEntry(i)));
  return 0;
}
