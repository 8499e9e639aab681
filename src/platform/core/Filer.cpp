/*
 * Turns typed property definitions into the reader and writer callbacks of DefineProperty, so that
 * one DefineProperties method describes both loading and saving. Each helper compares the current
 * value with its default at once and passes the result on as hasData, while the write callback
 * calls the getter again. Enumerations travel as identifiers and sets as lists of identifiers. A
 * running path prefix qualifies the names of nested objects' properties.
 */
#include "platform/core/Filer.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Reader.h"
#include "platform/core/Writer.h"

namespace zorva {

namespace {
// The index of ident in idents; EReadError "Invalid property value" when it is not there.
int identIndex(std::span<const char* const> idents, std::string_view ident) {
  for (size_t i = 0; i < idents.size(); ++i) {
    if (SameIdent(idents[i], ident)) return static_cast<int>(i);
  }
  throw EReadError(msg::InvalidPropertyValue);
}

// Sets are carried in a uint64_t with one bit per member, so names past the 64th have no bit.
constexpr size_t kMaxSetMembers = 64;
}  // namespace

void TFiler::DefinePersistent(std::string_view name, TPersistent* value) {
  if (value == nullptr) return;
  const size_t outerLength = propertyPath_.size();
  // Nested calls extend the same prefix: "Color" defined inside "Font" is qualified as
  // "Font.Color".
  propertyPath_.append(name).append(".");
  try {
    value->DefineProperties(*this);
  } catch (...) {
    // Cut back on the failing path too, or names defined after a caught exception would still
    // carry this prefix.
    propertyPath_.resize(outerLength);
    throw;
  }
  propertyPath_.resize(outerLength);
}

std::string TFiler::qualifiedName(std::string_view name) const { return propertyPath_ + std::string(name); }

void TFiler::DefineIntegerProperty(std::string_view name, std::function<int64_t()> get,
                                   std::function<void(int64_t)> set, int64_t defaultValue) {
  const bool hasData = get() != defaultValue;
  DefineProperty(
      name, [set](TReader& reader) { set(reader.ReadInt64()); },
      [get](TWriter& writer) { writer.WriteInteger(get()); }, hasData);
}

void TFiler::DefineBooleanProperty(std::string_view name, std::function<bool()> get, std::function<void(bool)> set,
                                   bool defaultValue) {
  const bool hasData = get() != defaultValue;
  DefineProperty(
      name, [set](TReader& reader) { set(reader.ReadBoolean()); },
      [get](TWriter& writer) { writer.WriteBoolean(get()); }, hasData);
}

void TFiler::DefineStringProperty(std::string_view name, std::function<UnicodeString()> get,
                                  std::function<void(const UnicodeString&)> set,
                                  const UnicodeString& defaultValue) {
  const bool hasData = get() != defaultValue;
  DefineProperty(
      name, [set](TReader& reader) { set(reader.ReadString()); },
      [get](TWriter& writer) { writer.WriteString(get()); }, hasData);
}

void TFiler::defineIdentProperty(std::string_view name, std::span<const char* const> idents,
                                 std::function<int()> get, std::function<void(int)> set, int defaultValue) {
  const bool hasData = get() != defaultValue;
  // The callbacks copy the span but not the names behind it, so the array must outlive them.
  DefineProperty(
      name, [idents, set](TReader& reader) { set(identIndex(idents, reader.ReadIdent())); },
      [idents, get](TWriter& writer) {
        const int value = get();
        // With three names, -1 and 3 both raise EWriteError here, before the value is used as an
        // index.
        if (value < 0 || static_cast<size_t>(value) >= idents.size()) throw EWriteError(msg::InvalidPropertyValue);
        writer.WriteIdent(idents[static_cast<size_t>(value)]);
      },
      hasData);
}

void TFiler::defineSetBitsProperty(std::string_view name, std::span<const char* const> idents,
                                   std::function<uint64_t()> get, std::function<void(uint64_t)> set,
                                   uint64_t defaultValue) {
  const std::span<const char* const> members = idents.first(std::min(idents.size(), kMaxSetMembers));
  const bool hasData = get() != defaultValue;
  DefineProperty(
      name,
      [members, set](TReader& reader) {
        uint64_t bits = 0;
        // Indexes come from the shortened list, so they stay within 0..63 and the shift is
        // defined. For members a, b, c the names b and c give 2 | 4 = 6. An unknown name throws
        // before set is called, leaving the property unchanged.
        for (const std::string& member : reader.ReadSet()) bits |= uint64_t{1} << identIndex(members, member);
        set(bits);
      },
      [members, get](TWriter& writer) {
        const uint64_t bits = get();
        // The size test comes first because shifting a uint64_t by 64 is undefined. With three
        // members, 10 >> 3 is 1: a bit without a name raises an error instead of being dropped
        // silently.
        if (members.size() < kMaxSetMembers && (bits >> members.size()) != 0) {
          throw EWriteError(msg::InvalidPropertyValue);
        }
        std::vector<std::string_view> names;
        for (size_t i = 0; i < members.size(); ++i) {
          if ((bits >> i) & 1) names.emplace_back(members[i]);
        }
        writer.WriteSet(names);
      },
      hasData);
}

}  // namespace zorva
