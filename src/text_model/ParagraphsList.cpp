/*
 * Stores the paragraphs in chunks and keeps their start offsets and line numbers cheap to
 * renumber. A true value is the record's stored field plus its chunk's entry in fShifts, so an
 * edit touches the records of one chunk and one entry for each later chunk. The chunk callbacks
 * keep fShifts in step whenever the base list adds, moves or reorders chunks. ExtendMods and
 * MarkUnformatted record which paragraphs need work again.
 */
#include "text_model/ParagraphsList.h"

#include <algorithm>
#include <cstring>

#include "text_model/ParAccessors.h"
#include "text_model/TextBuffer.h"

namespace zorva {

TParagraphsList::TParagraphsList() : TDynArray2(kRecordSize, kRecordSize) { SetCapacity(0); }

TParagraphsList::~TParagraphsList() { CleanUp(); }

void TParagraphsList::ChunksChanged() { fShifts.resize(fList.size()); }

// The copy carries true values in place of the stored ones, so SetItem can put it at an index in
// another chunk. Text and extension pointers are copied as they are, so both records then refer to
// the same data.
ParInfo TParagraphsList::GetItem(int32_t i) const {
  ParInfo copy = *getParPointers(i);
  copy.fStoredOffset = static_cast<uint32_t>(getStartOffset(i));
  copy.fStoredLine = static_cast<uint32_t>(getStartLine(i));
  return copy;
}

void TParagraphsList::SetItem(int32_t i, const ParInfo& record) {
  *getParPointers(i) = record;
  setStartOffset(i, static_cast<int32_t>(record.fStoredOffset));
  setStartLine(i, static_cast<int32_t>(record.fStoredLine));
}

int32_t TParagraphsList::AddPar(const ParInfo& record, int32_t startOffset, int32_t startLine) {
  // The slot and its chunk's shift must exist before the setters below use them.
  setCount(fCount + 1);
  const int32_t i = fCount - 1;
  *par(i) = record;
  setStartOffset(i, startOffset);
  setStartLine(i, startLine);
  return i;
}

// Keeps stored + shift constant. A record storing 100 under a shift of 30 that passes to a chunk
// with shift 50 gets 30 - 50 added and stores 80, still 130 in all.
void TParagraphsList::ElementsMoved(int32_t dstChunk, int32_t srcChunk, uint8_t* first, int32_t n) {
  const ChunkShift& from = fShifts[static_cast<size_t>(srcChunk)];
  const ChunkShift& to = fShifts[static_cast<size_t>(dstChunk)];
  if (from.Offset == to.Offset && from.Line == to.Line) return;
  const uint32_t dOffset = from.Offset - to.Offset, dLine = from.Line - to.Line;
  for (ParInfo *p = reinterpret_cast<ParInfo*>(first), *end = p + n; p != end; ++p) {
    p->fStoredOffset += dOffset;
    p->fStoredLine += dLine;
  }
}

void TParagraphsList::ChunksRotated(int32_t first, int32_t middle, int32_t last) {
  std::rotate(fShifts.begin() + first, fShifts.begin() + middle, fShifts.begin() + last);
}

// For a change of 5 from a paragraph in chunk 2, the records from there to the end of that chunk
// get 5 added, and so do the shifts of chunks 3 and up. A negative FromPar counts as 0.
void TParagraphsList::UpdateOffsetsLines(int32_t FromPar, int32_t OffChange, int32_t LineChange) {
  FromPar = std::max(FromPar, 0);
  if (FromPar >= fCount || (OffChange == 0 && LineChange == 0)) return;
  const auto dOffset = static_cast<uint32_t>(OffChange), dLine = static_cast<uint32_t>(LineChange);
  const int32_t chunkIndex = FromPar / kRecordsPerChunk;
  const int32_t chunkEnd = std::min(fCount, (chunkIndex + 1) * kRecordsPerChunk);
  for (int32_t i = FromPar; i < chunkEnd;) {
    // A chunk's records need not lie in one piece, so the pointer walk covers only the contiguous
    // part and then asks again.
    const int32_t n = std::min(chunkEnd - i, contiguousFrom(i));
    for (ParInfo *p = par(i), *end = p + n; p != end; ++p) {
      p->fStoredOffset += dOffset;
      p->fStoredLine += dLine;
    }
    i += n;
  }
  for (size_t c = static_cast<size_t>(chunkIndex) + 1; c < fShifts.size(); ++c) {
    fShifts[c].Offset += dOffset;
    fShifts[c].Line += dLine;
  }
}

void TParagraphsList::ExtendMods(int32_t startpar, int32_t startline, int32_t stoppar) {
  // A stop before the start means nothing is recorded yet. The start is then put past the last
  // paragraph and line, so that the minimum below takes the new values.
  if (fModStopPar < fModStartPar) {
    fModStartPar = fCount;
    fModStartLine = fCount > 0 ? getStartLine(fCount - 1) + GetLineCount(par(fCount - 1)) : 0;
  }
  if (fModStartPar >= startpar) {
    fModStartPar = startpar;
    const int32_t line = startpar >= 0 && startpar < fCount ? getStartLine(startpar) + startline : startline;
    fModStartLine = std::min(fModStartLine, line);
  }
  fModStopPar = std::max(fModStopPar, stoppar);
  // Parsing results from startpar on no longer hold, so the parsed mark falls back to the
  // paragraph before it.
  if (fLastStartStopParsed >= startpar) fLastStartStopParsed = startpar - 1;
  fNoCompleteFormat = false;
}

void TParagraphsList::MarkUnformatted() {
  for (int32_t i = 0; i < fCount; ++i) par(i)->ParState.exclude(zmpFormatted);
  fUpdateStartPar = 0;
  fUpdateStopPar = fCount - 1;
}

void TParagraphsList::ReleaseSharedText(ParInfo* par) {
  if (par->ParState.contains(zmpOwnTextBuffer) || par->ParText == nullptr) return;
  fBufferList.Release(par->ParText);
  par->ParText = nullptr;
}

// The paragraphs are freed while fCount still reaches them, and the shared buffers only after no
// record points into them. Shifts are zeroed so that new records do not inherit old ones.
void TParagraphsList::CleanUp() {
  for (int32_t i = 0; i < fCount; ++i) FreeParResources(par(i));
  fTextLen = fVisibleLineCount = fTrueLineCount = 0;
  fCount = 0;
  SetCapacity(0);
  fShifts.assign(fShifts.size(), ChunkShift{});
  fBufferList.FreeAll();
  fUpdateStopPar = -1;
}

void TParagraphsList::appendEmptyParagraph() {
  // A line break takes two positions: after a text of length 10 the new paragraph starts at 12,
  // which is also the new length.
  const int32_t offset = fCount > 0 ? fTextLen + 2 : 0;
  AddPar(ParInfo{}, offset, fCount);
  fTextLen = offset;
}

}  // namespace zorva
