// TParagraphsList::InsertBuf: the one primitive that changes the text of the store.
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "platform/core/Exceptions.h"
#include "text_model/BlockLevels.h"
#include "text_model/DynRecords.h"
#include "text_model/LinesList.h"
#include "text_model/Navigator.h"
#include "text_model/ParAccessors.h"
#include "text_model/ParagraphsList.h"
#include "text_model/TextBuffer.h"
#include "text_model/TextScan.h"

namespace zorva {

namespace {

constexpr int64_t kMaxCount = std::numeric_limits<int32_t>::max();

bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }

UnicodeView parText(const ParInfo* par) {
  return {par->ParText != nullptr ? par->ParText : u"", static_cast<size_t>(GetParLength(par))};
}

UnicodeView trimRight(UnicodeView s) {
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Cuts text at line breaks: CR LF and LF CR are one break, a lone CR or LF one.
std::vector<UnicodeView> splitPieces(UnicodeView t) {
  std::vector<UnicodeView> pieces;
  size_t start = 0;
  for (size_t i = 0; (i = FindUnitAtMost(t.data(), i, t.size(), u'\r')) < t.size(); ++i) {
    const char16_t c = t[i];
    if (c != u'\r' && c != u'\n') continue;
    pieces.push_back(t.substr(start, i - start));
    if (i + 1 < t.size() && (t[i + 1] == u'\r' || t[i + 1] == u'\n') && t[i + 1] != c) ++i;
    start = i + 1;
  }
  pieces.push_back(t.substr(start));
  return pieces;
}

void toggleCodes(TZorvaFontStyles& styles, UnicodeView text) {
  for (char16_t c : text) XORStyleCode(styles, c);
}

// Codes that give the text after an edit back the style it had: one per member of F.
UnicodeString restoringCodes(TZorvaFontStyles f) {
  UnicodeString r;
  if (f.contains(zfsUnderline)) r += kCodeUnderline;
  if (f.contains(zfsItalic)) r += kCodeItalic;
  if (f.contains(zfsBold)) r += kCodeBold;
  if (f.contains(zfsHighlight)) r += kCodeHighlight;
  if (f.contains(zfsAltFont)) r += kCodeAltFont;
  return r;
}

// A paragraph's own buffer for n code units with the editing slack, and its NUL.
char16_t* newTextBuffer(int32_t n) {
  if (n == 0) return nullptr;
  return AllocTextBuffer(n + n / 64 + 1);
}

// From this many new paragraphs on, their texts are packed into shared buffers, as loading
// does, instead of one allocation each.
constexpr int32_t kPackedParagraphs = 8;

void checkLength(int64_t n) {
  // Counts the n / 64 slack that newTextBuffer adds, so 6400 code units are checked as 6500.
  if (n + n / 64 > kMaxCount) throw Exception(msg::TextTooLong);
}

}  // namespace

class TTextReplacer {
 public:
  TTextReplacer(TParagraphsList& list, UnicodeView t, TZorvaNavigator& nav1, TZorvaNavigator& nav2, bool trim,
                bool checkFormat)
      : list_(list), nav1_(nav1), nav2_(nav2), trim_(trim), checkFormat_(checkFormat), pieces_(splitPieces(t)) {}

  void run(int32_t& lengthChange, int32_t& linesChange, bool& removedDyn) {
    plan();
    unfoldAround(nav1_);
    unfoldAround(nav2_);
    list_.fModified = true;
    list_.ExtendMods(p1_, nav1_.getParLine(), p2_);
    if (o1_ != nav1_.getParOffset()) nav1_.setParOffset(o1_);
    snapshot();
    if (multi()) replaceParagraphs();
    else editParagraph();
    finish();
    lengthChange = lengthChange_;
    linesChange = linesChange_;
    removedDyn = removedDyn_;
  }

 private:
  bool multi() const { return p1_ != p2_ || pieces_.size() > 1; }
  // No hidden text is edited: the collapsed blocks holding the navigator open first.
  void unfoldAround(TZorvaNavigator& nav) {
    const int32_t p = nav.getParNumber();
    for (int32_t level = 1; level <= zmsGetParBlockLevel(list_.par(p)); ++level)
      if (zmsGetParCollapsed(list_.par(p), level)) list_.CollapseExpandPar(p, level, level, false);
    if (HasCollapsedRuns(list_.par(p))) nav.ExpandAllLevels();
  }
  int32_t breaks() const { return static_cast<int32_t>(pieces_.size()) - 1; }

  // Everything that decides the result, found without changing anything, so that a text
  // too long is refused with the store, the navigators and the counters untouched.
  void plan() {
    p1_ = nav1_.getParNumber();
    o1_ = nav1_.getParOffset();
    p2_ = nav2_.getParNumber();
    o2_ = nav2_.getParOffset();
    P1_ = list_.par(p1_);
    P2_ = list_.par(p2_);
    const bool staticFormat = list_.fStaticFormat;
    if (trim_) {
      const UnicodeView first = pieces_.front();
      // A blank first piece before a break would leave the blanks already in front of o1_ at the
      // end of a line, so the range grows back over them: after "ab" and two blanks, o1_ goes from
      // 4 to 2.
      if (breaks() > 0 && trimRight(first).empty())
        while (o1_ > 0 && isBlank(P1_->ParText[o1_ - 1])) --o1_;
      // Pieces that end at a break lose their trailing blanks. The last piece keeps its own when
      // text follows it, since there they separate words.
      const bool textFollows = o2_ < GetParLength(P2_);
      for (size_t k = 0; k < pieces_.size(); ++k)
        if (k + 1 < pieces_.size() || !textFollows) pieces_[k] = trimRight(pieces_[k]);
    }
    TZorvaFontStyles f;
    if (staticFormat) {
      // Codes of the inserted and of the removed text go into the same set. Removing one bold code
      // and inserting another cancel out, and only a difference between the two needs a restoring
      // code.
      for (UnicodeView piece : pieces_) toggleCodes(f, piece);
      for (int32_t p = p1_; p <= p2_; ++p) {
        const UnicodeView text = parText(list_.par(p));
        const size_t from = p == p1_ ? static_cast<size_t>(o1_) : 0;
        const size_t to = p == p2_ ? std::min(static_cast<size_t>(o2_), text.size()) : text.size();
        if (from < to) toggleCodes(f, text.substr(from, to - from));
      }
    }
    if (checkFormat_ && !f.empty()) restore_ = restoringCodes(f);

    const int64_t tail = GetParLength(P2_) - std::min(o2_, GetParLength(P2_));
    const int64_t restore = static_cast<int64_t>(restore_.size());
    // A paragraph break counts as two positions although no break character is stored in the
    // texts. The pieces "ab" and "c" without restoring codes give 2 + 2 + 1 = 5.
    int64_t inserted = restore + 2 * breaks();
    for (UnicodeView piece : pieces_) inserted += static_cast<int64_t>(piece.size());
    // Measured from o1_ and not from Nav1, which still stands at its position before trimming.
    const int64_t removed = static_cast<int64_t>(nav2_.getPos()) - (list_.getStartOffset(p1_) + o1_);
    if (static_cast<int64_t>(list_.fTextLen) - removed + inserted > kMaxCount) throw Exception(msg::TextTooLong);
    if (!multi()) {
      checkLength(o1_ + static_cast<int64_t>(pieces_[0].size()) + restore + tail);
      return;
    }
    if (breaks() == 0) {
      // Without a break the joined paragraphs become a single one, holding the head, the piece,
      // the restoring codes and the tail.
      checkLength(o1_ + static_cast<int64_t>(pieces_[0].size()) + restore + tail);
      return;
    }
    // With breaks, the head stays with the first piece, and the restoring codes and the tail go to
    // the last one; those between stand alone. Each is checked by itself because each gets its own
    // buffer.
    checkLength(o1_ + static_cast<int64_t>(pieces_.front().size()));
    for (size_t k = 1; k + 1 < pieces_.size(); ++k) checkLength(static_cast<int64_t>(pieces_[k].size()));
    checkLength(static_cast<int64_t>(pieces_.back().size()) + restore + tail);
  }

  void snapshot() {
    d_ = nav2_.getPos() - nav1_.getPos();
    l1_ = nav1_.getParLine();
    l2_ = nav2_.getParLine();
    runAtNav1_ = nav1_.getDynAttr();
    nav1DynNb_ = nav1_.getDynNb();
    // Steps past runs beginning exactly at the end of the range, so that nav2DynNb_ counts them
    // among the runs to remove.
    nav2_.RightOfDyn();
    nav2DynNb_ = nav2_.getDynNb();
    if (p1_ != p2_) {
      // Across paragraphs the lost runs are those of the first from nav1DynNb_ on, those of the
      // last before nav2DynNb_, and all in between.
      removedDyn_ = GetDynCount(P1_) > nav1DynNb_ || (nav2DynNb_ > 0);
      for (int32_t p = p1_ + 1; p < p2_ && !removedDyn_; ++p) removedDyn_ = GetDynCount(list_.par(p)) > 0;
    } else {
      removedDyn_ = nav2DynNb_ > nav1DynNb_;
    }
  }

  // ---- one paragraph, no break inserted
  void editParagraph() {
    ParInfo* par = P1_;
    const UnicodeView piece = pieces_[0];
    const int32_t inserted = static_cast<int32_t>(piece.size() + restore_.size());
    const int32_t oldLength = GetParLength(par);
    const int32_t n = oldLength - (o2_ - o1_) + inserted;
    lengthChange_ = inserted - d_;

    MakeOwnTextBuffer(&list_, p1_, par);
    // Runs beginning at o2 go with the replaced text.
    NoteParChange(par, {o1_, oldLength - o2_ - (nav2DynNb_ > nav1DynNb_ ? 1 : 0)});
    if (GetDynCount(par) > 0) {
      // The runs of the replaced range go; the later ones shift with their characters.
      TDynInfoArray& runs = DynRunsToChange(par);
      runs.Erase(static_cast<size_t>(nav1DynNb_), static_cast<size_t>(nav2DynNb_));
      runs.ShiftFrom(static_cast<size_t>(nav1DynNb_), lengthChange_);
    }

    char16_t* text = par->ParText;
    const int32_t capacity = TextBufferCapacity(text);
    const int32_t tailLength = oldLength - o2_;
    if (n < capacity && capacity < n + n / 8) {
      std::memmove(text + o1_ + inserted, text + o2_, static_cast<size_t>(tailLength) * sizeof(char16_t));
    } else if (n > 0) {
      char16_t* fresh = newTextBuffer(n);
      std::copy_n(text, o1_, fresh);
      std::copy_n(text + o2_, tailLength, fresh + o1_ + inserted);
      FreeTextBuffer(text);
      text = fresh;
    } else {
      FreeTextBuffer(text);
      text = nullptr;
    }
    if (text != nullptr) {
      std::copy(piece.begin(), piece.end(), text + o1_);
      std::copy(restore_.begin(), restore_.end(), text + o1_ + piece.size());
      text[n] = 0;
    }
    par->ParText = text;
    SetParLength(par, n);
    adjustLines(par, n);
  }

  // Shifts the line records so that formatting can restart at the first touched line.
  void adjustLines(ParInfo* par, int32_t n) {
    if (!par->extended()) return;
    TLinesList lines;
    lines.LLPar = par;
    const int32_t count = lines.getCount();
    const int32_t cut = o1_ + static_cast<int32_t>(pieces_[0].size() + restore_.size());
    // With runs removed, the records after the first touched line are dropped and that line takes
    // the rest of the text. For l1_ = 1 and 5 lines, 2 remain and linesChange_ is -3.
    if (removedDyn_) {
      lines.setCount(l1_ + 1);
      lines.GetLinesPointer(l1_)->Stop = n;
      linesChange_ = l1_ + 1 - count;
      if (!par->ParState.contains(zmpHidden)) v_ = linesChange_;
      list_.fNoCompleteFormat = false;
      return;
    }
    if (l1_ < l2_) {
      lines.GetLinesPointer(l1_)->Stop = cut;
      for (int32_t l = l1_ + 1; l < l2_; ++l) *lines.GetLinesPointer(l) = {cut, cut, 0, 0, 0, 0, cut, {}, 0, false};
      LineInfo* last = lines.GetLinesPointer(l2_);
      last->Start = cut;
      last->Stop += lengthChange_;
    } else {
      lines.GetLinesPointer(l1_)->Stop += lengthChange_;
    }
    for (int32_t l = l2_ + 1; l < count; ++l) {
      LineInfo* line = lines.GetLinesPointer(l);
      line->Start += lengthChange_;
      line->Stop += lengthChange_;
      line->JustifyStart += lengthChange_;
    }
    list_.fNoCompleteFormat = true;
  }

  // ---- breaks inserted or paragraphs joined
  void replaceParagraphs() {
    const int32_t i = breaks();
    linesChange_ = v_ = i + 1;
    const bool staticFormat = list_.fStaticFormat;
    // The new paragraphs copy P1's block state, with the blocks starting inside P1 unfolded.
    if (!P1_->ParState.contains(zmpHidden))
      for (int32_t level = zmsGetParBlockStartLevel(P1_) + 1; level <= zmsGetParBlockLevel(P1_); ++level)
        SetParCollapsed(P1_, level, false);

    lengthChange_ = static_cast<int32_t>(pieces_[0].size());
    for (int32_t k = 1; k <= i; ++k) lengthChange_ += static_cast<int32_t>(pieces_[static_cast<size_t>(k)].size()) + 2;
    lengthChange_ += static_cast<int32_t>(restore_.size()) - d_;

    // The new records, built aside and moved into place once.
    std::vector<ParInfo> fresh(pieces_.size());
    const TParStates own = packs() ? TParStates{} : TParStates{zmpOwnTextBuffer};
    const TParStates firstStates = own + (P1_->ParState * TParStates{zmpNoWrap, zmpHidden});
    const bool hidden = P1_->ParState.contains(zmpHidden);
    TZorvaFontStyles style = GetStartAttrib(P1_);
    DynInfoRec* sharedStart = nullptr;  // start record of the second to last new paragraphs
    if (i > 0) {
      if (nav1DynNb_ > 0) {
        if (isDynActive(runAtNav1_)) {
          sharedStart = new DynInfoRec(runAtNav1_);
          sharedStart->DynOffset = 0;
        }
      } else {
        sharedStart = GetStartDynAttrib(P1_);
      }
    }
    const std::array<UnicodeView, 4> firstParts = partsOf(0);
    char16_t* const reused = reusableBuffer(sizeOf(firstParts));
    for (int32_t k = 0; k <= i; ++k) {
      ParInfo& rec = fresh[static_cast<size_t>(k)];
      rec.ParState = k == 0 ? firstStates : (hidden ? own + TParStates{zmpHidden} : own);
      rec.BlockState = P1_->BlockState - TBlockStates{zmbEndBlock, zmbStartBlock};
      // The paragraph's text, written straight into its buffer (P1's own buffer, when the
      // first paragraph keeps it, once the later ones took P1's text from it).
      const std::array<UnicodeView, 4> parts = partsOf(k);
      const size_t size = sizeOf(parts);
      const auto n = static_cast<int32_t>(size);
      if (k == 0 && reused != nullptr) {
        rec.ParText = reused;
        rec.ParState += TParStates{zmpOwnTextBuffer};
      } else {
        rec.ParText = textRoom(k, n);
        writeText(rec.ParText, parts);
      }
      SetParLength(&rec, n);
      LineInfo first = CompactFirstLine(n, 0);
      first.StartAttrib = staticFormat ? style : TZorvaFontStyles{};
      SetFirstLine(&rec, first);
      if (staticFormat)
        for (const UnicodeView part : parts) toggleCodes(style, part);
      if (zmsGetParBlockLevel(P1_) > 1) {
        SetParExtras(&rec);
        rec.ParExtra->BlocksCollapsed = P1_->extended() ? P1_->ParExtra->BlocksCollapsed : 0;
      }
    }
    if (reused != nullptr) {
      writeText(reused + o1_, {UnicodeView(), firstParts[1], firstParts[2], firstParts[3]});
      P1_->ParText = nullptr;  // the first new paragraph's now
      P1_->ParState.exclude(zmpOwnTextBuffer);
    }
    // The runs kept move over whole (P1's before Nav1, P2's from Nav2 on); the first new
    // paragraph also gets P1's start record, object, block start and flags.
    const int32_t shift = (i > 0 ? 0 : o1_) + static_cast<int32_t>(pieces_.back().size()) - o2_;
    auto [headRuns, tailRuns] = takeKeptRuns(shift);
    ParInfo& first = fresh.front();
    if (!headRuns.empty()) SetParDyns(&first, std::move(headRuns));
    SetStartDynAttrib(&first, GetStartDynAttrib(P1_), false);
    SetParObject(&first, GetParObject(P1_));
    first.ParState += P1_->ParState * TParStates{zmpSSDone, zmpKeywDone};
    keepChangeLog(first);
    if (P1_->BlockState.contains(zmbStartBlock)) SetParBlockStart(&first, zmsGetParBlockStartLevel(P1_));
    for (int32_t k = 1; k <= i; ++k)
      if (sharedStart != nullptr) SetStartDynAttrib(&fresh[static_cast<size_t>(k)], sharedStart, false);
    // Last new paragraph: P2's runs after Nav2, shifted to stay on their characters.
    if (!tailRuns.empty()) DynRunsToChange(&fresh.back()).AppendMoved(std::move(tailRuns), 0);
    for (int32_t p = p1_; p <= p2_; ++p) list_.ReleaseSharedText(list_.par(p));
    relink(fresh);
  }

  // The first new paragraph goes on with P1's change log: what was kept of P1's layout
  // before Nav1 stays valid.
  void keepChangeLog(ParInfo& first) {
    if (!P1_->extended() || !P1_->ParExtra->Changes) return;
    SetParExtras(&first);
    first.ParExtra->Changes = std::move(P1_->ParExtra->Changes);
    NoteParChange(&first, {o1_, -1});
  }

  bool packs() const { return breaks() + 1 >= kPackedParagraphs; }

  // P1's own buffer when the first new paragraph (n units) keeps it: it fits, fills at least
  // a quarter of it, and no shared buffers are filled.
  char16_t* reusableBuffer(size_t n) const {
    char16_t* buffer = P1_->ParText;
    if (packs() || n == 0 || buffer == nullptr || !P1_->ParState.contains(zmpOwnTextBuffer)) return nullptr;
    const auto capacity = static_cast<size_t>(TextBufferCapacity(buffer));
    return n + 1 <= capacity && n >= capacity / 4 ? buffer : nullptr;
  }

  static void writeText(char16_t* out, const std::array<UnicodeView, 4>& parts) {
    if (out == nullptr) return;
    for (const UnicodeView part : parts) out = std::copy(part.begin(), part.end(), out);
    *out = 0;
  }

  // P1's runs before Nav1 and P2's from Nav2 on (moved by shift), taken out of the records
  // they leave: the runs between go with the replaced text.
  std::pair<TDynInfoArray, TDynInfoArray> takeKeptRuns(int32_t shift) {
    TDynInfoArray head = takeRuns(P1_);
    TDynInfoArray tail =
        p1_ == p2_ ? head.SplitOff(static_cast<size_t>(nav2DynNb_), shift)
                   : takeRuns(P2_).SplitOff(static_cast<size_t>(nav2DynNb_), shift);
    head.Erase(static_cast<size_t>(nav1DynNb_), head.size());
    return {std::move(head), std::move(tail)};
  }
  static TDynInfoArray takeRuns(ParInfo* par) {
    return GetDynCount(par) > 0 ? std::move(DynRunsToChange(par)) : TDynInfoArray();
  }

  // The text of new paragraph k: P1's head before the first piece, restored codes and P2's
  // tail after the last.
  std::array<UnicodeView, 4> partsOf(int32_t k) const {
    const int32_t i = breaks();
    const UnicodeView head = parText(P1_).substr(0, static_cast<size_t>(o1_));
    const UnicodeView tail = parText(P2_).substr(static_cast<size_t>(std::min(o2_, GetParLength(P2_))));
    return {k == 0 ? head : UnicodeView(), pieces_[static_cast<size_t>(k)],
            k == i ? UnicodeView(restore_) : UnicodeView(), k == i ? tail : UnicodeView()};
  }
  static size_t sizeOf(const std::array<UnicodeView, 4>& parts) {
    size_t size = 0;
    for (const UnicodeView part : parts) size += part.size();
    return size;
  }

  // Room for new paragraph k's n characters and NUL: its own buffer with the editing slack
  // when few paragraphs are inserted, a place in a shared buffer when many are.
  char16_t* textRoom(int32_t k, int32_t n) {
    if (n == 0) return nullptr;
    if (!packs()) return newTextBuffer(n);
    if (blockLeft_ < static_cast<size_t>(n) + 1) openBlock(k);
    char16_t* room = blockNext_;
    blockNext_ += n + 1;
    blockLeft_ -= static_cast<size_t>(n) + 1;
    return room;
  }

  // A shared buffer for the texts of new paragraphs k and on, as many as fill about one
  // buffer (at least paragraph k), counting them as its users.
  void openBlock(int32_t k) {
    size_t units = 0;
    int32_t users = 0;
    for (int32_t j = k; j <= breaks(); ++j) {
      const size_t n = sizeOf(partsOf(j));
      if (n == 0) continue;
      if (users > 0 && units + n + 1 > static_cast<size_t>(kSharedBufferChars)) break;
      units += n + 1;
      ++users;
    }
    blockNext_ = AllocSharedBuffer(units);
    blockLeft_ = units;
    list_.fBufferList.Add(blockNext_, units, users);
  }

  // Puts the new records in place of P1..P2 and settles block levels and numbering.
  void relink(std::vector<ParInfo>& fresh) {
    const int32_t i = breaks();
    const int32_t j = p2_;
    const int32_t m = (i + 1) - (j - p1_ + 1);
    if (list_.fUpdateStartPar > p1_) list_.fUpdateStartPar = list_.fUpdateStartPar > j ? list_.fUpdateStartPar + m : p1_;
    list_.fUpdateStopPar = list_.fUpdateStopPar > j ? list_.fUpdateStopPar + m : p1_ + i;

    // Release the replaced records, noting the lowest level among them and the end level.
    int32_t lowest = zmsGetParBlockLevel(list_.par(p1_));
    const int32_t endLevel = zmsGetParBlockEndLevel(list_.par(j));
    const int32_t startOffset = list_.getStartOffset(p1_);
    int32_t startLine = list_.getStartLine(p1_);
    for (int32_t p = p1_; p <= j; ++p) {
      ParInfo* old = list_.par(p);
      lowest = std::min(lowest, zmsGetParBlockLevel(old));
      linesChange_ -= GetLineCount(old);
      if (!old->ParState.contains(zmpHidden)) v_ -= GetLineCount(old);
      FreeParResources(old);
    }
    SetParBlockEnd(&fresh.back(), std::min(lowest, endLevel));  // where the replaced records ended

    if (m > 0) list_.InsertElements(j + 1, m);
    else if (m < 0) list_.DeleteElements(j + 1 + m, -m);
    int32_t offset = startOffset;
    for (int32_t k = 0; k <= i; ++k) {
      const int32_t index = p1_ + k;
      *list_.par(index) = fresh[static_cast<size_t>(k)];
      list_.setStartOffset(index, offset);
      list_.setStartLine(index, startLine);
      offset += GetParLength(list_.par(index)) + 2;
      if (list_.par(index)->ParState.contains(zmpHidden)) --v_;
      else ++startLine;
    }
    const int32_t next = p1_ + i + 1;
    if (lowest < endLevel && next < list_.getCount()) {
      ParInfo* following = list_.par(next);
      SetParBlockStart(following, lowest);
      if (!following->ParState.contains(zmpHidden)) {
        list_.fModStopPar = std::max(list_.fModStopPar, next - m);
      } else if (!zmsGetParCollapsed(following, lowest)) {
        following->ParState.exclude(zmpHidden);
        list_.fModStopPar = std::max(list_.fModStopPar, next - m);
        ++v_;
        list_.setStartLine(next, list_.getStartLine(next) - 1);
      }
    }
    list_.fModStopPar += m;
    const int32_t newCount = list_.getCount();
    if (newCount + newCount / 16 + 8 < list_.getCapacity()) list_.setCapacity(newCount + newCount / 32 + 4);
  }

  void finish() {
    const int32_t i = multi() ? breaks() : 0;
    // Paragraphs behind the edit only shift; the edited ones already have their offsets and start
    // lines.
    if (lengthChange_ != 0 || v_ != 0) list_.UpdateOffsetsLines(p1_ + i + 1, lengthChange_, v_);
    list_.fModLinesOffset += v_;
    list_.fTextLen += lengthChange_;
    list_.fTrueLineCount += linesChange_;
    list_.fVisibleLineCount += v_;

    nav1_.moveTo(p1_, o1_);
    // The runs before Nav1 were kept, so their count is still right.
    nav1_.fDynNb = nav1DynNb_;
    if (multi() && i > 0) {
      nav2_.moveTo(p1_ + i, static_cast<int32_t>(pieces_.back().size() + restore_.size()));
      // The last new paragraph took over only runs from behind Nav2 and has one line, so both
      // indexes are zero.
      nav2_.fDynNb = 0;
      nav2_.fParLine = 0;
    } else {
      nav2_.Assign(nav1_);
      nav2_.fParLine = -1;
      // d_ + lengthChange_ is the length of the inserted text with its restoring codes: 3 units
      // replaced by 5 give 3 + 2. The line is forgotten above because that text may reach into
      // another one.
      nav2_.fOffset += d_ + lengthChange_;
      nav2_.fPos += d_ + lengthChange_;
    }
  }

  TParagraphsList& list_;
  TZorvaNavigator& nav1_;
  TZorvaNavigator& nav2_;
  const bool trim_;
  const bool checkFormat_;
  // Views into the caller's text, not copies. That text must not lie in a paragraph being edited,
  // whose buffer may be moved or freed before the pieces are copied.
  std::vector<UnicodeView> pieces_;
  UnicodeString restore_;

  int32_t p1_ = 0, o1_ = 0, p2_ = 0, o2_ = 0;
  ParInfo* P1_ = nullptr;
  ParInfo* P2_ = nullptr;
  int32_t d_ = 0, l1_ = 0, l2_ = 0;
  DynInfoRec runAtNav1_;
  int32_t nav1DynNb_ = 0, nav2DynNb_ = 0;
  int32_t lengthChange_ = 0, linesChange_ = 0, v_ = 0;
  bool removedDyn_ = false;
  char16_t* blockNext_ = nullptr;  // the free part of the shared buffer being filled
  size_t blockLeft_ = 0;
};

// Afterwards Nav1 stands before the inserted text and Nav2 behind it and its restoring codes.
void TParagraphsList::InsertBuf(UnicodeView t, TZorvaNavigator& Nav1, TZorvaNavigator& Nav2, bool TrimSpaces,
                                bool CheckFormat, int32_t& LengthChange, int32_t& LinesChange, bool& RemovedDyn) {
  TTextReplacer(*this, t, Nav1, Nav2, TrimSpaces, CheckFormat).run(LengthChange, LinesChange, RemovedDyn);
}

}  // namespace zorva
