// Any file loads through TTextFileSource into a valid store or raises a clear error; a file
// with one kind of line break and no NUL comes back byte for byte through TTextFileSink.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string_view>
#include <string>

#include "platform/core/Exceptions.h"
#include "text_model/StoreIntegrity.h"
#include "text_model/TextFileSink.h"
#include "text_model/TextFileSource.h"

#include "FuzzCheck.h"

using namespace zorva;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // First byte: the rules; the rest is the file.
  const uint8_t flags = data[0];
  TTextReadRules rules;
  rules.detectUtf8 = flags & 1;
  rules.windows1252 = flags & 2;
  if (flags & 4) rules.nulReplacement = u'\uFFFD';
  if (flags & 8) rules.forced = static_cast<TTextEncoding>((flags >> 4) & 3);
  const int fd = ::memfd_create("fuzz_text_file", 0);
  check(fd >= 0);
  check(::write(fd, data + 1, size - 1) == static_cast<ssize_t>(size - 1));
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  try {
    TTextFileSource source(path, rules);
    TParagraphsList store;
    TzmsLineBreak last = zsbCRLF;
    source.LoadInto([&](TStream& text) { store.LoadFromStream(text, false, 0, false, last); });
    check(!FindStoreViolation(store));
    if (source.NulCount() == 0 && source.LineBreaks().KindsSeen() <= 1) {
      TMemoryStream out;
      TTextFileSink sink(out, source.Format());
      store.SaveToStream(sink, false, false, false, source.LineBreaks().MostFrequent(zsbCRLF));
      sink.Flush();
      const auto* written = reinterpret_cast<const char*>(out.Memory());
      check(std::string_view(written, static_cast<size_t>(out.getSize())) ==
            std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    }
  } catch (const EReadError&) {
    // NUL bytes refused, an odd-sized UTF-16 file, text that is not the forced UTF-8
  }
  ::close(fd);
  return 0;
}
