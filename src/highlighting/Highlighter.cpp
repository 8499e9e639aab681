/*
 * Supplies the base highlighter's neutral answers: false from the finders means no section key was
 * found, and a null from SweepRules means no sweep.
 */
#include "highlighting/Highlighter.h"

#include "highlighting/HighlightHost.h"
#include "highlighting/SectionSweep.h"

namespace zorva {

// The loop ends only if setHighlighter(nullptr) takes the control out of MemoList, so back() is
// read anew each turn.
TZorvaHighlighter::~TZorvaHighlighter() {
  // Each control leaves the list as it lets go.
  while (!MemoList.empty()) MemoList.back()->setHighlighter(nullptr);
}

void TZorvaHighlighter::ApplyKeywordsList(TZorvaNavigator&, TZorvaNavigator&, int32_t) {}

bool TZorvaHighlighter::FindStart(TZorvaNavigator&, TZorvaNavigator&, int32_t) { return false; }

bool TZorvaHighlighter::FindStop(TZorvaNavigator&, TZorvaNavigator&, int32_t) { return false; }

void TZorvaHighlighter::Notify(TComponent*, TzmEvents) {}

bool TZorvaHighlighter::FixRange(TZorvaNavigator&, TZorvaNavigator&, int32_t, int32_t) { return false; }

std::unique_ptr<TSweepRules> TZorvaHighlighter::SweepRules(IzmHighlightHost&, int32_t) { return nullptr; }

}  // namespace zorva
