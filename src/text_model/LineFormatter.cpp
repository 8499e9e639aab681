#include "text_model/LineFormatter.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "platform/graphics/Canvas.h"
#include "text_model/DynRecords.h"
#include "text_model/ExtFontStyles.h"
#include "text_model/FormatCache.h"
#include "text_model/ParAccessors.h"
#include "text_model/ParagraphsList.h"
#include "text_model/TextScan.h"

namespace zorva {

namespace {

constexpr bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }
// Blanks and style codes are all below this.
constexpr char16_t kFirstPlainChar = u' ' + 1;

int32_t saturate(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t pieceLimit(int32_t maxChunk) { return std::clamp(maxChunk, 1, TCanvas::kMaxExtentChars); }

// 0 when the measurement fails (TextExtent gives a zero size then).
int64_t extentOf(TCanvas& canvas, const char16_t* text, int32_t n) {
  TSize size;
  canvas.TextExtent(text, n, size);
  return size.cx;
}

// The layout fields formatting produces (TotalColumns and Hidden are not its own).
bool sameLayout(const LineInfo& a, const LineInfo& b) {
  return a.Start == b.Start && a.Stop == b.Stop && a.LineWidth == b.LineWidth && a.TotalWidth == b.TotalWidth &&
         a.Spaces == b.Spaces && a.JustifyStart == b.JustifyStart && a.StartAttrib == b.StartAttrib &&
         a.StartDynNb == b.StartDynNb;
}

// WrapWidth, with the control's ColumnWrap.
int32_t wrapWidthFor(const IzmModelHost& host, const ParInfo* par, int32_t availableWidth, int32_t columnWrap) {
  int64_t width;
  if (par->ParState.contains(zmpNoWrap)) {
    width = kNoWrapWidth;
  } else if (WrappingActive(host)) {
    if (columnWrap > 0) width = columnWrap;
    else if (columnWrap < 0) width = -int64_t{columnWrap};
    else width = int64_t{availableWidth} - host.getLeftMargin() - host.getRightMargin();
  } else {
    width = int64_t{kNoWrapWidth} - host.getRightMargin();
  }
  return static_cast<int32_t>(std::clamp<int64_t>(width, 1, kNoWrapWidth));
}

// A line cut inside a word: nothing may be stretched and its end is no break opportunity.
bool isCutLine(const LineInfo& line) { return line.JustifyStart >= line.Stop; }

LineInfo oldLine(const ParInfo* par, int32_t k) {
  return k == 0 ? GetFirstLine(par) : par->ParExtra->Lines[static_cast<size_t>(k - 1)];
}

// Replaces lines from..to of par (which has oldCount lines) with fresh; the paragraph stays
// compact when it can.
void replaceLines(ParInfo* par, int32_t oldCount, int32_t from, int32_t to, const std::vector<LineInfo>& fresh) {
  const int32_t newCount = oldCount - (to - from + 1) + static_cast<int32_t>(fresh.size());
  if (newCount == 1) {
    if (par->extended()) par->ParExtra->Lines.clear();
    SetFirstLine(par, fresh.front());
    return;
  }
  SetParExtras(par);
  auto begin = fresh.begin();
  if (from == 0) par->ParExtra->FirstLine = *begin++;
  std::vector<LineInfo>& lines = par->ParExtra->Lines;
  const auto at = lines.begin() + (std::max(from, 1) - 1);
  lines.insert(lines.erase(at, lines.begin() + to), begin, fresh.end());
}

// One paragraph as one line of no width (no measuring surface).
void makeSingleLine(ParInfo* par) {
  const int32_t length = GetParLength(par);
  LineInfo line = GetFirstLine(par);
  line.Stop = line.JustifyStart = length;
  line.LineWidth = line.TotalWidth = line.TotalColumns = line.Spaces = 0;
  line.StartDynNb = 0;
  if (par->extended()) par->ParExtra->Lines.clear();
  SetFirstLine(par, line);
}

// The lines built by one call, kept allocated from call to call (formatting is not re-entrant);
// at namespace scope, so that taking it needs no guard.
std::vector<LineInfo> keptFreshLines;
std::vector<LineInfo>& freshLines() {
  keptFreshLines.clear();
  return keptFreshLines;
}

// Breaks one paragraph into lines. Lines are built left to right; a line stays open until
// the next word overflows it (it ends at that word) or a word wider than the wrap width is
// cut. Formatting from a later line reopens the line before it in the state it ended with,
// so that blanks and words taken over by that line give what formatting from scratch gives.
class TParFormatter {
 public:
  TParFormatter(IzmModelHost& host, TCanvas& canvas, ParInfo* par, int32_t parNb, int32_t availableWidth,
                int32_t columnWrap)
      : host_(host),
        canvas_(canvas),
        par_(par),
        parNb_(parNb),
        state_(host.getFormatState()),
        text_(par->ParText),
        length_(GetParLength(par)),
        runs_(GetDynArray(par)),
        startRun_(GetStartDynAttrib(par)),
        wrapChars_(host.getWordWrapChars()),
        hasWrapChars_(!wrapChars_.empty()),
        fontStyles_(host.getFontStyles()),
        wrapWidth_(wrapWidthFor(host, par, availableWidth, columnWrap)),
        chunk_(pieceLimit(host.getMaxOneShotChars())),
        columns_(columnWrap > 0),
        staticFormat_(host.getStore().getStaticFormat()),
        oldCount_(GetLineCount(par)) {}

  [[gnu::always_inline]] void Run(bool setupFont, int32_t& startLine, int32_t& lastLine, bool complete, int32_t& lineChange,
           int32_t& newLineCount) {
    requested_ = std::clamp(startLine, 0, oldCount_ - 1);
    complete_ = complete;
    start(setupFont);
    while (!stopped_ && cur_.Pos < length_) {
      if (plainWordsApply()) {
        placePlainWords();
        if (stopped_ || cur_.Pos >= length_) break;
      }
      consumeBlanks();
      if (cur_.Pos >= length_) break;
      if (cur_.Pos >= nextCheckpoint_) {
        recordCheckpoint();
        if (cur_.Pos >= length_) break;
      }
      placeWord();
    }
    if (!stopped_) {
      if (recording_ && fresh_.empty()) recording_->End = checkpointHere();
      endLine(length_, line_.X, line_.X, length_, 0);
    }

    startLine = firstChangedLine();
    replaceLines(par_, oldCount_, replaceFrom_, replaceTo_, fresh_);
    if (recording_) storeCheckpoints();
    lineChange = static_cast<int32_t>(fresh_.size()) - (replaceTo_ - replaceFrom_ + 1);
    lastLine = replaceFrom_ + static_cast<int32_t>(fresh_.size()) - 1;
    newLineCount = oldCount_ + lineChange;
  }

 private:
  struct TCursor {
    int32_t Pos = 0;
    TZorvaFontStyles Style;
    int32_t Run = 0;  // runs beginning at or before Pos
  };
  struct TOpenLine {
    int32_t Start = 0;
    TZorvaFontStyles StartAttrib;
    int32_t StartDynNb = 0;
    int64_t X = 0;            // width so far
    int64_t XWordEnd = 0;     // width up to the end of the last word
    int32_t J = 0;            // justification start: line start or last tab
    int32_t Spaces = 0;       // spaces since J
    int32_t TrailingSpaces = 0;  // of those, the spaces after the last word
  };

  // ---- set-up

  void start(bool setupFont) {
    // A line cut inside a word is rebuilt from the line that holds the word's start.
    int32_t first = requested_;
    while (first > 0 && isCutLine(oldLine(par_, first - 1))) --first;
    const LineInfo from = oldLine(par_, first);
    cur_.Pos = std::clamp(from.Start, 0, length_);
    cur_.Style = from.StartAttrib;
    cur_.Run = runsUpTo(cur_.Pos, true);
    nextBoundary_ = boundaryAfter(cur_.Run);
    if (first > 0) {
      replaceFrom_ = first - 1;
      reopen(oldLine(par_, replaceFrom_));
    } else {
      replaceFrom_ = 0;
      openLine();
    }
    oldIndex_ = replaceFrom_;
    replaceTo_ = oldCount_ - 1;
    if (!columns_) {
      selectedExt_ = currentExtStyle();
      selectedKey_ = fontKey(selectedExt_);
      if (setupFont) selectFont(selectedExt_);
      fontDirty_ = false;  // the selected font is the one in force
    }
    if (first == 0 && length_ >= kCheckpointMinLength) startCheckpoints();
  }

  // ---- checkpoints of a long first line

  TLayoutEnvironment environment() {
    const TFont& font = canvas_.getFont();
    return {&host_,      &canvas_,       wrapWidth_,           tabPitch(),      chunk_,
            columns_,    staticFormat_,  fontStyles_,          wrapChars_,      cur_.Style,
            startRun_->DynStyle,         font.getName(),       font.getHeight(), font.getStyle(),
            state_.RunningSpaceWidth,    state_.SpaceKern};
  }

  // Resumes at the last checkpoint before the change the paragraph still gives and records
  // from there on.
  [[gnu::noinline]] void startCheckpoints() {
    TLayoutEnvironment env = environment();
    TKeptLayout kept = TakeKeptLayout(env, parNb_, par_);
    recording_.emplace(TRecording{std::move(env), std::move(kept.Points), {}, std::move(kept.Later), kept.End});
    nextCheckpoint_ = kCheckpointInterval;
    if (!recording_->Points.empty()) {
      const TLayoutCheckpoint& at = recording_->Points.back();
      restoreCheckpoint(at);
      nextCheckpoint_ = at.Pos + kCheckpointInterval;
    }
    nextCheckpoint_ = std::min(nextCheckpoint_, nextLaterPos());
  }

  void restoreCheckpoint(const TLayoutCheckpoint& at) {
    restore({at.Pos, at.Style, at.Run});
    line_.X = at.X;
    line_.XWordEnd = at.XWordEnd;
    line_.J = at.J;
    line_.Spaces = at.Spaces;
    line_.TrailingSpaces = at.TrailingSpaces;
    if (!columns_ && fontKey(at.SelectedExt) != selectedKey_) selectFont(at.SelectedExt);
  }

  TLayoutCheckpoint checkpointHere() const {
    return {cur_.Pos,   cur_.Style,         cur_.Run, selectedExt_,         line_.X,
            line_.XWordEnd, line_.J, line_.Spaces, line_.TrailingSpaces};
  }

  [[gnu::noinline]] void storeCheckpoints() {
    StoreKeptLayout(recording_->Environment, parNb_, par_, std::move(recording_->Points), recording_->End);
  }

  // Only the open first line is recorded: later lines depend on where earlier ones ended.
  void recordCheckpoint() {
    if (!fresh_.empty()) {
      nextCheckpoint_ = std::numeric_limits<int32_t>::max();
      return;
    }
    if (meetsLaterCheckpoint()) return;
    recording_->Points.push_back(checkpointHere());
    nextCheckpoint_ = std::min(cur_.Pos + kCheckpointInterval, nextLaterPos());
  }

  // ---- meeting the old layout after the change

  int32_t nextLaterPos() {
    std::vector<TLayoutCheckpoint>& later = recording_->Later;
    while (recording_->NextLater < later.size() && later[recording_->NextLater].Pos < cur_.Pos)
      ++recording_->NextLater;
    return recording_->NextLater < later.size() ? later[recording_->NextLater].Pos
                                                : std::numeric_limits<int32_t>::max();
  }

  // At a checkpoint of the old one-line layout after the change, in the state it had there
  // but for the widths and spaces before it: the rest of the line is the old rest, shifted by
  // the difference, as long as no tab follows (tab stops do not shift) and the shifted end
  // still fits. The line then ends at once with the old end state, shifted, and the old
  // checkpoints from here on are recorded shifted likewise.
  bool meetsLaterCheckpoint() {
    if (nextLaterPos() != cur_.Pos) return false;
    const std::vector<TLayoutCheckpoint>& later = recording_->Later;
    const size_t at = recording_->NextLater;
    const TLayoutCheckpoint& old = later[at];
    const TLayoutCheckpoint& end = *recording_->OldEnd;
    const int64_t dx = line_.X - old.X;
    if (old.Style != cur_.Style || old.Run != cur_.Run || old.J != end.J || old.TrailingSpaces != line_.TrailingSpaces ||
        line_.X - line_.XWordEnd != old.X - old.XWordEnd || end.X + dx > wrapWidth_ ||
        (!columns_ && fontKey(old.SelectedExt) != selectedKey_))
      return false;
    const int32_t spaces = line_.Spaces - old.Spaces;
    const auto shifted = [&](TLayoutCheckpoint point) {
      point.X += dx;
      point.XWordEnd += dx;
      point.J = line_.J;
      point.Spaces += spaces;
      return point;
    };
    for (size_t i = at; i < later.size(); ++i) recording_->Points.push_back(shifted(later[i]));
    restoreCheckpoint(shifted(end));
    nextCheckpoint_ = std::numeric_limits<int32_t>::max();
    return true;
  }

  // Runs beginning before pos, or at or before it when inclusive.
  int32_t runsUpTo(int32_t pos, bool inclusive) const {
    if (runs_.empty()) return 0;
    return static_cast<int32_t>(inclusive ? runs_.RunsUpTo(pos) : runs_.RunsBefore(pos));
  }
  int32_t boundaryAfter(int32_t run) const {
    return run < static_cast<int32_t>(runs_.size()) ? runs_.Offset(static_cast<size_t>(run))
                                                    : std::numeric_limits<int32_t>::max();
  }
  // Runs beginning strictly before the cursor.
  int32_t dynBefore(const TCursor& at) const {
    int32_t run = at.Run;
    while (run > 0 && runs_.Offset(static_cast<size_t>(run - 1)) >= at.Pos) --run;
    return run;
  }

  void openLine() { line_ = {cur_.Pos, cur_.Style, dynBefore(cur_), 0, 0, cur_.Pos, 0, 0}; }

  // Continues a stored line in the state it ended with.
  void reopen(const LineInfo& line) {
    int32_t trailing = 0;
    for (int32_t i = line.Stop; i > line.Start; --i) {
      const char16_t c = text_[i - 1];
      if (c == u' ') ++trailing;
      else if (!(staticFormat_ && isStyleCode(c))) break;
    }
    line_ = {line.Start, line.StartAttrib, runsUpTo(line.Start, false), line.TotalWidth, line.LineWidth,
             line.JustifyStart, line.Spaces + trailing, trailing};
  }

  // ---- cursor and font

  void advanceTo(int32_t pos) {
    cur_.Pos = pos;
    if (pos < nextBoundary_) return;
    while (cur_.Run < static_cast<int32_t>(runs_.size()) && runs_.Offset(static_cast<size_t>(cur_.Run)) <= pos)
      ++cur_.Run;
    nextBoundary_ = boundaryAfter(cur_.Run);
    fontDirty_ = true;
  }
  void restore(const TCursor& at) {
    cur_ = at;
    nextBoundary_ = boundaryAfter(cur_.Run);
    fontDirty_ = true;
  }
  void toggleStyle(char16_t code) {
    XORStyleCode(cur_.Style, code);
    fontDirty_ = true;
  }

  int32_t currentExtStyle() const {
    const DynInfoRec& run = cur_.Run > 0 ? runs_[static_cast<size_t>(cur_.Run - 1)] : *startRun_;
    return AttrToExtFontStyles(fontStyles_, cur_.Style, run.DynStyle);
  }
  static int32_t fontKey(int32_t extStyle) { return extStyle & ~kExtHighlight; }
  void selectFont(int32_t extStyle) {
    selectedExt_ = extStyle;
    selectedKey_ = fontKey(extStyle);
    host_.SetupFont(canvas_, extStyle);
    takeSpaceMetrics();
  }
  // The space metrics of the selected font, measured unless the canvas still has the font
  // they were last measured in. A failed measurement is not kept.
  void takeSpaceMetrics() {
    TSpaceMetricsMemo& memo = SpaceMetricsMemo();
    const uint64_t generation = canvas_.getFontGeneration();
    if (memo.Canvas == &canvas_ && memo.FontGeneration == generation) {
      state_.RunningSpaceWidth = memo.RunningSpaceWidth;
      state_.SpaceKern = memo.SpaceKern;
      return;
    }
    if (MeasureSpaceMetrics(canvas_, state_)) memo = {&canvas_, generation, state_.RunningSpaceWidth, state_.SpaceKern};
    else memo = {};
  }
  // Selects the font in force at the cursor when its metrics differ from the selected one.
  void ensureFont() {
    if (!fontDirty_) return;
    fontDirty_ = false;
    const int32_t ext = currentExtStyle();
    if (fontKey(ext) != selectedKey_) selectFont(ext);
  }

  // ---- measuring

  bool isWrapChar(char16_t c) const { return hasWrapChars_ && wrapChars_.find(c) != UnicodeString::npos; }
  bool endsWord(int32_t p, int32_t wordStart) const {
    return isBlank(text_[p]) || (p > wordStart && isWrapChar(text_[p - 1]));
  }
  int64_t kern() const { return columns_ ? 0 : state_.SpaceKern; }

  // The end of the piece of a word measured in one call from p: up to a blank, a style code,
  // a run boundary, just after a word-wrap character, or chunk_ units.
  int32_t pieceEnd(int32_t p) const {
    const int32_t hard = std::min(length_, nextBoundary_);
    const int32_t cap = p + std::min(chunk_, hard - p);
    int32_t end = p;
    while (end < cap) {
      if (!hasWrapChars_) end = static_cast<int32_t>(FindUnitAtMost(text_, static_cast<size_t>(end),
                                                                     static_cast<size_t>(cap), kFirstPlainChar - 1));
      if (end >= cap) break;
      const char16_t c = text_[end];
      if (c < kFirstPlainChar && (isBlank(c) || (staticFormat_ && isStyleCode(c)))) break;
      ++end;
      if (hasWrapChars_ && isWrapChar(c)) return end;
    }
    if (end == p + chunk_ && end < hard && end - p > 1 && isHighSurrogate(text_[end - 1]) &&
        isLowSurrogate(text_[end]))
      --end;
    return end;
  }
  int64_t width(int32_t from, int32_t to) {
    if (columns_) return to - from;
    ensureFont();
    return extentOf(canvas_, text_ + from, to - from);
  }

  // The distance of tab stops (none when not above 0), read when a paragraph needs it.
  int64_t tabPitch() {
    if (!tabPitch_) {
      const int32_t tabs = host_.getTabStops();
      if (columns_) tabPitch_ = std::max(tabs, 0);
      else tabPitch_ = tabs > 0 ? int64_t{tabs} * host_.getSpaceWidth() : -int64_t{tabs};
    }
    return *tabPitch_;
  }
  int64_t nextTabStop(int64_t x) {
    const int64_t pitch = tabPitch();
    if (pitch <= 0) return x;
    const int64_t q = x >= 0 ? x / pitch : -((-x + pitch - 1) / pitch);
    return (q + 1) * pitch;
  }

  // ---- phases

  void consumeBlanks() {
    while (cur_.Pos < length_) {
      const char16_t c = text_[cur_.Pos];
      if (c == u' ') {
        if (columns_) {
          line_.X += 1;
        } else {
          ensureFont();
          line_.X += state_.RunningSpaceWidth;
        }
        ++line_.Spaces;
        ++line_.TrailingSpaces;
      } else if (c == u'\t') {
        line_.X = nextTabStop(line_.X);
        line_.J = cur_.Pos;
        line_.Spaces = line_.TrailingSpaces = 0;
      } else if (staticFormat_ && isStyleCode(c)) {
        toggleStyle(c);
      } else {
        return;
      }
      advanceTo(cur_.Pos + 1);
    }
  }

  // Measures the word at the cursor and moves past it; stops early once the word alone is
  // wider than the wrap width (tooWide), since then only its start matters.
  int64_t measureWord(bool& tooWide) {
    const int32_t wordStart = cur_.Pos;
    int64_t sum = 0;
    tooWide = false;
    while (cur_.Pos < length_ && !endsWord(cur_.Pos, wordStart)) {
      const int32_t p = cur_.Pos;
      if (staticFormat_ && isStyleCode(text_[p])) {
        toggleStyle(text_[p]);
        advanceTo(p + 1);
        continue;
      }
      const int32_t end = pieceEnd(p);
      sum += width(p, end);
      advanceTo(end);
      if (sum - kern() > wrapWidth_) {
        tooWide = true;
        break;
      }
    }
    return std::max<int64_t>(0, sum - kern());
  }

  void placeWord() {
    const TCursor wordStart = cur_;
    const int64_t xBefore = line_.X;
    bool tooWide = false;
    const int64_t wordWidth = measureWord(tooWide);
    placeMeasuredWord(wordStart, xBefore, wordWidth, tooWide);
  }

  // The common case of the two phases in one tight loop: spaces, and words of characters
  // above the blanks that end at a blank or the paragraph end. Stops, for the general phases
  // to take over, at anything else (a tab, a style code, another control character, a
  // word-wrap character, a word cut by the piece limit or a run boundary, a checkpoint) and
  // after a word that does not fit. Pixel mode needs the font in force selected, as it is
  // again after a run boundary before a space or a character. Kept out of line: inlined into
  // the paragraph's code, its loop state no longer fits the registers.
  bool plainWordsApply() const { return !hasWrapChars_ && (columns_ || !fontDirty_); }
  [[gnu::noinline]] void placePlainWords() {
    const char16_t* const text = text_;
    int32_t pos = cur_.Pos;
    int64_t x = line_.X;
    const auto enterRun = [&] {
      plainLimit_ = std::min({length_, nextBoundary_, nextCheckpoint_});
      spaceAdvance_ = columns_ ? 1 : state_.RunningSpaceWidth;
      wordKern_ = kern();
    };
    const auto sync = [&] {
      line_.X = x;
      advanceTo(pos);
    };
    enterRun();
    for (;;) {
      if (pos >= plainLimit_) {
        if (pos >= length_ || pos >= nextCheckpoint_ || (text[pos] < kFirstPlainChar && text[pos] != u' ')) break;
        sync();
        if (!columns_) ensureFont();
        enterRun();
        continue;
      }
      if (text[pos] == u' ') {
        x += spaceAdvance_;
        ++line_.Spaces;
        ++line_.TrailingSpaces;
        ++pos;
        continue;
      }
      if (text[pos] < kFirstPlainChar) break;
      const auto end = static_cast<int32_t>(
          FindUnitAtMost(text, static_cast<size_t>(pos), static_cast<size_t>(plainLimit_), kFirstPlainChar - 1));
      if (end - pos > chunk_) break;
      // What ends the word: the paragraph end, a tab (the general phases take it), or a space.
      bool spaceFollows = false;
      if (end < length_) {
        const char16_t next = text[end];
        if (next == u' ') spaceFollows = end < plainLimit_;
        else if (next != u'\t') break;
      }
      const int64_t wordWidth =
          columns_ ? end - pos : std::max<int64_t>(0, extentOf(canvas_, text + pos, end - pos) - wordKern_);
      if (x + wordWidth > wrapWidth_) {
        const TCursor wordStart{pos, cur_.Style, cur_.Run};
        const int64_t xBefore = x;
        pos = end;
        sync();
        placeMeasuredWord(wordStart, xBefore, wordWidth, wordWidth > wrapWidth_);
        return;
      }
      x += wordWidth;
      line_.XWordEnd = x;
      // The space that usually follows, without another round.
      if (spaceFollows) {
        x += spaceAdvance_;
        ++line_.Spaces;
        line_.TrailingSpaces = 1;
        pos = end + 1;
      } else {
        line_.TrailingSpaces = 0;
        pos = end;
      }
    }
    sync();
  }

  // Places a measured word that starts at wordStart (the cursor is past it): on the open
  // line when it fits, else on the next line or cut.
  void placeMeasuredWord(const TCursor& wordStart, int64_t xBefore, int64_t wordWidth, bool tooWide) {
    if (xBefore + wordWidth <= wrapWidth_) {
      line_.X = line_.XWordEnd = xBefore + wordWidth;
      line_.TrailingSpaces = 0;
      return;
    }
    if (wordStart.Pos == line_.Start) {
      restore(wordStart);
      cutWord();
      return;
    }
    endLine(wordStart.Pos, line_.XWordEnd, xBefore, line_.J, line_.Spaces - line_.TrailingSpaces);
    checkEarlyStop(wordStart);
    if (stopped_) return;
    if (tooWide) {
      restore(wordStart);
      openLine();
      cutWord();
      return;
    }
    line_ = {wordStart.Pos, wordStart.Style, dynBefore(wordStart), wordWidth, wordWidth, wordStart.Pos, 0, 0};
  }

  // The word at the start of the open line is wider than the wrap width: each line takes the
  // code points that fit, at least one, and never half of a surrogate pair. Its last piece
  // stays on the open line.
  void cutWord() {
    const int32_t wordStart = cur_.Pos;
    int64_t taken = 0;
    bool any = false;
    while (cur_.Pos < length_ && !endsWord(cur_.Pos, wordStart)) {
      const int32_t p = cur_.Pos;
      const char16_t c = text_[p];
      if (staticFormat_ && isStyleCode(c)) {
        toggleStyle(c);
        advanceTo(p + 1);
        continue;
      }
      const int32_t n = isHighSurrogate(c) && p + 1 < length_ && isLowSurrogate(text_[p + 1]) ? 2 : 1;
      const int64_t w = width(p, p + n);
      if (any && taken + w > wrapWidth_) {
        endLine(p, taken, taken, p, 0);
        checkEarlyStop(cur_);
        if (stopped_) return;
        openLine();
        taken = 0;
        any = false;
      }
      taken += w;
      any = true;
      advanceTo(p + n);
    }
    line_.X = line_.XWordEnd = taken;
    line_.TrailingSpaces = 0;
  }

  // ---- results

  void endLine(int32_t stop, int64_t lineWidth, int64_t totalWidth, int32_t justifyStart, int32_t spaces) {
    LineInfo& line = fresh_.emplace_back();
    line.Start = line_.Start;
    line.Stop = stop;
    line.LineWidth = saturate(lineWidth);
    line.TotalWidth = saturate(totalWidth);
    line.Spaces = spaces;
    line.JustifyStart = justifyStart;
    line.StartAttrib = line_.StartAttrib;
    line.StartDynNb = static_cast<uint32_t>(line_.StartDynNb);
    if (line.LineWidth > state_.MaxLineWidth) {
      state_.MaxLineWidth = line.LineWidth;
      if (!host_.getWordWrap() || columns_) state_.MaxLineNumber = host_.getStore().getStartLine(parNb_);
    }
  }

  // After a line ending at `at`: the old lines from there on are still valid when an old line
  // beyond the requested start line ends there too and the next one starts in the same state.
  // (The old lines up to the requested one may have been shifted by an edit and prove nothing.)
  void checkEarlyStop(const TCursor& at) {
    if (complete_) return;
    while (oldIndex_ < oldCount_ && oldLine(par_, oldIndex_).Stop < at.Pos) ++oldIndex_;
    if (oldIndex_ <= requested_ || oldIndex_ >= oldCount_ - 1) return;
    if (oldLine(par_, oldIndex_).Stop != at.Pos) return;
    const LineInfo next = oldLine(par_, oldIndex_ + 1);
    if (next.Start != at.Pos || next.StartAttrib != at.Style || next.StartDynNb != static_cast<uint32_t>(dynBefore(at)))
      return;
    stopped_ = true;
    replaceTo_ = oldIndex_;
  }

  // The first rebuilt line before the requested one that differs from the old one.
  int32_t firstChangedLine() const {
    for (int32_t k = replaceFrom_; k < requested_; ++k) {
      const size_t i = static_cast<size_t>(k - replaceFrom_);
      if (i >= fresh_.size() || !sameLayout(fresh_[i], oldLine(par_, k))) return k;
    }
    return requested_;
  }

  IzmModelHost& host_;
  TCanvas& canvas_;
  ParInfo* par_;
  int32_t parNb_;
  TzmFormatState& state_;
  const char16_t* text_;
  int32_t length_;
  const TDynInfoArray& runs_;
  const DynInfoRec* startRun_;
  const UnicodeString& wrapChars_;
  bool hasWrapChars_;
  TZorvaFontStyles fontStyles_;
  int64_t wrapWidth_;
  int32_t chunk_;
  bool columns_;
  bool staticFormat_;
  std::optional<int64_t> tabPitch_;
  int32_t oldCount_;

  int32_t requested_ = 0;
  bool complete_ = true;
  TCursor cur_;
  int32_t nextBoundary_ = 0;
  int32_t plainLimit_ = 0;    // the paragraph end, the next run boundary or checkpoint
  int64_t spaceAdvance_ = 0;  // the width of a space, and
  int64_t wordKern_ = 0;      // taken from a word, in the font of the plain words
  bool fontDirty_ = true;
  int32_t selectedKey_ = -1;
  int32_t selectedExt_ = 0;
  struct TRecording {
    TLayoutEnvironment Environment;
    std::vector<TLayoutCheckpoint> Points;
    std::optional<TLayoutCheckpoint> End;  // of the line, when the paragraph is one line
    std::vector<TLayoutCheckpoint> Later;  // of the old layout after the change
    std::optional<TLayoutCheckpoint> OldEnd;
    size_t NextLater = 0;
  };
  std::optional<TRecording> recording_;  // checkpoints of a long first line
  int32_t nextCheckpoint_ = std::numeric_limits<int32_t>::max();
  TOpenLine line_;
  std::vector<LineInfo>& fresh_ = freshLines();
  int32_t replaceFrom_ = 0;
  int32_t replaceTo_ = 0;
  int32_t oldIndex_ = 0;
  bool stopped_ = false;
};

}  // namespace

int32_t MeasurePieceLength(const char16_t* text, int32_t length, int32_t maxChunk) {
  int32_t n = std::min(length, pieceLimit(maxChunk));
  if (n < length && n > 1 && isHighSurrogate(text[n - 1]) && isLowSurrogate(text[n])) --n;
  return n;
}

int32_t GetTextWidth(TCanvas& canvas, const char16_t* text, int32_t length, int32_t maxChunk) {
  int64_t sum = 0;
  while (length > 0) {
    const int32_t n = MeasurePieceLength(text, length, maxChunk);
    sum += extentOf(canvas, text, n);
    text += n;
    length -= n;
  }
  return saturate(sum);
}

int32_t WrapWidth(const IzmModelHost& host, const ParInfo* par, int32_t availableWidth) {
  return wrapWidthFor(host, par, availableWidth, host.getColumnWrap());
}

bool MeasureSpaceMetrics(TCanvas& canvas, TzmFormatState& state) {
  static constexpr char16_t kSpaces[] = u"  ";
  TSize one, two;
  if (!canvas.TextExtent(kSpaces, 1, one) || !canvas.TextExtent(kSpaces, 2, two)) {
    state.RunningSpaceWidth = 1;
    state.SpaceKern = 0;
    return false;
  }
  state.RunningSpaceWidth = std::max(0, two.cx - one.cx);
  state.SpaceKern = 2 * one.cx - two.cx;
  return true;
}

void ReformatParP(IzmModelHost& host, TCanvas* canvas, bool setupFont, int32_t availableWidth, ParInfo* par,
                  int32_t parNb, int32_t& startLine, int32_t& lastLine, bool complete, int32_t& lineChange,
                  int32_t& newLineCount) {
  if (par == nullptr) par = host.getStore().getParPointers(parNb);
  if (canvas == nullptr) {
    lineChange = 1 - GetLineCount(par);
    makeSingleLine(par);
    startLine = lastLine = 0;
    newLineCount = 1;
    return;
  }
  if (!par->ParState.contains(zmpKeywDone) && host.getKeywordsActive()) host.ApplyKeywordsListP(parNb);
  par->ParState.include(zmpFormatted).include(zmpKeywDone);
  TParFormatter formatter(host, *canvas, par, parNb, availableWidth, host.getColumnWrap());
  formatter.Run(setupFont, startLine, lastLine, complete, lineChange, newLineCount);
}

}  // namespace zorva
