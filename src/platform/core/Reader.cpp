/*
 * Rebuilds a component tree from its tagged binary form. ReadRootComponent checks the signature;
 * each record then holds a class name, an instance name, properties up to a zero byte and child
 * records up to another. For a property, the reader stores its name and calls the component's
 * DefineProperties, which calls back into DefineProperty, where the matching name's procedure
 * takes the value. Typed reads peek at the tag before consuming it, so the stream must be able to
 * seek back. The final Loaded calls wait until the outermost record is complete.
 */
#include "platform/core/Reader.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/Component.h"
#include "platform/core/Exceptions.h"

namespace zorva {

namespace {
double extendedToDouble(uint64_t mantissa, uint16_t signAndExponent) {
  const int exponent = signAndExponent & 0x7FFF;
  double value;
  if (exponent == 0x7FFF) {
    // The top mantissa bit is the explicit integer bit, so the shift drops it and tests only the
    // fraction: zero means infinity, anything else NaN.
    value = (mantissa << 1) == 0 ? std::numeric_limits<double>::infinity() : std::numeric_limits<double>::quiet_NaN();
  } else {
    // 16383 is the exponent bias, and 63 more is taken off because the mantissa is used as a whole
    // number. For 1.0 the mantissa is 2^63 and the exponent 16383, giving 2^63 * 2^-63 = 1.
    value = std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
  }
  return (signAndExponent & 0x8000) != 0 ? -value : value;
}

constexpr TComponentState kReadingStates{TComponentStateE::csLoading, TComponentStateE::csReading};
}  // namespace

// Counts how deep lists, collections and components nest, so that a hostile stream cannot
// exhaust the call stack.
class TReader::NestingScope {
 public:
  explicit NestingScope(TReader& reader) : reader_(reader) {
    // Raises before the increment: a constructor that throws gets no destructor call, so the count
    // stays balanced.
    if (reader_.nesting_ >= kMaxNesting) throw EReadError(msg::InvalidStreamFormat);
    ++reader_.nesting_;
  }
  ~NestingScope() { --reader_.nesting_; }
  NestingScope(const NestingScope&) = delete;
  NestingScope& operator=(const NestingScope&) = delete;

 private:
  TReader& reader_;
};

// ---- defined properties

void TReader::DefineProperty(std::string_view name, TReaderProc readData, TWriterProc, bool) {
  // Once a definition has taken the value, later ones must not run, as they would consume bytes of
  // the next property.
  if (propertyHandled_ || !readData || !SameIdent(qualifiedName(name), pendingProperty_)) return;
  propertyHandled_ = true;
  readData(*this);
}

void TReader::DefineBinaryProperty(std::string_view name, TStreamProc readData, TStreamProc, bool) {
  if (propertyHandled_ || !readData || !SameIdent(qualifiedName(name), pendingProperty_)) return;
  propertyHandled_ = true;
  expectValue({TValueType::vaBinary});
  const uint64_t size = readLength();
  // Checked before the buffer is sized, so a false length in the stream raises instead of causing
  // a huge allocation.
  requireBytes(size);
  TMemoryStream data;
  data.setSize(static_cast<int64_t>(size));
  readBytes(data.Memory(), data.getSize());
  // The procedure gets a copy of the block, so bytes it leaves unread do not shift the reader's
  // own position.
  readData(data);
}

// ---- raw data

uint64_t TReader::readLittleEndian(int byteCount) {
  uint8_t bytes[8];
  readBytes(bytes, byteCount);
  uint64_t value = 0;
  // Starts at the last byte, the most significant one: bytes 34 12 give 0x12, then 0x1234.
  // byteCount may not exceed the 8 bytes of the buffer.
  for (int i = byteCount - 1; i >= 0; --i) value = (value << 8) | bytes[i];
  return value;
}

void TReader::requireBytes(uint64_t count) {
  TStream& stream = getStream();
  const int64_t left = stream.getSize() - stream.getPosition();
  // A position past the end makes left negative; without the first test the cast would turn it
  // into a huge allowance.
  if (left < 0 || count > static_cast<uint64_t>(left)) throw EReadError(msg::ReadError);
}

void TReader::skipBytes(uint64_t count) {
  requireBytes(count);
  getStream().Seek(static_cast<int64_t>(count), TSeekOrigin::soCurrent);
}

std::string TReader::readBytesAsString(uint64_t count) {
  requireBytes(count);
  std::string text(static_cast<size_t>(count), '\0');
  readBytes(text.data(), static_cast<int64_t>(count));
  return text;
}

std::string TReader::readShortString() { return readBytesAsString(readLittleEndian(1)); }

// ---- values

TValueType TReader::ReadValue() {
  const auto tag = static_cast<uint8_t>(readLittleEndian(1));
  if (tag > kLastValueType) throw EReadError(msg::InvalidStreamFormat);
  return static_cast<TValueType>(tag);
}

TValueType TReader::NextValue() {
  const int64_t position = getStream().getPosition();
  const auto tag = static_cast<uint8_t>(readLittleEndian(1));
  // The position is restored before the tag is judged, so even a bad tag is left unread.
  getStream().setPosition(position);
  if (tag > kLastValueType) throw EReadError(msg::InvalidStreamFormat);
  return static_cast<TValueType>(tag);
}

bool TReader::EndOfList() {
  const int64_t position = getStream().getPosition();
  // Reads the raw byte instead of calling NextValue because the next byte may be the length of a
  // property or class name, not a tag. A length of 30 would be refused there as an unknown tag;
  // here it just means the list goes on.
  const auto tag = static_cast<uint8_t>(readLittleEndian(1));
  getStream().setPosition(position);
  return tag == static_cast<uint8_t>(TValueType::vaNull);
}

TValueType TReader::expectValue(std::initializer_list<TValueType> types) {
  // Peeks first so that a value of the wrong type is still in the stream when the error is raised.
  const TValueType type = NextValue();
  if (std::find(types.begin(), types.end(), type) == types.end()) throw EReadError(msg::InvalidPropertyValue);
  return ReadValue();
}

int64_t TReader::readIntegerData(TValueType type) {
  switch (type) {
    // The signed casts extend the sign: the byte FF becomes -1, not 255. Callers must pass an
    // integer tag, since the default branch reads eight bytes for anything else.
    case TValueType::vaInt8: return static_cast<int8_t>(readLittleEndian(1));
    case TValueType::vaInt16: return static_cast<int16_t>(readLittleEndian(2));
    case TValueType::vaInt32: return static_cast<int32_t>(readLittleEndian(4));
    default: return static_cast<int64_t>(readLittleEndian(8));
  }
}

int32_t TReader::ReadInteger() {
  const TValueType type = expectValue({TValueType::vaInt8, TValueType::vaInt16, TValueType::vaInt32});
  return static_cast<int32_t>(readIntegerData(type));
}

int64_t TReader::ReadInt64() {
  return readIntegerData(
      expectValue({TValueType::vaInt8, TValueType::vaInt16, TValueType::vaInt32, TValueType::vaInt64}));
}

bool TReader::ReadBoolean() { return expectValue({TValueType::vaFalse, TValueType::vaTrue}) == TValueType::vaTrue; }

UnicodeString TReader::ReadString() {
  switch (expectValue({TValueType::vaString, TValueType::vaLString, TValueType::vaUTF8String, TValueType::vaWString})) {
    case TValueType::vaString: return fromUtf8(readShortString());
    case TValueType::vaWString: {
      const uint64_t length = readLength();
      // The length counts UTF-16 units, so three units need six bytes.
      requireBytes(length * 2);
      UnicodeString text(static_cast<size_t>(length), u'\0');
      for (char16_t& unit : text) unit = static_cast<char16_t>(readLittleEndian(2));
      return text;
    }
    default: return fromUtf8(readBytesAsString(readLength()));
  }
}

std::string TReader::ReadIdent() {
  switch (expectValue({TValueType::vaIdent, TValueType::vaFalse, TValueType::vaTrue, TValueType::vaNil,
                       TValueType::vaNull})) {
    case TValueType::vaFalse: return "False";
    case TValueType::vaTrue: return "True";
    case TValueType::vaNil: return "nil";
    case TValueType::vaNull: return "Null";
    default: return readShortString();
  }
}

std::vector<std::string> TReader::ReadSet() {
  expectValue({TValueType::vaSet});
  std::vector<std::string> members;
  // A set stores no member count; an empty name ends it.
  for (std::string member = readShortString(); !member.empty(); member = readShortString()) {
    members.push_back(std::move(member));
  }
  return members;
}

double TReader::ReadDouble() {
  switch (expectValue({TValueType::vaDouble, TValueType::vaSingle, TValueType::vaExtended})) {
    case TValueType::vaSingle: return std::bit_cast<float>(static_cast<uint32_t>(readLittleEndian(4)));
    case TValueType::vaExtended: {
      // Read in a statement of its own because the mantissa comes before the sign and exponent in
      // the stream.
      const uint64_t mantissa = readLittleEndian(8);
      return extendedToDouble(mantissa, static_cast<uint16_t>(readLittleEndian(2)));
    }
    default: return std::bit_cast<double>(readLittleEndian(8));
  }
}

void TReader::ReadListBegin() { expectValue({TValueType::vaList}); }

void TReader::ReadListEnd() { expectValue({TValueType::vaNull}); }

void TReader::SkipValue() {
  NestingScope nesting(*this);
  switch (ReadValue()) {
    case TValueType::vaNull:
    case TValueType::vaFalse:
    case TValueType::vaTrue:
    case TValueType::vaNil: return;
    case TValueType::vaList:
      while (!EndOfList()) SkipValue();
      // EndOfList only peeked at the terminator, so it still has to be consumed.
      ReadValue();
      return;
    case TValueType::vaInt8: return skipBytes(1);
    case TValueType::vaInt16: return skipBytes(2);
    case TValueType::vaInt32:
    case TValueType::vaSingle: return skipBytes(4);
    case TValueType::vaInt64:
    case TValueType::vaCurrency:
    case TValueType::vaDate:
    case TValueType::vaDouble: return skipBytes(8);
    case TValueType::vaExtended: return skipBytes(10);
    case TValueType::vaString:
    case TValueType::vaIdent: return skipBytes(readLittleEndian(1));
    case TValueType::vaLString:
    case TValueType::vaUTF8String:
    case TValueType::vaBinary: return skipBytes(readLength());
    case TValueType::vaWString: return skipBytes(readLength() * 2);
    case TValueType::vaSet:
      for (uint64_t length = readLittleEndian(1); length != 0; length = readLittleEndian(1)) skipBytes(length);
      return;
    case TValueType::vaCollection: return skipCollection();
  }
}

// Items up to vaNull, each an optional integer (its order) and a list of property records.
void TReader::skipCollection() {
  while (!EndOfList()) {
    const TValueType next = NextValue();
    // Called only to move past the optional order number; its value is dropped.
    if (next == TValueType::vaInt8 || next == TValueType::vaInt16 || next == TValueType::vaInt32) ReadInteger();
    ReadListBegin();
    while (!EndOfList()) {
      // Skips the property name, whose length byte has no tag in front; the value after it does
      // have one.
      skipBytes(readLittleEndian(1));
      SkipValue();
    }
    ReadListEnd();
  }
  ReadListEnd();
}

// ---- components

void TReader::ReadSignature() {
  char signature[sizeof kFilerSignature];
  readBytes(signature, sizeof signature);
  if (std::memcmp(signature, kFilerSignature, sizeof signature) != 0) throw EReadError(msg::InvalidStreamFormat);
}

TComponent* TReader::ReadRootComponent(TComponent* root) {
  setRoot(root);
  ReadSignature();
  TComponent* result = ReadComponent(root);
  // A root created by the read is known only now; until this line getRoot() returns null for it.
  setRoot(result);
  return result;
}

// The outermost call is the one that finds no component being read yet.
TComponent* TReader::ReadComponent(TComponent* instance) {
  const bool outermost = loaded_.empty();
  TComponent* result = readComponentRecord(getRoot(), instance);
  if (outermost) {
    std::vector<TComponent*> loaded;
    // Emptied before any Loaded call, so a read started from within Loaded counts as outermost and
    // finishes its own components.
    loaded.swap(loaded_);
    // A separate pass, so that no component of this read is still marked csReading when the first
    // Loaded runs.
    for (TComponent* component : loaded) component->excludeState({TComponentStateE::csReading});
    for (TComponent* component : loaded) component->Loaded();
  }
  return result;
}

// Components read after this one (loaded_ from mark on) are its descendants: deleting a
// created component deletes them too; otherwise they stay, without the reading states.
TComponent* TReader::readComponentRecord(TComponent* parent, TComponent* instance) {
  NestingScope nesting(*this);
  const std::string className = readShortString();
  const UnicodeString name = fromUtf8(readShortString());
  // A child of that name that the parent already owns is filled in rather than created a second
  // time; it then counts as not created and survives a failure.
  if (instance == nullptr && parent != nullptr) instance = parent->FindComponent(name);
  const bool created = instance == nullptr;
  if (created) {
    instance = FindClass(className)(parent);
    if (instance == nullptr) throw EClassNotFound("Class " + className + " not found");
  }
  const size_t mark = loaded_.size();
  // Added before its children are read, so Loaded later reaches a parent before its descendants.
  loaded_.push_back(instance);
  // Set before the name and properties are assigned, so that setters can tell streaming from
  // ordinary changes.
  instance->includeState(kReadingStates);
  try {
    instance->setName(name);
    readProperties(*instance);
    while (!EndOfList()) readComponentRecord(instance, nullptr);
    ReadListEnd();
  } catch (...) {
    if (!created) {
      for (size_t i = mark; i < loaded_.size(); ++i) loaded_[i]->excludeState(kReadingStates);
    }
    // Cut back before the delete, so loaded_ never holds pointers to the component or to
    // descendants that go with it.
    loaded_.resize(mark);
    if (created) delete instance;
    throw;
  }
  return instance;
}

void TReader::readProperties(TComponent& instance) {
  while (!EndOfList()) readProperty(instance);
  ReadListEnd();
}

void TReader::readProperty(TComponent& instance) {
  pendingProperty_ = readShortString();
  propertyHandled_ = false;
  // The whole set of definitions runs again for each stored property, so properties may arrive in
  // any order.
  instance.DefineProperties(*this);
  // An unknown name is an error, not something to pass over; the exception goes up through
  // readComponentRecord, which undoes the component.
  if (!propertyHandled_) {
    throw EReadError("Error reading " + toUtf8(instance.getName()) + "." + pendingProperty_ + ": Property " +
                     pendingProperty_ + " does not exist");
  }
}

}  // namespace zorva
