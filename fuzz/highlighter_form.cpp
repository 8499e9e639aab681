// Any bytes read as the form stream of a highlighter (its categories, lists, "ModFormats"
// and "Formats") leave a highlighter whose lists are valid, or raise a clear exception; what
// the highlighter then writes reads back into a fresh one that writes the same stream.
#include <cstdint>
#include <memory>
#include <vector>

#include "highlighters/CPPHighlighter.h"
#include "highlighters/ExtHighlighter.h"
#include "highlighters/NumberHighlighter.h"
#include "highlighting/ListIntegrity.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Reader.h"
#include "platform/core/Stream.h"
#include "platform/core/Writer.h"

#include "FuzzCheck.h"

using namespace zorva;

namespace {

std::unique_ptr<TCustomExtHighlighter> makeHighlighter(uint8_t kind) {
  switch (kind % 3) {
    case 0: return std::make_unique<TCPPHighlighter>(nullptr);
    case 1: return std::make_unique<TExtHighlighter>(nullptr);
    default: return std::make_unique<TNumberHighlighter>(nullptr);
  }
}

std::vector<uint8_t> formOf(TComponent& component) {
  TMemoryStream stream;
  TWriter(stream).WriteRootComponent(&component);
  const auto* bytes = static_cast<const uint8_t*>(stream.Memory());
  return {bytes, bytes + stream.getSize()};
}

void checkLists(TCustomExtHighlighter& highlighter) {
  check(!FindKeywordListViolation(highlighter.getKeywords()).has_value());
  check(!FindStartStopListViolation(highlighter.getStartStopKeys()).has_value());
}

}  // namespace

// First byte: the highlighter (C++, extended, numbers); the rest is the stream.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::unique_ptr<TCustomExtHighlighter> read = makeHighlighter(data[0]);
  TMemoryStream in;
  in.WriteBuffer(data + 1, static_cast<int64_t>(size - 1));
  in.setPosition(0);
  try {
    TReader(in).ReadRootComponent(read.get());
  } catch (const Exception&) {
  }
  checkLists(*read);

  const std::vector<uint8_t> written = formOf(*read);
  const std::unique_ptr<TCustomExtHighlighter> again = makeHighlighter(data[0]);
  TMemoryStream out;
  out.WriteBuffer(written.data(), static_cast<int64_t>(written.size()));
  out.setPosition(0);
  TReader(out).ReadRootComponent(again.get());
  checkLists(*again);
  check(formOf(*again) == written);
  return 0;
}
