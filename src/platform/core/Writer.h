// TWriter: writes values and components in the binary component-stream form.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Filer.h"

namespace zorva {

// Every value is its TValueType tag followed by its data, little-endian. Names (classes,
// components, properties, identifiers, set members) are short strings: a length byte and
// up to 255 bytes; a longer one raises EWriteError instead of being cut.
class TWriter : public TFiler {
 public:
  explicit TWriter(TStream& stream) : TFiler(stream) {}
  const char* ClassName() const override { return "TWriter"; }

  void DefineProperty(std::string_view name, TReaderProc readData, TWriterProc writeData, bool hasData) override;
  void DefineBinaryProperty(std::string_view name, TStreamProc readData, TStreamProc writeData,
                            bool hasData) override;

  void WriteValue(TValueType value);
  // The narrowest of vaInt8, vaInt16 and vaInt32 that holds value; vaInt64 beyond.
  void WriteInteger(int64_t value);
  void WriteBoolean(bool value);
  // vaUTF8String (32-bit byte count) when the UTF-8 form is shorter than the UTF-16 form,
  // else vaWString (32-bit count of code units). Text with unpaired surrogates, which UTF-8
  // cannot carry, always goes as vaWString.
  void WriteString(UnicodeView value);
  // "False", "True" and "nil" (any case) become vaFalse, vaTrue and vaNil.
  void WriteIdent(std::string_view ident);
  void WriteSet(const std::vector<std::string_view>& members);
  void WriteDouble(double value);
  void WriteListBegin() { WriteValue(TValueType::vaList); }
  void WriteListEnd() { WriteValue(TValueType::vaNull); }

  void WriteSignature();
  void WritePropName(std::string_view name);
  // Class name, component name, properties up to vaNull, children (GetChildren) up to vaNull.
  void WriteComponent(TComponent* component);
  // Sets the root, then writes the signature and the component.
  void WriteRootComponent(TComponent* root);

 private:
  void writeBytes(const void* data, int64_t count) { getStream().WriteBuffer(data, count); }
  void writeLittleEndian(uint64_t value, int byteCount);
  void writeShortString(std::string_view text);
  void writeLength(uint64_t length);
};

}  // namespace zorva
