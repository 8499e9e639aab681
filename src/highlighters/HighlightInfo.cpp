#include "highlighters/HighlightInfo.h"

namespace zorva {

void THighlightInfo::changed() {
  if (OnChange) OnChange(this);
}

void THighlightInfo::setAltFont(bool value) {
  if (value == fAltFont) return;
  fAltFont = value;
  changed();
}

void THighlightInfo::setStyle(TFontStyles value) {
  if (value == fStyle) return;
  fStyle = value;
  changed();
}

void THighlightInfo::setBackground(TColor value) {
  if (value == fBackground) return;
  fBackground = value;
  changed();
}

void THighlightInfo::setForeground(TColor value) {
  if (value == fForeground) return;
  fForeground = value;
  changed();
}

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
