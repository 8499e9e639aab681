/*
 * Walks the paragraphs in order, building running totals from their lengths, line counts and block
 * levels, and compares these with what the list reports. A paragraph is checked before its own
 * sizes are added, and the first mismatch ends the walk. The list's totals are compared after it,
 * and the user counts of the shared buffers last, in a second walk.
 */
#include "text_model/StoreIntegrity.h"

#include <vector>

#include "text_model/BlockLevels.h"
#include "text_model/LinesList.h"
#include "text_model/ParAccessors.h"
#include "text_model/ParagraphsList.h"

namespace zorva {

namespace {

// Lines must join without gaps: 0 to 4 and 4 to 9 fit a length of 9, while a second line starting
// at 5 gives "3". Empty lines pass.
std::optional<StoreViolation> checkLines(ParInfo* par, int32_t index) {
  TLinesList lines;
  lines.LLPar = par;
  const int32_t count = lines.getCount();
  int32_t expectedStart = 0;
  for (int32_t l = 0; l < count; ++l) {
    const LineInfo* line = lines.GetLinesPointer(l);
    if (line->Start != expectedStart || line->Stop < line->Start) return StoreViolation{"3", index};
    expectedStart = line->Stop;
  }
  if (expectedStart != GetParLength(par)) return StoreViolation{"4", index};
  return std::nullopt;
}

// Every text in a shared buffer lies in a live one, and each buffer counts exactly the
// paragraphs whose text it holds.
std::optional<StoreViolation> checkSharedBuffers(const TParagraphsList& list) {
  const TSharedBuffers& buffers = list.fBufferList;
  std::vector<int32_t> users(buffers.size(), 0);
  for (int32_t i = 0; i < list.getCount(); ++i) {
    const ParInfo* par = list.par(i);
    if (par->ParState.contains(zmpOwnTextBuffer) || par->ParText == nullptr) continue;
    const size_t block = buffers.BlockOf(par->ParText);
    if (block == buffers.size()) return StoreViolation{"shared", i};
    ++users[block];
  }
  for (size_t b = 0; b < users.size(); ++b)
    if (users[b] != buffers.UsersOf(b)) return StoreViolation{"shared users", -1};
  return std::nullopt;
}

}  // namespace

std::optional<StoreViolation> FindStoreViolation(const TParagraphsList& list) {
  int64_t offset = 0, visibleLines = 0, trueLines = 0;
  int32_t previousEndLevel = 0;
  for (int32_t i = 0; i < list.getCount(); ++i) {
    ParInfo* par = list.par(i);
    const int32_t length = GetParLength(par);
    if (list.getStartLine(i) != visibleLines) return StoreViolation{"1", i};
    if (list.getStartOffset(i) != offset) return StoreViolation{"2", i};
    if (auto bad = checkLines(par, i)) return bad;
    // The first paragraph must start at level 0.
    if (zmsGetParBlockStartLevel(par) != previousEndLevel) return StoreViolation{"7", i};
    if (!par->extended() && par->Compact.ParLength >= kCompactLengthLimit) return StoreViolation{"compact", i};
    // The length is tested first, so the index of the closing NUL is not negative; null text
    // passes only at length 0.
    if (length < 0 || (length > 0 && par->ParText == nullptr) || (par->ParText != nullptr && par->ParText[length] != 0))
      return StoreViolation{"text", i};
    previousEndLevel = zmsGetParBlockEndLevel(par);
    const int32_t lineCount = GetLineCount(par);
    trueLines += lineCount;
    // Hidden lines count only in the true total, so the paragraph after a hidden one has the same
    // start line.
    if (!par->ParState.contains(zmpHidden)) visibleLines += lineCount;
    offset += length + 2;
  }
  // Every paragraph added 2 for a break, the last one too: lengths 5 and 3 give 12, against an
  // fTextLen of 10.
  if (offset != static_cast<int64_t>(list.fTextLen) + 2 && list.getCount() > 0) return StoreViolation{"5", -1};
  if (visibleLines != list.fVisibleLineCount) return StoreViolation{"6", -1};
  if (trueLines != list.fTrueLineCount) return StoreViolation{"6.01", -1};
  return checkSharedBuffers(list);
}

}  // namespace zorva
