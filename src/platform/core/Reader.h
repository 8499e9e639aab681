// TReader: reads values and components written by TWriter.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Filer.h"

namespace zorva {

// Failures are EReadError: "Invalid property value" when a value has another type than asked
// for (the value is then left unread), "Invalid stream format" for a bad signature, tag or
// nesting deeper than kMaxNesting, and the stream's "Stream read error" when data runs out.
// Every length is checked against the bytes the stream still holds before anything is
// allocated for it.
class TReader : public TFiler {
 public:
  // Lists, collections and components nested deeper than this are rejected.
  static constexpr int kMaxNesting = 256;

  explicit TReader(TStream& stream) : TFiler(stream) {}
  const char* ClassName() const override { return "TReader"; }

  // Runs readData when name is the property being read.
  void DefineProperty(std::string_view name, TReaderProc readData, TWriterProc writeData, bool hasData) override;
  void DefineBinaryProperty(std::string_view name, TStreamProc readData, TStreamProc writeData,
                            bool hasData) override;

  TValueType ReadValue();
  // The next value's tag; the position does not move.
  TValueType NextValue();
  // vaInt8, vaInt16 or vaInt32.
  int32_t ReadInteger();
  // The 32-bit forms or vaInt64.
  int64_t ReadInt64();
  bool ReadBoolean();
  // vaString and vaLString (8-bit text, taken as UTF-8), vaUTF8String, vaWString.
  UnicodeString ReadString();
  // vaIdent; vaFalse, vaTrue, vaNil and vaNull read as "False", "True", "nil" and "Null".
  std::string ReadIdent();
  // The member names of a vaSet value.
  std::vector<std::string> ReadSet();
  // vaDouble, vaSingle or vaExtended.
  double ReadDouble();
  void ReadListBegin();
  void ReadListEnd();
  // Whether the next value is the vaNull that ends a list.
  // Whether the next byte is the list end; it is not read. The byte may begin a property name
  // as well as a value, so other bytes are not checked here.
  bool EndOfList();
  // Moves past the next value, whatever its type.
  void SkipValue();

  // EReadError "Invalid stream format" unless the next four bytes are "TPF0".
  void ReadSignature();
  // Reads one component record into instance. A null instance is the root's child of the
  // stored name, created through the class registry (owned by the root) when there is none.
  // Children are found by name among the component's owned ones or created owned by it.
  // Each component has csLoading and csReading while it is read; when the outermost call
  // has read its whole tree, csReading is cleared and Loaded() runs on each, in reading
  // order. On failure components created here are deleted and the others lose both states.
  TComponent* ReadComponent(TComponent* instance);
  // The signature and the root's record; a null root is created from the stored class name
  // and belongs to the caller.
  TComponent* ReadRootComponent(TComponent* root);

 private:
  class NestingScope;

  void readBytes(void* buffer, int64_t count) { getStream().ReadBuffer(buffer, count); }
  uint64_t readLittleEndian(int byteCount);
  // EReadError "Stream read error" unless the stream still holds count bytes.
  void requireBytes(uint64_t count);
  void skipBytes(uint64_t count);
  std::string readShortString();
  std::string readBytesAsString(uint64_t count);
  uint64_t readLength() { return readLittleEndian(4); }
  // Raises "Invalid property value", leaving the value unread, unless it is one of types.
  TValueType expectValue(std::initializer_list<TValueType> types);
  int64_t readIntegerData(TValueType type);
  void skipCollection();

  TComponent* readComponentRecord(TComponent* parent, TComponent* instance);
  void readProperties(TComponent& instance);
  void readProperty(TComponent& instance);

  int nesting_ = 0;
  std::string pendingProperty_;
  bool propertyHandled_ = false;
  std::vector<TComponent*> loaded_;
};

}  // namespace zorva
