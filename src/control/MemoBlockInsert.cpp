// Pasting a column block: each line of the block goes into the next paragraph at the caret's
// column, padded with spaces where that column lies past the paragraph's end or inside a tab.
#include <algorithm>
#include <vector>

#include "control/UpdateBatch.h"
#include "control/ZorvaMemo.h"
#include "text_model/ColumnModel.h"
#include "text_model/ParAccessors.h"

namespace zorva {

namespace {

// The lines of text, split at CR LF, CR or LF; a break at the end ends the last line (a copied
// block ends every line with one).
std::vector<UnicodeView> blockLines(UnicodeView text) {
  std::vector<UnicodeView> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'\r' && text[i] != u'\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  if (start < text.size() || lines.empty()) lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

void TZorvaMemo::InsertBlock(UnicodeView block) {
  TParagraphsList& list = *fParagraphs;
  const int32_t column = caretBlockColumn();
  const int32_t firstPar = fcp->getParNumber();
  {
    TUpdateBatch batch(*this);
    int32_t p = firstPar;
    for (const UnicodeView line : blockLines(block)) {
      if (p >= list.getCount()) {
        setSelStart(getCharCount());
        SetSelTextBuf(u"\r\n");
      }
      const ParInfo* par = list.par(p);
      const int32_t offset = ColToOffset(par, column, fTabStops, list.fStaticFormat);
      const int32_t extra = ColToExtra(par, column, fTabStops, list.fStaticFormat);
      setSelStart(list.getStartOffset(p) + offset);
      SetSelTextBuf(UnicodeString(static_cast<size_t>(extra), u' ') + UnicodeString(line));
      ++p;
    }
  }
  if (fLockedCount == 0) ScrollInView();
}

}  // namespace zorva
