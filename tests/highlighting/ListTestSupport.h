// Helpers the list tests share: stream forms written and read back, and a component that
// stores both lists in a form stream.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "highlighting/KeywordList.h"
#include "highlighting/StartStopKeyList.h"
#include "platform/core/Component.h"
#include "platform/core/Reader.h"
#include "platform/core/StringList.h"
#include "platform/core/Writer.h"

namespace zorva::listtest {

using Bytes = std::vector<uint8_t>;

inline Bytes bytesOf(TMemoryStream& stream) {
  return Bytes(stream.Memory(), stream.Memory() + stream.getSize());
}

// The values write puts into a stream, read back by read.
inline void roundTrip(const std::function<void(TWriter&)>& write, const std::function<void(TReader&)>& read) {
  TMemoryStream stream;
  {
    TWriter writer(stream);
    write(writer);
  }
  stream.setPosition(0);
  TReader reader(stream);
  read(reader);
}

inline void setLines(TStrings& strings, std::initializer_list<UnicodeString> lines) {
  strings.Clear();
  for (const UnicodeString& line : lines) strings.Add(line);
}

class TListsOwner : public TComponent {
 public:
  explicit TListsOwner(TComponent* owner) : TComponent(owner) {}
  const char* ClassName() const override { return "TListsOwner"; }
  void DefineProperties(TFiler& filer) override {
    TComponent::DefineProperties(filer);
    filer.DefinePersistent("Keywords", &keywords);
    filer.DefinePersistent("StartStopKeys", &sections);
  }
  TKeywordList keywords;
  TStartStopKeyList sections;
};

// Installs a user upper-casing procedure for the scope of a test.
struct UserProcScope {
  explicit UserProcScope(TzmUpperCaseProc proc) { UserUpperCaseProc = std::move(proc); }
  ~UserProcScope() { UserUpperCaseProc = nullptr; }
};

}  // namespace zorva::listtest
