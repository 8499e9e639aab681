// Line formatting: breaks a paragraph into display lines for the width, fonts and wrapping
// settings of its control.
#pragma once

#include <cstdint>

#include "text_model/ModelHost.h"
#include "text_model/ParRecords.h"

namespace zorva {

class TCanvas;

// The wrap width of a paragraph that is not to be wrapped.
inline constexpr int32_t kNoWrapWidth = 2147483647;

// The sum of the extents of consecutive pieces of at most maxChunk code units (and at most
// what one extent call takes); a piece never ends between the two halves of a surrogate
// pair. A piece whose measurement fails counts 0. 0 for length <= 0.
int32_t GetTextWidth(TCanvas& canvas, const char16_t* text, int32_t length, int32_t maxChunk);
// The length of the first piece text is measured (and drawn) in: at most maxChunk units,
// clamped to 1..TCanvas::kMaxExtentChars, never ending inside a surrogate pair.
int32_t MeasurePieceLength(const char16_t* text, int32_t length, int32_t maxChunk);

// The width lines of par are wrapped at, given the width available to text (at least 1).
int32_t WrapWidth(const IzmModelHost& host, const ParInfo* par, int32_t availableWidth);

// Measures one and two spaces in the selected font: RunningSpaceWidth = w2 - w1 (not below
// 0) and SpaceKern = 2 * w1 - w2; 1 and 0, and false, when measuring fails.
bool MeasureSpaceMetrics(TCanvas& canvas, TzmFormatState& state);

// Rebuilds the display lines of paragraph parNb (par: its record, or null) from line
// startLine on. canvas null: the paragraph becomes one line of no width. setupFont: select
// the font in force at the start line and measure the space metrics first (else the caller
// selected it). complete false: stop as soon as the new breaks meet the old ones.
// On return startLine is the first line that changed (lower than asked when a line before it
// took text over), lastLine the last rebuilt line, lineChange the change of the paragraph's
// line count and newLineCount the count. The store's later StartLines and line totals are
// the caller's to update.
void ReformatParP(IzmModelHost& host, TCanvas* canvas, bool setupFont, int32_t availableWidth, ParInfo* par,
                  int32_t parNb, int32_t& startLine, int32_t& lastLine, bool complete, int32_t& lineChange,
                  int32_t& newLineCount);

}  // namespace zorva
