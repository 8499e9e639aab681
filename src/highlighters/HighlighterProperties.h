// The stream properties the highlighters share: font styles by their identifiers.
#pragma once

#include <functional>
#include <string_view>

#include "platform/core/Filer.h"
#include "platform/graphics/Font.h"

namespace zorva {

// A font-style set stored by its members' identifiers (fsBold ...).
void DefineFontStyleProperty(TFiler& filer, std::string_view name, std::function<TFontStyles()> get,
                             std::function<void(TFontStyles)> set, TFontStyles defaultValue);

}  // namespace zorva
