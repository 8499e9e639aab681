// What formatting keeps from call to call.
//
// Layout checkpoints of long paragraphs: the formatter's state at word starts of a paragraph's
// first line, kept so that reformatting after an edit resumes at the last checkpoint before
// the edit instead of measuring the line from its start, and, when the line was the whole
// paragraph, ends as soon as its new layout meets a checkpoint after the edit in the same
// state. A checkpoint before the edit is used only while the paragraph's text and runs up to
// and including its position, and everything else its state depends on (the layout
// environment), are what they were when it was recorded; one after it only while the text
// and runs from its position on are unchanged but for the shift of the edit. The paragraph's
// change log tells what stayed the same since the checkpoints were kept.
//
// The space metrics measured last, with the canvas and font generation they were measured
// at, so that paragraphs formatted in the font of the one before do not measure them again.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Types.h"
#include "platform/graphics/Font.h"
#include "text_model/ParRecords.h"
#include "text_model/StyleCodes.h"

namespace zorva {

class IzmModelHost;
class TCanvas;

// Paragraphs shorter than this keep no checkpoints.
inline constexpr int32_t kCheckpointMinLength = 16384;
// Code units between two checkpoints (the first word start at or after each multiple).
inline constexpr int32_t kCheckpointInterval = 4096;

// The formatter's state at a word start of an open first line.
struct TLayoutCheckpoint {
  int32_t Pos = 0;
  TZorvaFontStyles Style;  // static style at Pos
  int32_t Run = 0;         // runs beginning at or before Pos
  int32_t SelectedExt = 0;  // extended style of the font selected last
  int64_t X = 0;
  int64_t XWordEnd = 0;
  int32_t J = 0;
  int32_t Spaces = 0;
  int32_t TrailingSpaces = 0;
};

// What a first line's layout depends on besides the paragraph's text and runs.
struct TLayoutEnvironment {
  const IzmModelHost* Host = nullptr;
  const TCanvas* Canvas = nullptr;
  int64_t WrapWidth = 0;
  int64_t TabPitch = 0;
  int32_t Chunk = 0;
  bool Columns = false;
  bool StaticFormat = false;
  TZorvaFontStyles FontStyles;
  UnicodeString WrapChars;
  TZorvaFontStyles StartAttrib;
  uint8_t StartRunStyle = 0;
  // The font selected for the paragraph start and its space metrics.
  UnicodeString FontName;
  int32_t FontHeight = 0;
  TFontStyles FontStyle;
  int32_t RunningSpaceWidth = 0;
  int32_t SpaceKern = 0;

  bool operator==(const TLayoutEnvironment&) const = default;
};

// What a paragraph's last format left that its present text and runs still give.
struct TKeptLayout {
  // Checkpoints before the first change, in position order.
  std::vector<TLayoutCheckpoint> Points;
  // Checkpoints in the unchanged text after the change, in position order, and the end of
  // the line when the paragraph was one line: Pos, Run and J moved into the present text and
  // runs; the widths and spaces are those of the old layout, to be shifted by the difference
  // found where the new layout meets one of them. Empty when nothing after the change is
  // unchanged.
  std::vector<TLayoutCheckpoint> Later;
  std::optional<TLayoutCheckpoint> End;
};

// Removes what is kept for paragraph parNb of env.Host and returns what par still gives;
// nothing when the environment differs or nothing was kept.
TKeptLayout TakeKeptLayout(const TLayoutEnvironment& env, int32_t parNb, const ParInfo* par);

// Keeps checkpoints (in position order) of paragraph parNb as par is now, and the end state
// of its line when it is one line. A few paragraphs are kept; the least recently stored is
// dropped first. The paragraph's change log is started if it has none.
void StoreKeptLayout(const TLayoutEnvironment& env, int32_t parNb, ParInfo* par,
                     std::vector<TLayoutCheckpoint> points, std::optional<TLayoutCheckpoint> end);

// Before an edit that splits paragraph parNb of host: how many units at its end are what
// they were when its layout was kept (-1: none, or no layout of a one-line paragraph kept).
int32_t KeptLayoutTail(const IzmModelHost* host, int32_t parNb, const ParInfo* par);

// After it: paragraph tailParNb (tailPar) ends with the last tailLength units of the split
// paragraph, now paragraph parNb, and with the runs beginning among them but at the first;
// it is given what is kept of parNb's layout, to meet it there. keptTail: KeptLayoutTail
// before the edit.
void KeepLayoutForTail(const IzmModelHost* host, int32_t parNb, int32_t keptTail, int32_t tailParNb, ParInfo* tailPar,
                       int32_t tailLength);

// After an edit that joined paragraph parNb (par) with the one after it, nextParNb before the
// edit: par ends with the last tailLength units of that paragraph and the runs beginning among
// them but at the first. What is kept of both layouts goes to par: its own before the edit,
// the next one's to meet it there. keptNextTail: KeptLayoutTail of the next paragraph before
// the edit.
void KeepLayoutForJoin(const IzmModelHost* host, int32_t parNb, ParInfo* par, int32_t nextParNb, int32_t keptNextTail,
                       int32_t tailLength);

// The space metrics of the font a canvas had selected at a font generation.
struct TSpaceMetricsMemo {
  const TCanvas* Canvas = nullptr;
  uint64_t FontGeneration = 0;
  int32_t RunningSpaceWidth = 1;
  int32_t SpaceKern = 0;
};

// The last space metrics measured (no canvas when none are kept).
TSpaceMetricsMemo& SpaceMetricsMemo();

// Forgets every checkpoint and the space metrics this thread keeps (each thread keeps its
// own, for the controls it runs). The control calls it when the measuring device changes (a
// new canvas may have an old one's address) or a font changes in a way the font's name,
// height and style do not show.
void DiscardFormatCache();

}  // namespace zorva
