// Any bytes load into a string list through the byte-order mark or the encoding given;
// saved in the encoding used, with its mark, the lines load back alike in that encoding, and
// saving them again writes the same bytes.
#include <cstdint>
#include <vector>

#include "platform/core/Encoding.h"
#include "platform/core/Stream.h"
#include "platform/core/StringList.h"

#include "FuzzCheck.h"

using namespace zorva;

namespace {

std::vector<uint8_t> bytesOf(const TStrings& lines, TEncoding* encoding) {
  TMemoryStream stream;
  lines.SaveToStream(stream, encoding);
  const auto* bytes = static_cast<const uint8_t*>(stream.Memory());
  return {bytes, bytes + stream.getSize()};
}

void load(TStrings& lines, const std::vector<uint8_t>& bytes, TEncoding* encoding) {
  TMemoryStream stream;
  stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  stream.setPosition(0);
  lines.LoadFromStream(stream, encoding);
}

}  // namespace

// First byte: the encoding given (none: the mark or UTF-8; then UTF-8, UTF-16 LE and BE,
// ASCII, Latin-1); the rest is the stream.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  TEncoding* const encodings[] = {nullptr,           TEncoding::UTF8(),  TEncoding::Unicode(),
                                  TEncoding::BigEndianUnicode(), TEncoding::ASCII(), TEncoding::GetEncoding(28591)};
  TEncoding* const given = encodings[data[0] % 6];
  TStringList lines;
  load(lines, std::vector<uint8_t>(data + 1, data + size), given);
  TEncoding* const used = lines.Encoding();
  check(used != nullptr && (given == nullptr || used == given));

  lines.setWriteBOM(true);
  const std::vector<uint8_t> saved = bytesOf(lines, used);
  TStringList again;
  load(again, saved, used);
  check(again.GetTextStr() == lines.GetTextStr());
  again.setWriteBOM(true);
  check(bytesOf(again, used) == saved);
  return 0;
}
