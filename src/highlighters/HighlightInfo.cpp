#include "highlighters/HighlightInfo.h"

namespace zorva {

void THighlightInfo::changed() {
  if (OnChange) OnChange(this);
}

void THighlightInfo::setAltFont(bool value) { store(fAltFont, value); }
void THighlightInfo::setStyle(TFontStyles value) { store(fStyle, value); }
void THighlightInfo::setBackground(TColor value) { store(fBackground, value); }
void THighlightInfo::setForeground(TColor value) { store(fForeground, value); }

void THighlightInfo::Assign(TPersistent* source) {
  auto* info = dynamic_cast<THighlightInfo*>(source);
  if (info == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  fAltFont = info->fAltFont;
  fStyle = info->fStyle;
  fBackground = info->fBackground;
  fForeground = info->fForeground;
  changed();
}

TFontStyles THighlightInfo::RunStyle() const {
  return TFontStyles::fromBits(static_cast<uint8_t>(fStyle.bits() | (fAltFont ? kAltFontStyleBit : 0)));
}

}  // namespace zorva
