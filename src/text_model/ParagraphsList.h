// The paragraph store: the document as a chunked list of paragraph records.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "platform/core/Stream.h"
#include "text_model/DynArray2.h"
#include "text_model/ParRecords.h"
#include "text_model/SharedBuffers.h"

namespace zorva {

// Line breaks written by SaveToStream and detected by LoadFromStream.
enum TzmsLineBreak : uint8_t { zsbCRLF = 0, zsbLFCR = 1, zsbCR = 2, zsbLF = 3 };

using TNotifyEvent = std::function<void(TObject* sender)>;

class TZorvaNavigator;

class TParagraphsList : public TDynArray2 {
 public:
  static constexpr int16_t kRecordSize = sizeof(ParInfo);
  static constexpr int32_t kRecordsPerChunk = kChunkBytes / kRecordSize;

  TParagraphsList();
  // Frees every paragraph's resources (owners need not call CleanUp first).
  ~TParagraphsList() override;

  const char* ClassName() const override { return "TParagraphsList"; }

  // Record access. GetItem returns a copy; getParPointers the record itself. Both check the
  // index. A record pointer stays valid while records are appended and while paragraphs are
  // inserted or deleted after its own; an insertion or deletion at or before it may move the
  // record (fetch it again by number).
  ParInfo GetItem(int32_t i) const;
  void SetItem(int32_t i, const ParInfo& record);
  ParInfo* getParPointers(int32_t i) const { return reinterpret_cast<ParInfo*>(GetPointer(i)); }
  // Unchecked access for loops that already know i is valid.
  ParInfo* par(int32_t i) const { return reinterpret_cast<ParInfo*>(slotIn(i, kRecordsPerChunk, kRecordSize)); }

  // The position of paragraph i's first character and the visible-line number of its first
  // display line. The only way to read or write them.
  int32_t getStartOffset(int32_t i) const {
    return static_cast<int32_t>(par(i)->fStoredOffset + fShifts[static_cast<size_t>(i / kRecordsPerChunk)].Offset);
  }
  int32_t getStartLine(int32_t i) const {
    return static_cast<int32_t>(par(i)->fStoredLine + fShifts[static_cast<size_t>(i / kRecordsPerChunk)].Line);
  }
  void setStartOffset(int32_t i, int32_t offset) {
    par(i)->fStoredOffset = static_cast<uint32_t>(offset) - fShifts[static_cast<size_t>(i / kRecordsPerChunk)].Offset;
  }
  void setStartLine(int32_t i, int32_t line) {
    par(i)->fStoredLine = static_cast<uint32_t>(line) - fShifts[static_cast<size_t>(i / kRecordsPerChunk)].Line;
  }

  // Appends a record with the given start offset and line; returns its index.
  int32_t AddPar(const ParInfo& record, int32_t startOffset, int32_t startLine);
  // Shift StartOffset and/or StartLine of paragraphs FromPar to the last.
  void UpdateOffsets(int32_t FromPar, int32_t OffChange) { UpdateOffsetsLines(FromPar, OffChange, 0); }
  void UpdateLines(int32_t FromPar, int32_t Change) { UpdateOffsetsLines(FromPar, 0, Change); }
  void UpdateOffsetsLines(int32_t FromPar, int32_t OffChange, int32_t LineChange);

  void ExtendMods(int32_t startpar, int32_t startline, int32_t stoppar);
  void MarkUnformatted();
  // The paragraph lets go of its text in a shared buffer, if that is where it is: ParText
  // becomes null, and the buffer is freed once no paragraph uses it.
  void ReleaseSharedText(ParInfo* par);
  // Empties the store (no paragraph at all) and frees every buffer.
  void CleanUp();

  // Replaces the text between Nav1 and Nav2 (Nav1 <= Nav2, neither on the second position of
  // a break) by t, which may contain line breaks. Raises "Text too long" before changing
  // anything when a paragraph or the document would exceed what a position can count.
  void InsertBuf(UnicodeView t, TZorvaNavigator& Nav1, TZorvaNavigator& Nav2, bool TrimSpaces, bool CheckFormat,
                 int32_t& LengthChange, int32_t& LinesChange, bool& RemovedDyn);

  // Appends the paragraphs read from the stream's position to its end. Always leaves at
  // least one paragraph and consistent counters, also when it raises.
  void LoadFromStream(TStream& Stream, bool Ascii, char16_t NullReplacement, bool DiscardTrailingSpaces,
                      TzmsLineBreak& LineBreak, const TNotifyEvent& OnProgress = nullptr, uint32_t Interval = 0);
  void SaveToStream(TStream& Stream, bool Ascii, bool StripCodes, bool DiscardTrailingSpaces,
                    TzmsLineBreak LineBreak, const TNotifyEvent& OnProgress = nullptr, uint32_t Interval = 0);

  // ---- static collapsible blocks
  // A block of whole paragraphs; it nests inside the blocks around both ends and around the
  // blocks it holds. Raises Exception when it would cross another block; nothing when
  // StartPar >= StopPar or a paragraph would pass level 31.
  void MakeCollapsibleBlock(int32_t StartPar, int32_t StopPar);
  // Removes the innermost block holding the paragraph with the blocks nested in it,
  // expanding them first.
  void RemoveCollapsibleBlock(int32_t ParNumber);
  // Folds or unfolds the block of that level starting at the paragraph (the innermost one
  // starting there when Level is deeper); false when none starts there or nothing changed.
  // The block's first paragraph keeps its display lines.
  bool CollapseExpandBlock(int32_t StartingParNb, int32_t Level, bool Collapse);
  // The same for each level StartLevel..EndLevel of the blocks holding the paragraph.
  bool CollapseExpandPar(int32_t ParNb, int32_t StartLevel, int32_t EndLevel, bool Collapse);

  bool getStaticFormat() const { return fStaticFormat; }
  void setStaticFormat(bool value) { fStaticFormat = value; }

  // Store state shared by the text model and the control.
  TSharedBuffers fBufferList;
  bool fStaticFormat = false;
  bool fModified = false;
  int32_t fTextLen = 0;
  int32_t fTrueLineCount = 0;
  int32_t fVisibleLineCount = 0;
  int32_t fModStartLine = 0;
  int32_t fModStartPar = 0;
  int32_t fModStopPar = -1;
  int32_t fModLinesOffset = 0;
  int32_t fLastStartStopParsed = -1;
  int32_t fUpdateStartPar = 0;
  int32_t fUpdateStopPar = -1;
  bool fNoCompleteFormat = false;
  int64_t fLoadPosition = 0;
  int32_t fSavePosition = 0;

 protected:
  void ChunksChanged() override;
  // Records that pass to another chunk keep their true offsets and lines.
  void ElementsMoved(int32_t dstChunk, int32_t srcChunk, uint8_t* first, int32_t n) override;
  void ChunksRotated(int32_t first, int32_t middle, int32_t last) override;
  // The most positions a document may count.
  int64_t fTextLimit = std::numeric_limits<int32_t>::max();

 private:
  friend class TStoreReader;
  friend class TTextReplacer;

  // Pending additions to the stored offsets and lines of every record in one chunk, so
  // that renumbering the tail costs one chunk's records plus one entry per later chunk.
  // Arithmetic wraps modulo 2^32; the sums are exact because true values fit 31 bits.
  struct ChunkShift {
    uint32_t Offset = 0;
    uint32_t Line = 0;
  };
  std::vector<ChunkShift> fShifts;

  void appendEmptyParagraph();
  void finishLoad();
};

}  // namespace zorva
