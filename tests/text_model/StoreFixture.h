// Helpers for tests of the paragraph store.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Stream.h"
#include "text_model/ParAccessors.h"
#include "text_model/ParagraphsList.h"
#include "text_model/StoreIntegrity.h"

namespace zorva::test {

// The size comes from the string, so embedded NULs reach the stream. Writing leaves the position
// at the end, and without the rewind a load would start there and find nothing.
inline TMemoryStream bytesStream(const std::string& bytes) {
  TMemoryStream s;
  s.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  s.setPosition(0);
  return s;
}

// Two bytes go in per code unit, in the byte order of the host.
inline TMemoryStream utf16Stream(UnicodeView text) {
  TMemoryStream s;
  s.WriteBuffer(text.data(), static_cast<int64_t>(text.size() * 2));
  s.setPosition(0);
  return s;
}

inline std::string streamBytes(TMemoryStream& s) {
  return std::string(reinterpret_cast<const char*>(s.Memory()), static_cast<size_t>(s.getSize()));
}

// The length comes from the record, not from a terminator, so a NUL inside a paragraph survives. A
// null ParText must go with length 0, because the empty literal has no characters to copy.
inline UnicodeString parText(const TParagraphsList& list, int32_t i) {
  const ParInfo* p = list.getParPointers(i);
  return UnicodeString(p->ParText != nullptr ? p->ParText : u"", static_cast<size_t>(GetParLength(p)));
}

inline std::vector<UnicodeString> parTexts(const TParagraphsList& list) {
  std::vector<UnicodeString> texts;
  for (int32_t i = 0; i < list.getCount(); ++i) texts.push_back(parText(list, i));
  return texts;
}

// The streamed message is evaluated only when the check fails, which is exactly when violation has
// a value to dereference.
inline void expectValid(const TParagraphsList& list) {
  const auto violation = FindStoreViolation(list);
  EXPECT_FALSE(violation.has_value()) << "invariant " << violation->Code << " at paragraph " << violation->Paragraph;
  EXPECT_GE(list.getCount(), 1);
}

// Loads 8-bit text (ascii true) or UTF-16 text into a fresh store.
struct LoadResult {
  // Still 99 after a load means the loader found no break and left the caller's variable alone.
  TzmsLineBreak lineBreak = static_cast<TzmsLineBreak>(99);
};

inline LoadResult loadBytes(TParagraphsList& list, const std::string& bytes, char16_t nullReplacement = 0,
                            bool trim = false) {
  LoadResult r;
  auto s = bytesStream(bytes);
  list.LoadFromStream(s, true, nullReplacement, trim, r.lineBreak);
  return r;
}

inline LoadResult loadUtf16(TParagraphsList& list, UnicodeView text, bool trim = false) {
  LoadResult r;
  auto s = utf16Stream(text);
  list.LoadFromStream(s, false, 0, trim, r.lineBreak);
  return r;
}

}  // namespace zorva::test
