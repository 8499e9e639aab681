// The gutter's ten bookmarks: navigators bound to the memo, set, moved, cleared and jumped
// to, also from the memo's keys.
#include <utility>

#include "adornments/Gutter.h"
#include "platform/window/Messages.h"

namespace zorva {

namespace {
// The bookmark a key stands for: the digit key, whatever the layout prints on it (its
// position in the digit row), or -1.
int32_t digitOfKey(const TMessage& message) {
  // The virtual key is tried first; when it is no digit, bits 16 to 23 of LParam give the scan
  // code of the physical key.
  const auto vk = static_cast<uint16_t>(message.WParam);
  if (vk >= '0' && vk <= '9') return vk - '0';
  const auto scanCode = static_cast<uint8_t>((message.LParam >> 16) & 0xFF);
  // Scan codes 0x02 to 0x0A run from 1 to 9, so 0x04 gives 3; the 0 key follows them at 0x0B.
  if (scanCode >= 0x02 && scanCode <= 0x0A) return scanCode - 0x01;  // 1 .. 9
  return scanCode == 0x0B ? 0 : -1;
}
}  // namespace

// The new navigator is not put in its slot here: the callers do that once OnSetBookmark has
// accepted it, and otherwise drop it through discardBookmark.
TZorvaNavigator* TZorvaGutter::newBookmark(TBookmarkRange index) {
  auto* nav = new TZorvaNavigator(fZorvaMemo);
  nav->FreeOnDelete = !fKeepBookmarks;
  nav->OnFree = [this, index](TObject* freed) {  // the memo freed it with its text
    // The slot is emptied only if it still holds the freed navigator, so one that was never stored
    // cannot wipe out another bookmark.
    if (fBookmarkList[static_cast<size_t>(index)] == freed) fBookmarkList[static_cast<size_t>(index)] = nullptr;
    Invalidate();
  };
  return nav;
}

void TZorvaGutter::discardBookmark(TZorvaNavigator* nav) {
  nav->OnFree = nullptr;
  delete nav;
}

void TZorvaGutter::freeBookmark(TBookmarkRange index) {
  TZorvaNavigator*& slot = fBookmarkList[static_cast<size_t>(index)];
  if (slot == nullptr) return;
  // The slot is already null when the deletion runs, so code reached from it finds no dangling
  // pointer there.
  discardBookmark(std::exchange(slot, nullptr));
}

// Forgets the navigators without deleting them. Their OnFree captures this gutter, so it is
// removed to keep a later release from calling back into it.
void TZorvaGutter::emptySlots() {
  for (TZorvaNavigator*& slot : fBookmarkList) {
    if (slot != nullptr) slot->OnFree = nullptr;
    slot = nullptr;
  }
}

bool TZorvaGutter::BookmarkLine(int32_t line, TBookmarkRange index) {
  if (fZorvaMemo == nullptr || index < 0 || index >= kBookmarkCount) return false;
  TZorvaNavigator* held = fBookmarkList[static_cast<size_t>(index)];
  bool accept = true;
  if (held != nullptr && held->getVisibleLineNumber() == line) {
    if (OnClearBookmark) OnClearBookmark(this, index, held, accept);
    if (!accept) return false;
    freeBookmark(index);
    Invalidate();
    return true;
  }
  // Each slot stands alone: another bookmark on the line does not stop this one.
  freeBookmark(index);
  TZorvaNavigator* nav = newBookmark(index);
  nav->setVisibleLineNumber(line);
  if (OnSetBookmark) OnSetBookmark(this, index, nav, accept);
  if (!accept) {
    discardBookmark(nav);
    Invalidate();
    return false;
  }
  // Read only after the handler has returned, since it receives the navigator and may have moved
  // it.
  nav->AdjustRight = nav->getParOffset() == 0;
  fBookmarkList[static_cast<size_t>(index)] = nav;
  Invalidate();
  return true;
}

void TZorvaGutter::BookmarkPos(int32_t pos, TBookmarkRange index) {
  if (fZorvaMemo == nullptr || index < 0 || index >= kBookmarkCount) return;
  TZorvaNavigator*& slot = fBookmarkList[static_cast<size_t>(index)];
  // Only a new bookmark asks OnSetBookmark; one already set is moved without a question.
  if (slot == nullptr) {
    TZorvaNavigator* nav = newBookmark(index);
    nav->setPos(pos);
    bool accept = true;
    if (OnSetBookmark) OnSetBookmark(this, index, nav, accept);
    if (!accept) {
      discardBookmark(nav);
      return;
    }
    slot = nav;
  }
  // For a new bookmark this repeats the position, so pos holds even if the handler moved the
  // navigator.
  slot->setPos(pos);
  if (!fKeepBookmarks) slot->setCol(0);
  slot->AdjustRight = slot->getParOffset() == 0;
  Invalidate();
}

// The mode also applies to bookmarks already set. Switching it off pulls them to column 0, and
// switching it on again does not bring the old columns back.
void TZorvaGutter::setKeepBookmarks(bool value) {
  fKeepBookmarks = value;
  for (TZorvaNavigator* nav : fBookmarkList) {
    if (nav == nullptr) continue;
    nav->FreeOnDelete = !value;
    if (!value) nav->setCol(0);
    nav->AdjustRight = nav->getParOffset() == 0;
  }
  Invalidate();
}

// Passing each bookmark its own line makes BookmarkLine take its clearing branch, so
// OnClearBookmark is asked for each one and a refused one stays.
void TZorvaGutter::ClearBookmarks() {
  for (TBookmarkRange i = 0; i < kBookmarkCount; ++i)
    if (fBookmarkList[static_cast<size_t>(i)] != nullptr) BookmarkLine(getBookmarkLine(i), i);
}

void TZorvaGutter::JumpToBookmark(TBookmarkRange index) {
  if (fZorvaMemo == nullptr || index < 0 || index >= kBookmarkCount) return;
  TZorvaNavigator* nav = fBookmarkList[static_cast<size_t>(index)];
  if (nav == nullptr) return;
  fZorvaMemo->setSelStart(nav->getPos());
  fZorvaMemo->ScrollInView();
}

int16_t TZorvaGutter::GetBookmarkFromLine(int32_t line) {
  // The lowest index wins: with bookmarks 3 and 7 on the same line the result is 3.
  for (int16_t i = 0; i < kBookmarkCount; ++i) {
    TZorvaNavigator* nav = fBookmarkList[static_cast<size_t>(i)];
    if (nav != nullptr && nav->getVisibleLineNumber() == line) return i;
  }
  return -1;
}

int32_t TZorvaGutter::getBookmarkLine(TBookmarkRange index) {
  TZorvaNavigator* nav = fBookmarkList[static_cast<size_t>(index)];
  return nav != nullptr ? nav->getVisibleLineNumber() : -1;
}

void TZorvaGutter::keyDown(const TMessage& message) {
  if (!fBookmarks) return;
  const int32_t digit = digitOfKey(message);
  if (digit < 0) return;
  const TShiftState shift = fZorvaMemo->getKeyShiftState();
  // Windows reports AltGr as Ctrl+Alt, so ruling out Alt keeps characters typed with AltGr and a
  // digit key from acting on bookmarks.
  if (!shift.contains(TShiftStateE::ssCtrl) || shift.contains(TShiftStateE::ssAlt)) return;
  const auto index = static_cast<TBookmarkRange>(digit);
  if (!shift.contains(TShiftStateE::ssShift)) {
    JumpToBookmark(index);
    return;
  }
  TZorvaNavigator& caret = fZorvaMemo->getCurrentPosNav();
  const int32_t line = caret.getVisibleLineNumber();
  // An unset bookmark reports line -1 and so goes to BookmarkPos, which takes the caret's exact
  // position rather than just its line.
  if (getBookmarkLine(index) == line) BookmarkLine(line, index);
  else BookmarkPos(caret.getPos(), index);
}

}  // namespace zorva
