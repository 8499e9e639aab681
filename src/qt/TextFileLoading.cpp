#include "qt/TextFileLoading.h"

#include <QByteArray>
#include <QStringConverter>
#include <QStringDecoder>

#include "control/ZorvaMemo.h"
#include "platform/core/Stream.h"

namespace zorva::qt {

namespace {

QByteArray readAll(const std::string& fileName) {
  TFileStream file(fromUtf8(fileName), fmOpenRead);
  QByteArray bytes(static_cast<qsizetype>(file.getSize()), '\0');
  file.ReadBuffer(bytes.data(), bytes.size());
  return bytes;
}

// The text as UTF-16 little-endian, the form the control reads besides 8-bit text.
void writeUtf16LE(const QString& text, TMemoryStream& stream) {
  stream.setSize(static_cast<int64_t>(text.size()) * 2);
  uint8_t* out = stream.Memory();
  for (const QChar c : text) {
    *out++ = static_cast<uint8_t>(c.unicode() & 0xFF);
    *out++ = static_cast<uint8_t>(c.unicode() >> 8);
  }
}

}  // namespace

TTextFileFormat LoadTextFile(TZorvaMemo& memo, const std::string& fileName) {
  const QByteArray bytes = readAll(fileName);
  TMemoryStream stream;
  const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes);
  // Drops the mark; stateless, so that a sequence cut off at the end is an error too.
  QStringDecoder decoder(marked.value_or(QStringConverter::Utf8), QStringConverter::Flag::Stateless);
  const QString text = decoder.decode(bytes);
  const bool eightBit = !marked && decoder.hasError();
  if (eightBit)
    stream.WriteBuffer(bytes.constData(), bytes.size());
  else
    writeUtf16LE(text, stream);
  stream.setPosition(0);
  memo.LoadFromStream(stream, eightBit);
  return {marked.value_or(QStringConverter::Utf8), eightBit, marked.has_value()};
}

}  // namespace zorva::qt
