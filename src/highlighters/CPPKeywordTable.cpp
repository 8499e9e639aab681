// The fixed tables of the C++ highlighter.
#include "highlighters/CPPHighlighter.h"

namespace zorva {

namespace {

// The array is sized by kKeywordCount: a word too many does not compile, while a word too few
// leaves a null pointer at the end, which addKeywords would hand to fromAscii. The words enter the
// list in this order and "ModFormats" names a keyword by its index, so moving a word can put a
// stored format on another one.
const char* const kCPPKeywords[TCPPHighlighter::kKeywordCount] = {
    "__rrti", "__automated", "auto", "bool", "break", "case", "catch", "__cdecl", "_cdecl", "cdecl", "char", "class",
    "__classid", "__closure", "const", "const_cast", "continue", "__declspec", "default", "delete", "__dispid", "do",
    "double", "dynamic_cast", "else", "enum", "__except", "explicit", "__export", "_export", "export", "__int8",
    "__int16", "__int32", "__int64", "unsigned __int64", "extern", "false", "__fastcall", "_fastcall", "__finally",
    "float", "for", "friend", "goto", "if", "__import", "_import", "__inline", "inline", "int", "long",
    "__msfastcall", "__msreturn", "mutable", "namespace", "new", "operator", "__pascal", "_pascal", "private",
    "__property", "protected", "public", "__published", "register", "reinterpret_cast", "return", "short", "signed",
    "sizeof", "static_cast", "__stdcall", "_stdcall", "struct", "switch", "template", "this", "__trhead", "throw",
    "true", "__try", "try", "typedef", "typeid", "typename", "union", "unsigned", "using", "virtual", "void",
    "volatile", "wchar_t", "while", "asm", "_asm", "__asm"};

const TFontStyles kBold{fsBold};
const TFontStyles kItalic{fsItalic};

}  // namespace

TSysCharSet CPPDelimiters() {
  // The underscore is left out, so "const_cast" is one word and the "const" inside it is not a
  // word of its own.
  return TSysCharSet{9, ' ', '"', '\'', '(', ')', ',', '-', '.', '/', ':', ';', '<', '=', '>', '[', ']', '{', '}'};
}

void TCPPHighlighter::addKeywords() {
  TExtKeywordList& keywords = getKeywords();
  keywords.BeginUpdate();
  // Bold and the two closing -1 colours repeat what setUpCategories gives the keyword category;
  // keep both in step, or untouched keywords count as individually formatted.
  for (const char* word : kCPPKeywords)
    keywords.AddExtKeyWord(fromAscii(word), kKeywordOptions, kBold, 1, 0, 0, 0, -1, -1);
  keywords.EndUpdate();
}

void TCPPHighlighter::addSections() {
  TExtStartStopList& sections = getStartStopKeys();
  // The four entries follow the order of TSection, whose values pick the entry a category is
  // applied to. Inserting one in between would give later sections the wrong category.
  sections.AddExStartStopKey(u"\"", u"\"", {}, kItalic, 2, 0, 0, 0, 12632256, 0, {ssoParStop});
  sections.AddExStartStopKey(u"//", u"", {}, kItalic, 3, 0, 0, 0, -1, 16711680, {ssoParStop});
  sections.AddExStartStopKey(u"#", u"", {}, kItalic, 4, 0, 0, 0, 8421376, 16777215, {ssoParStop});
  // The only entry without ssoParStop, since a block comment may run on over several paragraphs.
  sections.AddExStartStopKey(u"/*", u"*/", {}, kItalic, 3, 0, 0, 0, -1, 32768, {});
}

void TCPPHighlighter::setUpCategories() {
  const auto category = [this](std::unique_ptr<THighlightInfo>& info, TFontStyles style, TColor background,
                               TColor foreground) {
    info = std::make_unique<THighlightInfo>();
    info->setStyle(style);
    info->setBackground(background);
    info->setForeground(foreground);
    // Attached after the setters, so the initial values cannot call HighlightChange while later
    // categories are still null.
    info->OnChange = [this](TObject* sender) { HighlightChange(sender); };
  };
  category(fCPPKeywords, kBold, -1, -1);
  category(fStringsHilit, kItalic, 12632256, 0);
  category(fCommentSingleLine, kItalic, -1, 16711680);
  category(fCommentMultiline, kItalic, -1, 8388608);
  category(fDirectives, kItalic, 8421376, 16777215);
  category(fNumbers, {}, -1, 255);
  // The baseline for applyKeywordCategory, which carries over only what differs from it; it starts
  // equal to the category, so nothing counts as changed yet.
  fPreviousCPPKeywords = std::make_unique<THighlightInfo>();
  fPreviousCPPKeywords->Assign(fCPPKeywords.get());
}

}  // namespace zorva
