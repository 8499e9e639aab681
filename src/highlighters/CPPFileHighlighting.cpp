/*
 * Recognises C and C++ files by the suffix after the last dot and builds a C++ highlighter with a
 * colour and style set for each category.
 */
#include "highlighters/CPPFileHighlighting.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

namespace zorva {

namespace {

// Colours as 0x00BBGGRR.
constexpr TColor kNavy = 0x800000;
// Red is the lowest byte: A3 red, 15 green, 15 blue.
constexpr TColor kDarkRed = 0x1515A3;
constexpr TColor kGreen = 0x008000;
constexpr TColor kPurple = 0x800080;
constexpr TColor kBrown = 0x0058B0;

void setCategory(THighlightInfo& category, TFontStyles style, TColor foreground) {
  category.setStyle(style);
  category.setBackground(clNone);
  category.setForeground(foreground);
}

}  // namespace

bool IsCOrCppFile(const std::string& fileName) {
  const size_t dot = fileName.find_last_of('.');
  // A slash after the last dot means the dot belongs to a directory, as in "src.c/readme", so the
  // name has no suffix.
  if (dot == std::string::npos || fileName.find('/', dot) != std::string::npos) return false;
  std::string suffix = fileName.substr(dot + 1);
  // Taking unsigned char keeps bytes above 127 from reaching tolower as negative values, which is
  // undefined.
  std::transform(suffix.begin(), suffix.end(), suffix.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* known : {"c", "h", "cc", "cpp", "cxx", "c++", "hh", "hpp", "hxx", "h++", "ipp", "inl"})
    if (suffix == known) return true;
  return false;
}

std::unique_ptr<TCPPHighlighter> ReadableCPPHighlighter() {
  auto cpp = std::make_unique<TCPPHighlighter>(nullptr);
  setCategory(cpp->getCPPKeywords(), {fsBold}, kNavy);
  setCategory(cpp->getStrings(), {}, kDarkRed);
  setCategory(cpp->getCommentSingleLine(), {fsItalic}, kGreen);
  setCategory(cpp->getCommentMultiLine(), {fsItalic}, kGreen);
  setCategory(cpp->getDirectives(), {}, kPurple);
  setCategory(cpp->getNumbers(), {}, kBrown);
  return cpp;
}

}  // namespace zorva
