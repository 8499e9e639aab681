// What the text model asks of the control that owns it. The editor control implements this;
// tests implement it with a small fake, so the model runs without a window.
#pragma once

#include <cstdint>

#include "platform/core/List.h"
#include "platform/core/Set.h"
#include "platform/core/Types.h"
#include "text_model/StyleCodes.h"

namespace zorva {

class TCanvas;
class TParagraphsList;

enum TAlignment : uint8_t { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

// The view display coordinates are measured in: its measuring canvas (null: no view), the
// width lines are laid out in, the scroll origins, the line grid, and what the painted text
// shows beyond the settings (space glyphs advance by the space width; keyword runs drawn in
// upper case are measured so).
struct TDisplayGeometry {
  TCanvas* Canvas = nullptr;
  int32_t Width = 0;
  int32_t LeftOrigin = 0;
  int32_t TopOrigin = 0;
  int32_t LineHeight = 1;
  int32_t LineBase = 0;
  bool ShowSpaces = false;
  bool KeywordsUpperCase = false;
};

// Figures line formatting maintains for its control.
struct TzmFormatState {
  int32_t RunningSpaceWidth = 1;  // width a space adds after another
  int32_t SpaceKern = 0;          // kerning of a space pair, subtracted once per word
  int32_t MaxLineWidth = 0;       // widest line formatted so far
  int32_t MaxLineNumber = 0;      // the StartLine of the paragraph that holds it
};

class IzmModelHost {
 public:
  virtual ~IzmModelHost() = default;

  // The document and the navigators registered with it (TZorvaNavigator* entries).
  virtual TParagraphsList& getStore() = 0;
  virtual TList& getNavigators() = 0;

  // Layout settings.
  virtual bool getWordWrap() const = 0;
  virtual TAlignment getAlignment() const = 0;
  virtual bool getJustified() const = 0;
  virtual int32_t getColumnWrap() const = 0;
  virtual int32_t getTabStops() const = 0;
  virtual int32_t getLeftMargin() const = 0;
  virtual int32_t getRightMargin() const = 0;
  virtual int32_t getMaxOneShotChars() const = 0;
  virtual int32_t getSpaceWidth() const = 0;
  virtual const UnicodeString& getWordWrapChars() const = 0;
  // Word delimiters for navigation and keyword matching.
  virtual const TSysCharSet& getDelimiters() const = 0;

  // Fonts: the style bits (0 to 3) of the control's Font, and selecting the font of an
  // extended style (AttrToExtFontStyles) into a measuring canvas.
  virtual TZorvaFontStyles getFontStyles() const = 0;
  virtual void SetupFont(TCanvas& canvas, int32_t extStyle) = 0;
  virtual TzmFormatState& getFormatState() = 0;

  // The view, for display coordinates.
  virtual TDisplayGeometry getDisplayGeometry() = 0;

  // Highlighting as formatting needs it: whether keywords or a highlighter are active, and
  // keyword matching over one whole paragraph.
  virtual bool getKeywordsActive() const = 0;
  virtual void ApplyKeywordsListP(int32_t par) = 0;
};

// Paragraphs break into several display lines: under word wrap, and for centred or
// right-aligned text, which wraps at the width also with word wrap off. Otherwise every
// paragraph is one line and line numbers are paragraph numbers.
inline bool WrappingActive(const IzmModelHost& host) {
  return host.getWordWrap() || host.getAlignment() != taLeftJustify;
}

}  // namespace zorva
