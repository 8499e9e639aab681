// A control on the headless backend with C-like keywords and sections, unwrapped, at 900 by
// 600 pixels, and sources to load into it.
#pragma once

#include <iterator>

#include "CodeHighlighting.h"
#include "HeadlessMemo.h"
#include "platform/headless/RecordingCanvas.h"

namespace zorva::bench {

inline const char* const kWords[] = {"int", "char", "for", "while", "if", "else", "return", "struct", "static", "const",
                              "void", "switch", "case", "break", "continue", "do", "long", "short", "unsigned",
                              "signed", "float", "double", "sizeof", "typedef", "enum", "union", "goto", "extern",
                              "register", "volatile", "auto", "default", "inline", "restrict", "bool", "true",
                              "false", "nullptr", "class", "public", "private", "protected", "virtual", "template",
                              "typename", "namespace", "using", "new", "delete", "this", "operator", "friend",
                              "explicit", "mutable", "throw", "try", "catch", "noexcept", "override", "final",
                              "constexpr", "consteval", "concept", "requires", "co_await", "co_yield", "co_return",
                              "static_assert", "thread_local", "alignas", "alignof", "decltype", "export", "import",
                              "module", "asm", "wchar_t", "char8_t", "char16_t", "char32_t", "int8_t", "int16_t",
                              "int32_t", "int64_t", "uint8_t", "uint16_t", "uint32_t", "uint64_t", "size_t",
                              "ptrdiff_t", "nullptr_t", "max_align_t", "std", "vector", "string", "map", "set",
                              "array", "tuple", "pair"};

// Unwrapped, formatted when needed, with the keywords and sections of a C-like language.
inline void AddCLikeHighlighting(TZorvaMemo& memo) {
  memo.setUpdateMode(umOnNeed);
  memo.setWordWrap(false);
  SetCodeHighlighting(memo, kWords);
}

// Loads UTF-16 text through the control's stream loading.
inline void LoadText(TZorvaMemo& memo, const UnicodeString& text) {
  TMemoryStream s;
  s.WriteBuffer(text.data(), static_cast<int64_t>(text.size() * 2));
  s.setPosition(0);
  memo.LoadFromStream(s, false);
}

// One line of keywords and blanks, units code units long at least.
inline UnicodeString keywordDenseLine(size_t units) {
  UnicodeString line;
  for (size_t i = 0; line.size() < units; ++i) {
    line += fromAscii(kWords[i % std::size(kWords)]);
    line += u' ';
  }
  return line;
}

// The recording canvas measures as the measuring canvas does, and can be painted on.
struct THighlightedMemo : THeadlessMemo<TRecordingCanvas> {
  THighlightedMemo() {
    AddCLikeHighlighting(memo);
    memo.HandleNeeded();
  }
  void load(const UnicodeString& text) { LoadText(memo, text); }
};

inline UnicodeString cLikeSource(size_t units) {
  static const char16_t* lines[] = {
      u"static int count_items(const struct list *items, size_t n) {",
      u"  /* walk the list once and count what is valid */",
      u"  for (size_t i = 0; i < n; ++i) if (items[i].valid) ++total; // the usual loop",
      u"  const char *name = \"a string with a \\\" quote\"; char c = 'x';",
      u"  return total + sizeof(struct list) * unsigned_value;",
      u"}",
  };
  UnicodeString text;
  text.reserve(units + 128);
  for (size_t i = 0; text.size() < units; ++i) {
    text += lines[i % 6];
    text += u"\r\n";
  }
  return text;
}

}  // namespace zorva::bench
