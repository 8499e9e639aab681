// The records of the paragraph store: paragraphs, their extensions, display lines and
// dynamic attribute runs.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Set.h"
#include "platform/core/Types.h"
#include "text_model/ParChangeLog.h"
#include "text_model/RunArray.h"
#include "text_model/StyleCodes.h"

namespace zorva {

enum TParState : uint8_t {
  zmpHasExtra = 0,       // the extended form is in use
  zmpOwnTextBuffer = 1,  // ParText is an allocation of this paragraph alone
  zmpFormatted = 2,      // display lines are current for the present width
  zmpSSDone = 3,         // start-stop parsing done
  zmpKeywDone = 4,       // keyword matching done
  zmpParseAll = 5,       // the paragraph must be parsed whole
  zmpNoWrap = 6,         // never word-wrap this paragraph
  zmpHidden = 7,         // inside a collapsed block: takes no visible lines
};
using TParStates = TSet<TParState, uint8_t>;

enum TBlockState : uint8_t {
  zmbLevel1 = 0,  // bits 0..4: static block nesting level 0..31
  zmbLevel2 = 1,
  zmbLevel4 = 2,
  zmbLevel8 = 3,
  zmbLevel16 = 4,
  zmbCollapsed = 5,
  zmbEndBlock = 6,
  zmbStartBlock = 7,
};
using TBlockStates = TSet<TBlockState, uint8_t>;

// One display line of a paragraph.
struct LineInfo {
  int32_t Start = 0;         // offset of the line's first character
  int32_t Stop = 0;          // offset one past its last character
  int32_t LineWidth = 0;
  int32_t TotalWidth = 0;
  int32_t TotalColumns = 0;
  int32_t Spaces = 0;
  int32_t JustifyStart = 0;
  TZorvaFontStyles StartAttrib;  // static style in force at the line start
  uint32_t StartDynNb = 0;       // dynamic-run index in force at the line start
  bool Hidden = false;

  bool operator==(const LineInfo&) const = default;
};

inline constexpr uint8_t kDynActive = 0x80;
inline constexpr uint8_t kDynContentDependent = 0x40;

// The paragraph's extension record, owned by the paragraph.
struct ParExtraInfo {
  TColor Foregnd = -1;
  TColor Backgnd = -1;
  int32_t ParLength = 0;
  LineInfo FirstLine;
  DynInfoRec* StartDynAttrib = nullptr;  // the shared default record or a counted copy
  std::vector<LineInfo> Lines;           // second and later display lines
  TDynInfoArray DynCodes;                // runs beginning in the paragraph
  uint32_t BlocksCollapsed = 0;          // bit n: the static block of level n+2 is collapsed
  TObject* pObject = nullptr;            // application object, not owned
  uint8_t StartBlockCount = 0;
  uint8_t StopBlockCount = 0;
  int32_t HiddenLinesBefore = 0;
  std::unique_ptr<TParChangeLog> Changes;  // started by the first reader that keeps results
};

#pragma pack(push, 1)
// One paragraph: 26 bytes. StartOffset and StartLine are kept by the store, which may hold
// part of them as pending per-chunk shifts: read and write them only through
// TParagraphsList (getStartOffset, getStartLine, ...).
struct ParInfo {
  char16_t* ParText = nullptr;

 private:
  friend class TParagraphsList;
  uint32_t fStoredOffset = 0;
  uint32_t fStoredLine = 0;

 public:
  TParStates ParState;
  TBlockStates BlockState;
  struct CompactForm {
    uint16_t ParLength;
    uint16_t LineWidth;
    uint32_t Dyn;  // the number of the paragraph's TCompactDyns (DynRecords.h); 0: none
  };
  union {
    CompactForm Compact = {0, 0, 0};
    ParExtraInfo* ParExtra;
  };

  bool extended() const { return ParState.contains(zmpHasExtra); }
};
#pragma pack(pop)
static_assert(sizeof(ParInfo) == 26, "paragraph records are 26 bytes");

}  // namespace zorva
