#include "qt/EditorHighlighting.h"

#include <QFileInfo>
#include <QStringList>

#include "highlighters/CPPHighlighter.h"

namespace zorva::qt {

namespace {

// Colours as 0x00BBGGRR.
constexpr TColor kNavy = 0x800000;
constexpr TColor kDarkRed = 0x1515A3;
constexpr TColor kGreen = 0x008000;
constexpr TColor kPurple = 0x800080;
constexpr TColor kBrown = 0x0058B0;

bool isCOrCpp(const std::string& fileName) {
  static const QStringList kSuffixes = {"c", "h", "cc", "cpp", "cxx", "c++", "hh", "hpp", "hxx", "h++", "ipp", "inl"};
  return kSuffixes.contains(QFileInfo(QString::fromStdString(fileName)).suffix().toLower());
}

void setCategory(THighlightInfo& category, TFontStyles style, TColor foreground) {
  category.setStyle(style);
  category.setBackground(clNone);
  category.setForeground(foreground);
}

}  // namespace

std::unique_ptr<TZorvaHighlighter> HighlighterFor(const std::string& fileName) {
  if (!isCOrCpp(fileName)) return nullptr;
  auto cpp = std::make_unique<TCPPHighlighter>(nullptr);
  setCategory(cpp->getCPPKeywords(), {fsBold}, kNavy);
  setCategory(cpp->getStrings(), {}, kDarkRed);
  setCategory(cpp->getCommentSingleLine(), {fsItalic}, kGreen);
  setCategory(cpp->getCommentMultiLine(), {fsItalic}, kGreen);
  setCategory(cpp->getDirectives(), {}, kPurple);
  setCategory(cpp->getNumbers(), {}, kBrown);
  return cpp;
}

}  // namespace zorva::qt
