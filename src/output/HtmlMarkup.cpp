/*
 * Builds the strings that the HTML export's tags are put together from. HtmlFontAttributes takes
 * its colour from HtmlColorText and its size from HtmlFontSizeText, so the three share one
 * notation; AppendHtmlEscaped handles running text and keeps no state between calls.
 */
#include "output/HtmlMarkup.h"

#include <string>

#include "platform/graphics/Colors.h"

namespace zorva {

namespace {

UnicodeString decimal(int64_t n) { return fromUtf8(std::to_string(n)); }

void appendHex2(UnicodeString& out, uint8_t value) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  out += kDigits[value >> 4];
  out += kDigits[value & 0xF];
}

}  // namespace

UnicodeString HtmlColorText(TColor color) {
  if (isNoColor(color)) return {};
  const TColor rgb = ColorToRGB(color);
  UnicodeString text = u"#";
  appendHex2(text, GetRValue(rgb));
  appendHex2(text, GetGValue(rgb));
  appendHex2(text, GetBValue(rgb));
  return text;
}

UnicodeString HtmlFontSizeText(int32_t size) {
  if (size >= 1) return u"font-size: " + decimal(size) + u"pt";
  // The size is widened before the sign change, so even the lowest int32_t can be negated; -12
  // gives "font-size: 12px".
  return u"font-size: " + decimal(-int64_t{size}) + u"px";
}

UnicodeString HtmlFontAttributes(const TFont& font) {
  UnicodeString f = u"<FONT ";
  if (!font.getName().empty()) f += u" FACE=\"" + font.getName() + u"\"";
  if (!isNoColor(font.getColor())) {
    UnicodeString style = u"color: " + HtmlColorText(font.getColor());
    if (font.getSize() != 0) style += u"; " + HtmlFontSizeText(font.getSize());
    f += u" STYLE=\"" + style + u"\"";
  }
  return f + u">";
}

void AppendHtmlEscaped(UnicodeString& out, UnicodeView text) {
  size_t from = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const char16_t* entity = c == u'&' ? u"&amp;" : c == u'<' ? u"&lt;" : c == u'>' ? u"&gt;" : c == u'"' ? u"&quot;" : nullptr;
    if (entity == nullptr) continue;
    // Flushes the plain stretch before the entity in one append: for "a<b", "a" goes out here,
    // then "&lt;", and "b" after the loop.
    out.append(text.substr(from, i - from));
    out += entity;
    from = i + 1;
  }
  out.append(text.substr(from));
}

}  // namespace zorva
