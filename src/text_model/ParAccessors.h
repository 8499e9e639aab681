// Accessors of one paragraph record: they hide whether the paragraph is compact or extended.
#pragma once

#include <cstdint>

#include "text_model/ParRecords.h"

namespace zorva {

class TParagraphsList;

// Lengths below this fit the compact 16-bit field.
inline constexpr int32_t kCompactLengthLimit = 0xFFFF;

// The compact paragraph's first line as the extended form stores it.
inline LineInfo CompactFirstLine(int32_t length, int32_t width) {
  LineInfo line;
  line.Stop = length;
  line.LineWidth = line.TotalWidth = width;
  line.TotalColumns = length;
  line.JustifyStart = length;
  return line;
}

inline int32_t GetParLength(const ParInfo* par) {
  return par->extended() ? par->ParExtra->ParLength : par->Compact.ParLength;
}
void SetParLength(ParInfo* par, int32_t n);
// The paragraph's text.
inline UnicodeView ParView(const ParInfo* par) {
  return {par->ParText != nullptr ? par->ParText : u"", static_cast<size_t>(GetParLength(par))};
}
inline int32_t GetLineCount(const ParInfo* par) {
  return par->extended() ? static_cast<int32_t>(par->ParExtra->Lines.size()) + 1 : 1;
}
inline LineInfo GetFirstLine(const ParInfo* par) {
  if (par->extended()) return par->ParExtra->FirstLine;
  return CompactFirstLine(par->Compact.ParLength, par->Compact.LineWidth);
}
// Stores the first line in the extended form (made extended first when needed).
void SetExtendedFirstLine(ParInfo* par, const LineInfo& line);
inline void SetFirstLine(ParInfo* par, const LineInfo& line) {
  if (!par->extended()) {
    const int32_t length = par->Compact.ParLength;
    if (line.Stop == length && line.LineWidth >= 0 && line.LineWidth <= 0xFFFF && line.JustifyStart >= length &&
        line.StartAttrib.empty()) {
      par->Compact.LineWidth = static_cast<uint16_t>(line.LineWidth);
      return;
    }
  }
  SetExtendedFirstLine(par, line);
}
TZorvaFontStyles GetStartAttrib(const ParInfo* par);
void SetStartAttrib(ParInfo* par, TZorvaFontStyles styles);

TColor zmsGetParForegnd(const ParInfo* par);
TColor zmsGetParBackgnd(const ParInfo* par);
void zmsSetParForegnd(ParInfo* par, TColor c);
void zmsSetParBackgnd(ParInfo* par, TColor c);

TObject* GetParObject(const ParInfo* par);
void SetParObject(ParInfo* par, TObject* object);

// Converts a compact paragraph to the extended form; nothing on an extended one.
void SetParExtras(ParInfo* par);

// Gives the paragraph (par, or record index of list when par is null) a private copy of
// its text. Nothing when it already has one.
void MakeOwnTextBuffer(TParagraphsList* list, int32_t index, ParInfo* par);

// Frees what the paragraph owns (own text buffer, start record, extension) and clears it.
void FreeParResources(ParInfo* par);

}  // namespace zorva

