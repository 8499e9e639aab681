// TFiler: what readers and writers of component streams share, and the value tags of the
// stream's binary form.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Set.h"
#include "platform/core/Stream.h"

namespace zorva {

class TComponent;
class TReader;
class TWriter;

// Each value in a component stream starts with one of these tags (one byte).
enum class TValueType : uint8_t {
  vaNull = 0,
  vaList = 1,
  vaInt8 = 2,
  vaInt16 = 3,
  vaInt32 = 4,
  vaExtended = 5,
  vaString = 6,
  vaIdent = 7,
  vaFalse = 8,
  vaTrue = 9,
  vaBinary = 10,
  vaSet = 11,
  vaLString = 12,
  vaNil = 13,
  vaCollection = 14,
  vaSingle = 15,
  vaCurrency = 16,
  vaDate = 17,
  vaWString = 18,
  vaInt64 = 19,
  vaUTF8String = 20,
  vaDouble = 21,
};
inline constexpr uint8_t kLastValueType = static_cast<uint8_t>(TValueType::vaDouble);

namespace msg {
inline constexpr const char* InvalidPropertyValue = "Invalid property value";
}  // namespace msg

// The four bytes a root component's stream begins with.
inline constexpr char kFilerSignature[4] = {'T', 'P', 'F', '0'};

using TReaderProc = std::function<void(TReader& reader)>;
using TWriterProc = std::function<void(TWriter& writer)>;
using TStreamProc = std::function<void(TStream& stream)>;

// Components list their streamed properties in DefineProperties(TFiler&): a reader runs the
// read procedure of the property it has just met, a writer writes every property with data.
class TFiler : public TObject {
 public:
  explicit TFiler(TStream& stream) : stream_(stream) {}
  const char* ClassName() const override { return "TFiler"; }

  TStream& getStream() { return stream_; }
  TComponent* getRoot() const { return root_; }
  void setRoot(TComponent* root) { root_ = root; }

  // hasData: whether a writer stores the property (usually: its value differs from the default).
  virtual void DefineProperty(std::string_view name, TReaderProc readData, TWriterProc writeData,
                              bool hasData) = 0;
  // The value is a block of bytes; the procedures see it as a stream of its own.
  virtual void DefineBinaryProperty(std::string_view name, TStreamProc readData, TStreamProc writeData,
                                    bool hasData) = 0;
  // The properties of value, stored as "name.Property". Nothing when value is null.
  void DefinePersistent(std::string_view name, TPersistent* value);

  // ---- one-line definitions of ordinary properties; hasData is value != defaultValue
  void DefineIntegerProperty(std::string_view name, std::function<int64_t()> get,
                             std::function<void(int64_t)> set, int64_t defaultValue);
  void DefineBooleanProperty(std::string_view name, std::function<bool()> get, std::function<void(bool)> set,
                             bool defaultValue);
  void DefineStringProperty(std::string_view name, std::function<UnicodeString()> get,
                            std::function<void(const UnicodeString&)> set, const UnicodeString& defaultValue);
  // Stored as the identifier idents[value]; idents must outlive the filer (a static table).
  template <typename E>
  void DefineEnumProperty(std::string_view name, std::span<const char* const> idents,
                          std::type_identity_t<std::function<E()>> get,
                          std::type_identity_t<std::function<void(E)>> set, E defaultValue) {
    defineIdentProperty(
        name, idents, [get] { return static_cast<int>(get()); }, [set](int v) { set(static_cast<E>(v)); },
        static_cast<int>(defaultValue));
  }
  // Stored as the identifiers of its members; idents[i] names member i (at most 64).
  template <typename E, typename Bits>
  void DefineSetProperty(std::string_view name, std::span<const char* const> idents,
                         std::type_identity_t<std::function<TSet<E, Bits>()>> get,
                         std::type_identity_t<std::function<void(TSet<E, Bits>)>> set,
                         TSet<E, Bits> defaultValue) {
    defineSetBitsProperty(
        name, idents, [get] { return static_cast<uint64_t>(get().bits()); },
        [set](uint64_t bits) { set(TSet<E, Bits>::fromBits(static_cast<Bits>(bits))); }, defaultValue.bits());
  }

 protected:
  // The name as stored: prefixed with the names of the persistents being defined.
  std::string qualifiedName(std::string_view name) const;

 private:
  void defineIdentProperty(std::string_view name, std::span<const char* const> idents, std::function<int()> get,
                           std::function<void(int)> set, int defaultValue);
  void defineSetBitsProperty(std::string_view name, std::span<const char* const> idents,
                             std::function<uint64_t()> get, std::function<void(uint64_t)> set,
                             uint64_t defaultValue);

  TStream& stream_;
  TComponent* root_ = nullptr;
  std::string propertyPath_;
};

}  // namespace zorva
