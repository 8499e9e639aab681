// Accessors of one paragraph record: they hide whether the paragraph is compact or extended.
#pragma once

#include <cstdint>

#include "text_model/ParRecords.h"

namespace zorva {

class TParagraphsList;

// Lengths below this fit the compact 16-bit field.
inline constexpr int32_t kCompactLengthLimit = 0xFFFF;

int32_t GetParLength(const ParInfo* par);
void SetParLength(ParInfo* par, int32_t n);
int32_t GetLineCount(const ParInfo* par);
LineInfo GetFirstLine(const ParInfo* par);
void SetFirstLine(ParInfo* par, const LineInfo& line);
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

// The compact paragraph's first line as the extended form stores it.
LineInfo CompactFirstLine(int32_t length, int32_t width);

}  // namespace zorva

