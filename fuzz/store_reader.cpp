// Any byte stream loads into a valid store, and what the store writes loads back alike.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "text_model/ParAccessors.h"
#include "text_model/ParagraphsList.h"
#include "text_model/StoreIntegrity.h"

#include "FuzzCheck.h"

using namespace zorva;

namespace {

// Copies the paragraphs by their stored length, so a null character inside a text does not cut it
// short. A paragraph without a buffer is read as an empty string.
std::vector<UnicodeString> texts(const TParagraphsList& list) {
  std::vector<UnicodeString> out;
  for (int32_t i = 0; i < list.getCount(); ++i) {
    const ParInfo* p = list.getParPointers(i);
    out.emplace_back(p->ParText != nullptr ? p->ParText : u"", static_cast<size_t>(GetParLength(p)));
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // First byte: options; the rest is the stream.
  const uint8_t flags = data[0];
  const bool ascii = flags & 1;
  const bool trim = flags & 2;
  const bool staticFormat = flags & 4;
  // Bit 3 turns the replacement on and the top four bits pick a character from '?' to 'N': flags
  // 0x28 gives '?' + 2, which is 'A'.
  const char16_t nullReplacement = (flags & 8) ? static_cast<char16_t>(u'?' + (flags >> 4)) : 0;
  TMemoryStream in;
  in.WriteBuffer(data + 1, static_cast<int64_t>(size - 1));
  in.setPosition(0);

  TParagraphsList list;
  list.setStaticFormat(staticFormat);
  TzmsLineBreak lineBreak = zsbCRLF;
  // Not wrapped in a try block: any input must load, so an exception here ends the run as a
  // failure.
  list.LoadFromStream(in, ascii, nullReplacement, trim, lineBreak);
  // Even an empty stream has to leave one paragraph.
  check(list.getCount() >= 1);
  check(!FindStoreViolation(list).has_value());

  TMemoryStream out;
  list.SaveToStream(out, ascii, false, false, lineBreak);
  out.setPosition(0);
  TParagraphsList again;
  again.setStaticFormat(staticFormat);
  TzmsLineBreak ignored = zsbCRLF;
  // Read back without replacement or trimming, so that the comparison tests the saved form itself.
  again.LoadFromStream(out, ascii, 0, false, ignored);
  check(texts(again) == texts(list));
  return 0;
}
