/*
 * Streams a font-style set under the caller's property name and default, with one shared table of
 * member names.
 */
#include "highlighters/HighlighterProperties.h"

#include <span>

namespace zorva {

namespace {
// The names go by position, so their order has to follow the values of TFontStyle.
const char* const kFontStyleIdents[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
}  // namespace

void DefineFontStyleProperty(TFiler& filer, std::string_view name, std::function<TFontStyles()> get,
                             std::function<void(TFontStyles)> set, TFontStyles defaultValue) {
  filer.DefineSetProperty<TFontStyle, uint8_t>(name, std::span<const char* const>(kFontStyleIdents), std::move(get),
                                               std::move(set), defaultValue);
}

}  // namespace zorva
