/*
 * Keeps registered navigators on the right text after an edit that replaced the span from A to B.
 * Those beyond B shift with their text, those within it go to one end or are deleted, and those
 * before A stay untouched. The store must already hold the edited text, since records and starts
 * are read back from it.
 */
#include "text_model/NavigatorAdjust.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "text_model/Navigator.h"
#include "text_model/ParAccessors.h"
#include "text_model/ParagraphsList.h"

namespace zorva {

namespace {

void moveAfterEdit(TZorvaNavigator& nav, TParagraphsList& list, const TzmEditSpan& edit) {
  const bool resolved = nav.fPar != nullptr;
  // ParOfB is a number from before the edit, so it is compared before fParNb shifts.
  const bool inParOfB = resolved && nav.fParNb == edit.ParOfB;
  nav.fPos += edit.Delta;
  if (!resolved) return;
  nav.fParNb += edit.ParCountChange;
  // In later paragraphs the offset and cached indexes still hold; only the record is fetched
  // again, when numbering changed.
  if (edit.ParCountChange != 0 || inParOfB) nav.fPar = list.par(nav.fParNb);
  if (inParOfB) {
    nav.fOffset = nav.fPos - list.getStartOffset(nav.fParNb);
    nav.fDynNb = nav.fParLine = -1;
  }
}

void moveTo(TZorvaNavigator& nav, int32_t pos) {
  nav.Invalidate();
  nav.fPos = pos;
}

}  // namespace

void AdjustNavigators(IzmModelHost& host, const TzmEditSpan& edit, std::initializer_list<const TZorvaNavigator*> skip) {
  TParagraphsList& list = host.getStore();
  TList& navigators = host.getNavigators();
  // With A = 10, B = 15 and Delta = -2, the new text ends at 13 and a navigator at 20 moves to 18.
  const int32_t insertedEnd = edit.B + edit.Delta;
  std::vector<TZorvaNavigator*> doomed;
  for (int i = 0; i < navigators.getCount(); ++i) {
    auto* nav = static_cast<TZorvaNavigator*>(navigators.Get(i));
    if (std::find(skip.begin(), skip.end(), nav) != skip.end()) continue;
    const int32_t pos = nav->fPos;
    if (pos > edit.B) {
      moveAfterEdit(*nav, list, edit);
    } else if (pos >= edit.A) {
      if (nav->AdjustRight) {
        // A navigator exactly at the end it sticks to survives. Others are only collected, because
        // deleting one here would shift the list under the loop.
        if (nav->FreeOnDelete && pos < edit.B) doomed.push_back(nav);
        else moveTo(*nav, insertedEnd);
      } else {
        if (nav->FreeOnDelete && pos > edit.A) doomed.push_back(nav);
        else moveTo(*nav, edit.A);
      }
    }
  }
  // OnFree runs before its navigator is deleted, already unregistered, so that a handler that
  // throws does so outside a destructor: the first exception passes on once every doomed
  // navigator is gone.
  std::exception_ptr failure;
  for (TZorvaNavigator* nav : doomed) {
    if (navigators.IndexOf(nav) < 0) continue;  // an earlier OnFree freed it
    navigators.Remove(nav);
    // Taking the handler out leaves OnFree empty, so the destructor does not call it again.
    if (const auto onFree = std::exchange(nav->OnFree, nullptr)) {
      try {
        onFree(nav);
      } catch (...) {
        if (!failure) failure = std::current_exception();
      }
    }
    delete nav;
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace zorva
