/*
 * Writes a component tree to a stream in one forward pass. WriteRootComponent puts out the
 * signature and WriteComponent then recurses through the children; on the way each component's
 * DefineProperties is handed this writer, whose Define methods write a name followed by a value.
 * Lengths precede their data and are not patched later, so they must be known first. An exception
 * midway does not take back what was already written.
 */
#include "platform/core/Writer.h"

#include <bit>
#include <limits>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Exceptions.h"

namespace zorva {

namespace {
// A valid pair is stepped over as a whole, so a low surrogate met at the top of the loop has no
// partner.
bool hasUnpairedSurrogate(UnicodeView text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (isLowSurrogate(c)) return true;
    if (isHighSurrogate(c)) {
      if (i + 1 == text.size() || !isLowSurrogate(text[i + 1])) return true;
      ++i;
    }
  }
  return false;
}

// Keeps csWriting on a component while it is written, exceptions included.
class WritingScope {
 public:
  explicit WritingScope(TComponentState& state) : state_(state) { state_.include(TComponentStateE::csWriting); }
  ~WritingScope() { state_.exclude(TComponentStateE::csWriting); }
  WritingScope(const WritingScope&) = delete;
  WritingScope& operator=(const WritingScope&) = delete;

 private:
  // Refers to the component's own state, so the component must outlive the scope.
  TComponentState& state_;
};
}  // namespace

void TWriter::DefineProperty(std::string_view name, TReaderProc, TWriterProc writeData, bool hasData) {
  if (!hasData || !writeData) return;
  WritePropName(name);
  writeData(*this);
}

void TWriter::DefineBinaryProperty(std::string_view name, TStreamProc, TStreamProc writeData, bool hasData) {
  if (!hasData || !writeData) return;
  // Collected in memory first because the length goes before the data. As writeData runs before
  // the name is written, an exception from it leaves no half-written property.
  TMemoryStream data;
  writeData(data);
  WritePropName(name);
  WriteValue(TValueType::vaBinary);
  writeLength(static_cast<uint64_t>(data.getSize()));
  writeBytes(data.Memory(), data.getSize());
}

void TWriter::writeLittleEndian(uint64_t value, int byteCount) {
  // byteCount must not exceed 8. Shifting makes the result independent of the machine's byte
  // order: 0x1234 in two bytes is 34 12.
  uint8_t bytes[8];
  for (int i = 0; i < byteCount; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
  writeBytes(bytes, byteCount);
}

void TWriter::writeLength(uint64_t length) {
  if (length > std::numeric_limits<uint32_t>::max()) throw EWriteError(msg::WriteError);
  writeLittleEndian(length, 4);
}

void TWriter::writeShortString(std::string_view text) {
  if (text.size() > 255) throw EWriteError("Name too long for a component stream: " + std::string(text));
  writeLittleEndian(text.size(), 1);
  writeBytes(text.data(), static_cast<int64_t>(text.size()));
}

void TWriter::WriteValue(TValueType value) { writeLittleEndian(static_cast<uint8_t>(value), 1); }

void TWriter::WriteInteger(int64_t value) {
  // The argument only supplies the type to test against; its value is not used.
  const auto fits = [value](auto sample) {
    using T = decltype(sample);
    return value >= std::numeric_limits<T>::min() && value <= std::numeric_limits<T>::max();
  };
  // Narrow forms keep the low bytes of the two's complement value, so -2 is written as FE. 200
  // exceeds the int8_t maximum of 127 and goes as vaInt16, C8 00.
  const auto bits = static_cast<uint64_t>(value);
  if (fits(int8_t{})) {
    WriteValue(TValueType::vaInt8);
    writeLittleEndian(bits, 1);
  } else if (fits(int16_t{})) {
    WriteValue(TValueType::vaInt16);
    writeLittleEndian(bits, 2);
  } else if (fits(int32_t{})) {
    WriteValue(TValueType::vaInt32);
    writeLittleEndian(bits, 4);
  } else {
    WriteValue(TValueType::vaInt64);
    writeLittleEndian(bits, 8);
  }
}

void TWriter::WriteBoolean(bool value) { WriteValue(value ? TValueType::vaTrue : TValueType::vaFalse); }

void TWriter::WriteString(UnicodeView value) {
  if (!hasUnpairedSurrogate(value)) {
    const std::string utf8 = toUtf8(value);
    // Compares byte counts, and a tie goes to vaWString. "abc" takes 3 bytes against 6 and goes as
    // UTF-8; a lone euro sign takes 3 against 2 and does not; empty text, 0 against 0, goes as
    // vaWString.
    if (utf8.size() < value.size() * 2) {
      WriteValue(TValueType::vaUTF8String);
      writeLength(utf8.size());
      writeBytes(utf8.data(), static_cast<int64_t>(utf8.size()));
      return;
    }
  }
  WriteValue(TValueType::vaWString);
  writeLength(value.size());
  for (char16_t unit : value) writeLittleEndian(unit, 2);
}

void TWriter::WriteIdent(std::string_view ident) {
  if (SameIdent(ident, "False")) {
    WriteValue(TValueType::vaFalse);
  } else if (SameIdent(ident, "True")) {
    WriteValue(TValueType::vaTrue);
  } else if (SameIdent(ident, "nil")) {
    WriteValue(TValueType::vaNil);
  } else {
    WriteValue(TValueType::vaIdent);
    writeShortString(ident);
  }
}

void TWriter::WriteSet(const std::vector<std::string_view>& members) {
  WriteValue(TValueType::vaSet);
  for (std::string_view member : members) {
    // An empty name marks the end of the set, so an empty member would end it early.
    if (member.empty()) throw EWriteError(msg::InvalidPropertyValue);
    writeShortString(member);
  }
  // A single zero byte that closes the list; an empty set is just the tag and this byte.
  writeShortString({});
}

void TWriter::WriteDouble(double value) {
  WriteValue(TValueType::vaDouble);
  // Carries the exact bits over to an integer, so the value gets the same little-endian order as
  // the others.
  writeLittleEndian(std::bit_cast<uint64_t>(value), 8);
}

void TWriter::WriteSignature() { writeBytes(kFilerSignature, sizeof kFilerSignature); }

// The limit of 255 bytes applies to the qualified name, not to name alone.
void TWriter::WritePropName(std::string_view name) { writeShortString(qualifiedName(name)); }

void TWriter::WriteComponent(TComponent* component) {
  // Lasts until the function returns, so a parent still has csWriting while its children are
  // written.
  WritingScope writing(component->state_);
  writeShortString(component->ClassName());
  // The length limit counts UTF-8 bytes here, not characters.
  writeShortString(toUtf8(component->getName()));
  component->DefineProperties(*this);
  // Both end marks are written even when their lists are empty, since they alone separate
  // properties from children and this component from the next.
  WriteListEnd();
  component->GetChildren([this](TComponent* child) { WriteComponent(child); });
  WriteListEnd();
}

void TWriter::WriteRootComponent(TComponent* root) {
  setRoot(root);
  WriteSignature();
  WriteComponent(root);
}

}  // namespace zorva
