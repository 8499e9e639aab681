/*
 * Reports changes to one set of text attributes, copies the set and streams it. The setters go
 * through store, which drops an equal value before OnChange can fire, while Assign writes the
 * fields itself and ends with one notice. Values read from a stream come in through the setters
 * too.
 */
#include "highlighters/HighlightInfo.h"

#include <cstdint>

#include "highlighters/HighlighterProperties.h"
#include "platform/core/Filer.h"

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
  // Written past the setters, so a listener is not called with the set half copied; the notice
  // comes even if nothing differed.
  fAltFont = info->fAltFont;
  fStyle = info->fStyle;
  fBackground = info->fBackground;
  fForeground = info->fForeground;
  changed();
}

void THighlightInfo::DefineProperties(TFiler& filer) {
  // Defaults no value has: every property is stored.
  constexpr int64_t kAlways = INT64_MIN;
  filer.DefineBooleanProperty(
      "AltFont", [this] { return fAltFont; }, [this](bool v) { setAltFont(v); }, !fAltFont);
  // Flipping the bits gives a default that differs from the value in each of them: 0x03 is set
  // against 0xFC.
  DefineFontStyleProperty(
      filer, "Style", [this] { return fStyle; }, [this](TFontStyles v) { setStyle(v); },
      TFontStyles::fromBits(static_cast<uint8_t>(~fStyle.bits())));
  filer.DefineIntegerProperty(
      "Background", [this] { return fBackground; }, [this](int64_t v) { setBackground(static_cast<TColor>(v)); },
      kAlways);
  filer.DefineIntegerProperty(
      "Foreground", [this] { return fForeground; }, [this](int64_t v) { setForeground(static_cast<TColor>(v)); },
      kAlways);
  filer.DefineIntegerProperty(
      "Cursor", [this] { return fCursor; }, [this](int64_t v) { setCursor(static_cast<int16_t>(v)); }, kAlways);
}

TFontStyles THighlightInfo::RunStyle() const {
  // Bits 0x03 with fAltFont come out as 0x23.
  return TFontStyles::fromBits(static_cast<uint8_t>(fStyle.bits() | (fAltFont ? kAltFontStyleBit : 0)));
}

}  // namespace zorva
