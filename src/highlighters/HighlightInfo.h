// THighlightInfo: the attributes of one category of text in the language highlighters.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/Object.h"
#include "platform/core/Types.h"
#include "platform/graphics/Font.h"

namespace zorva {

// The style bit of runs drawn in the control's alternate font.
inline constexpr uint8_t kAltFontStyleBit = 0x20;

class THighlightInfo : public TPersistent {
 public:
  const char* ClassName() const override { return "THighlightInfo"; }

  bool getAltFont() const { return fAltFont; }
  TFontStyles getStyle() const { return fStyle; }
  TColor getBackground() const { return fBackground; }
  TColor getForeground() const { return fForeground; }
  int16_t getCursor() const { return fCursor; }
  // A changed value fires OnChange; the cursor is stored without notice.
  void setAltFont(bool value);
  void setStyle(TFontStyles value);
  void setBackground(TColor value);
  void setForeground(TColor value);
  void setCursor(int16_t value) { fCursor = value; }
  // From another THighlightInfo: AltFont, Style and both colours (not Cursor), then OnChange
  // once. Other sources are the base's.
  void Assign(TPersistent* source) override;
  // AltFont, Style, Background, Foreground and Cursor, always stored: a category's defaults
  // are its owner's.
  void DefineProperties(TFiler& filer) override;
  // Style with the alternate-font bit when AltFont: the style byte the category's runs get.
  TFontStyles RunStyle() const;

  std::function<void(TObject* sender)> OnChange;

 private:
  void changed();
  // Stores a changed value and fires OnChange.
  template <typename Value>
  void store(Value& field, Value value) {
    if (field == value) return;
    field = value;
    changed();
  }

  bool fAltFont = false;
  TFontStyles fStyle;
  TColor fBackground = clNone;
  TColor fForeground = clNone;
  int16_t fCursor = 0;
};

}  // namespace zorva
