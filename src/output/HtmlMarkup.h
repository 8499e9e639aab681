// Pieces of the HTML exporter's markup: colours, font sizes, font attributes, escaping.
#pragma once

#include <cstdint>

#include "platform/core/Types.h"
#include "platform/graphics/Font.h"

namespace zorva {

// "#RRGGBB" (system colours resolved); empty for no colour (-1 or clNone).
UnicodeString HtmlColorText(TColor color);
// "font-size: Npt" for a size in points, "font-size: Npx" (of -size) for one of 0 or less.
UnicodeString HtmlFontSizeText(int32_t size);
// "<FONT " then FACE with the font's name and STYLE with its colour and size (the size only
// with a colour), then ">".
UnicodeString HtmlFontAttributes(const TFont& font);
// Appends text with "&", "<", ">" and '"' written as entities.
void AppendHtmlEscaped(UnicodeString& out, UnicodeView text);

}  // namespace zorva
