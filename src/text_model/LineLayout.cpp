/*
 * Lays one display line out as a row of pieces (text, tabs, shown spaces, style codes), each with
 * a left edge and width in pixels counted from the line's own start, and converts between text
 * offsets and x positions. A Build call stores the line through SetLine and lets layOut fill
 * pieces_ and drawn_, either from the line start or from a saved mark further in. XOf and OffsetAt
 * then search those pieces and measure inside one where needed, so they depend on the last Build
 * call and on its canvas and paragraph still being valid. Origin is separate: piece positions do
 * not include margins or alignment.
 */
#include "text_model/LineLayout.h"

#include <algorithm>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Justification.h"
#include "text_model/DynRecords.h"
#include "text_model/ExtFontStyles.h"
#include "text_model/LineFormatter.h"
#include "text_model/ParAccessors.h"
#include "text_model/ParagraphsList.h"

namespace zorva {

namespace {

// Changes ASCII letters only, so one unit stays one unit and offsets into the drawn text keep
// matching the paragraph.
constexpr char16_t upperAscii(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }
// Highlight changes colours only: fonts are told apart without it.
constexpr int32_t fontKey(int32_t ext) { return ext & ~kExtHighlight; }

// Hands the extra pixels of a justified line to its first `spaces` spaces from where it
// starts; later spaces (the trailing ones) get none.
class TSpaceExtras {
 public:
  void Start(int32_t extra, int32_t spaces) {
    rule_ = TJustification(extra, spaces);
    left_ = rule_.Active() ? spaces : 0;
  }
  bool Active() const { return left_ > 0; }
  int32_t Next() {
    if (left_ <= 0) return 0;
    --left_;
    return rule_.Next();
  }

 private:
  TJustification rule_;
  int32_t left_ = 0;
};

}  // namespace

// The level is checked before it indexes KeyIndex, so the order of the conditions matters.
bool IsKeywordRun(const DynInfoRec& run) {
  return (run.DynStyle & (kDynActive | kDynContentDependent)) == (kDynActive | kDynContentDependent) &&
         run.Level >= 0 && run.Level < 16 && run.KeyIndex[run.Level] >= 0;
}

TLineLayout::TLineLayout(IzmModelHost& host, const TLayoutView& view) : host_(host), view_(view) {}

bool TLineLayout::Stretched() const { return host_.getJustified() && line_.JustifyStart < line_.Stop; }

// A stretched line starts at the left margin because its spaces take up the free width. Otherwise,
// with Width 500, margins of 10 and LineWidth 380, free is 100: right alignment gives 110,
// centring 60. A line wider than its room has negative free and starts left of the margin when
// right-aligned.
int32_t TLineLayout::Origin() const {
  const int32_t left = host_.getLeftMargin();
  if (Stretched()) return left;
  const int64_t free = int64_t{view_.Width} - left - host_.getRightMargin() - line_.LineWidth;
  switch (host_.getAlignment()) {
    case taRightJustify: return static_cast<int32_t>(left + free);
    case taCenter: return static_cast<int32_t>(left + free / 2);
    default: return left;
  }
}

// Run 0 is the paragraph's start attributes and run n is array entry n - 1, so a run number is
// also the array index of the next run to begin.
const DynInfoRec& TLineLayout::RunOf(int32_t run) const {
  return run > 0 ? GetDynArray(par_)[static_cast<size_t>(run - 1)] : *GetStartDynAttrib(par_);
}

// The cached key saves repeated font setup, and holds only while nothing else changes the canvas
// font after SetLine.
void TLineLayout::SelectFont(int32_t ext) {
  if (fontKey(ext) == selectedKey_) return;
  selectedKey_ = fontKey(ext);
  host_.SetupFont(*view_.Canvas, ext);
}

// Positive tab stops count space widths, negative ones are pixels. The result lies strictly right
// of x: with a pitch of 40, 39 gives 40 and 40 gives 80.
int32_t TLineLayout::nextTabStop(int32_t x) const {
  const int32_t tabs = host_.getTabStops();
  const int64_t pitch = tabs > 0 ? int64_t{tabs} * host_.getSpaceWidth() : -int64_t{tabs};
  if (pitch <= 0) return x;  // no stops: a tab takes no room
  // Division truncates toward zero, so negative x is rounded down by hand: with pitch 40, -1 gives
  // q = -1 and the stop 0.
  const int64_t q = x >= 0 ? x / pitch : -((-int64_t{x} + pitch - 1) / pitch);
  return static_cast<int32_t>(std::min<int64_t>((q + 1) * pitch, INT32_MAX));
}

// Measures the drawn form, upper-cased where that applies, so the piece must already be in drawn_.
int32_t TLineLayout::measure(const TLayoutPiece& piece, int32_t stop) {
  SelectFont(piece.ExtStyle);
  return GetTextWidth(*view_.Canvas, DrawnText(piece.Start), stop - piece.Start, host_.getMaxOneShotChars());
}

// Stop is clamped to the paragraph first and Start to the clamped Stop, so a record reaching past
// the text yields a shorter or empty line. Resetting the key makes the next SelectFont set the
// font up afresh.
void TLineLayout::SetLine(const ParInfo* par, const LineInfo& line) {
  par_ = par;
  line_ = line;
  line_.Stop = std::clamp(line_.Stop, 0, GetParLength(par));
  line_.Start = std::clamp(line_.Start, 0, line_.Stop);
  pieces_.clear();
  drawn_.clear();
  selectedKey_ = -1;
}

TLayoutMark TLineLayout::lineStart() const {
  return {line_.Start, 0, std::min(static_cast<int32_t>(line_.StartDynNb), GetDynCount(par_)), 0, line_.StartAttrib};
}

bool TLineLayout::justifies() const { return Stretched() && line_.Spaces > 0; }

// Justified lines get no marks: a mark does not carry how many extra pixels and spaces are left,
// so layout could not resume in mid-line.
TLineMarks* TLineLayout::marksFor(int32_t parNb) {
  if (justifies() || line_.Stop - line_.Start < kMarkedLineMinLength) return nullptr;
  const TLayoutMark start = lineStart();
  const DynInfoRec& startRun = RunOf(start.Run);
  const TZorvaFontStyles fontStyles = host_.getFontStyles();
  // Must come before the font's name, height and style are read, as these describe the font at the
  // line start.
  SelectFont(AttrToExtFontStyles(fontStyles, start.Style, startRun.DynStyle));
  const TFont& font = view_.Canvas->getFont();
  const bool beforeRuns = start.Run == 0;
  const TLayoutMarkEnvironment env{&host_,
                                   parNb,
                                   line_.Start,
                                   start.Style,
                                   start.Run,
                                   beforeRuns ? startRun.DynStyle : uint8_t{0},
                                   beforeRuns && IsKeywordRun(startRun),
                                   view_.Canvas,
                                   font.getName(),
                                   font.getHeight(),
                                   font.getStyle(),
                                   fontStyles,
                                   host_.getStore().getStaticFormat(),
                                   view_.ShowSpaces,
                                   view_.KeywordsUpperCase,
                                   host_.getTabStops(),
                                   host_.getSpaceWidth(),
                                   host_.getMaxOneShotChars()};
  return LineMarksFor(env, par_);
}

void TLineLayout::Build(const ParInfo* par, const LineInfo& line, int32_t limit) {
  SetLine(par, line);
  layOut(lineStart(), limit, INT32_MAX, nullptr);
}

// With a mark, pieces_ begins at the mark, not at the line start; XOf for an earlier offset then
// returns the first piece's left edge.
void TLineLayout::BuildTo(const ParInfo* par, int32_t parNb, const LineInfo& line, int32_t offset) {
  SetLine(par, line);
  TLineMarks* marks = marksFor(parNb);
  const TLayoutMark* mark = marks != nullptr ? marks->AtOrBefore(offset) : nullptr;
  resume(mark, marks, offset, INT32_MAX);
}

void TLineLayout::BuildToX(const ParInfo* par, int32_t parNb, const LineInfo& line, int32_t x) {
  SetLine(par, line);
  TLineMarks* marks = marksFor(parNb);
  const TLayoutMark* mark = marks != nullptr ? marks->EndingBefore(x) : nullptr;
  resume(mark, marks, INT32_MAX, x);
}

void TLineLayout::BuildSpan(const ParInfo* par, int32_t parNb, const LineInfo& line, int32_t fromX, int32_t toX) {
  SetLine(par, line);
  TLineMarks* marks = marksFor(parNb);
  if (marks == nullptr) {
    layOut(lineStart(), INT32_MAX, INT32_MAX, nullptr);
    return;
  }
  resume(marks->EndingBefore(fromX), marks, INT32_MAX, toX);
}

void TLineLayout::resume(const TLayoutMark* mark, TLineMarks* marks, int32_t limit, int32_t limitX) {
  layOut(mark != nullptr ? *mark : lineStart(), limit, limitX, marks);
}

// Each turn makes one piece. The loop ends at the line's end, before a piece that would start
// after limit, or after a piece that starts right of limitX.
void TLineLayout::layOut(const TLayoutMark& from, int32_t limit, int32_t limitX, TLineMarks* marks) {
  const char16_t* text = par_->ParText;
  drawnFrom_ = from.Pos;
  const TDynInfoArray& runs = GetDynArray(par_);
  const int32_t runCount = static_cast<int32_t>(runs.size());
  const bool codes = host_.getStore().getStaticFormat();
  const TZorvaFontStyles fontStyles = host_.getFontStyles();
  const int32_t free = view_.Width - host_.getLeftMargin() - host_.getRightMargin() - line_.LineWidth;
  const bool justify = justifies();
  TSpaceExtras extras;
  if (justify && line_.JustifyStart == line_.Start) extras.Start(free, line_.Spaces);

  TZorvaFontStyles style = from.Style;
  int32_t run = from.Run;
  int32_t pos = from.Pos;
  int32_t x = from.X;
  int32_t endsBefore = from.EndsBefore;
  // Marking continues after the last stored mark, so a stretch already marked is not marked again.
  // Without marks the threshold is out of reach and the pointer is not used.
  int32_t nextMark = marks != nullptr ? std::max(marks->LastPos(), line_.Start) + kMarkInterval : INT32_MAX;
  const auto passRuns = [&](int32_t at) {
    while (run < runCount && runs.Offset(static_cast<size_t>(run)) <= at) ++run;
  };
  const auto ext = [&] { return AttrToExtFontStyles(fontStyles, style, RunOf(run).DynStyle); };
  const auto nextRunStart = [&] {
    return run < runCount ? runs.Offset(static_cast<size_t>(run)) : INT32_MAX;
  };

  while (pos < line_.Stop && pos <= limit) {
    // Marks are taken between pieces, so style, run and x agree. The run may lag behind pos;
    // passRuns catches up on resuming.
    if (pos >= nextMark) {
      marks->Add({pos, x, run, endsBefore, style});
      nextMark = pos + kMarkInterval;
    }
    passRuns(pos);
    TLayoutPiece piece;
    piece.Start = pos;
    piece.X = x;
    piece.Run = run;
    piece.UpperCase = view_.KeywordsUpperCase && IsKeywordRun(RunOf(run));
    const char16_t c = text[pos];
    if (codes && isStyleCode(c)) {
      piece.Kind = TPieceKind::Codes;
      // Adjacent codes form one piece of no width, styled as after the last code. Runs can begin
      // among them, hence passRuns at each code.
      while (pos < line_.Stop && isStyleCode(text[pos])) {
        passRuns(pos);
        XORStyleCode(style, text[pos++]);
      }
      piece.Run = run;
      piece.ExtStyle = ext();
    } else if (c == u'\t') {
      piece.Kind = TPieceKind::Tab;
      piece.ExtStyle = ext();
      x = nextTabStop(x);
      ++pos;
      // Extra pixels start only after the tab at JustifyStart, so spaces before it keep their
      // width and the tab stop does not move.
      if (justify && pos - 1 == line_.JustifyStart) extras.Start(free, line_.Spaces);
    } else if (c == u' ' && view_.ShowSpaces) {
      piece.Kind = TPieceKind::Space;
      piece.ExtStyle = ext();
      x += host_.getSpaceWidth() + extras.Next();
      ++pos;
    } else {
      piece.ExtStyle = ext();
      // At most one measuring chunk: a long run is laid out (and marked) chunk by chunk.
      const int32_t runEnd = std::min(line_.Stop, nextRunStart());
      const int32_t boundary = pos + MeasurePieceLength(text + pos, runEnd - pos, host_.getMaxOneShotChars());
      int32_t extra = 0;
      ++pos;
      if (c == u' ' && extras.Active()) extra = extras.Next();
      // A piece also ends right after a space that received extra pixels. The extra thus sits at
      // the piece's right end, and offsets inside it can be measured without it.
      while (extra == 0 && pos < boundary) {
        const char16_t d = text[pos];
        if (d == u'\t' || (codes && isStyleCode(d)) || (d == u' ' && view_.ShowSpaces)) break;
        ++pos;
        if (d == u' ' && extras.Active()) extra = extras.Next();
      }
      if (piece.UpperCase)
        for (int32_t i = piece.Start; i < pos; ++i) drawn_.push_back(upperAscii(text[i]));
      else
        drawn_.append(text + piece.Start, text + pos);
      x += measure(piece, pos) + extra;
    }
    // Codes, tabs and shown spaces are added too, keeping drawn_ at one unit per paragraph unit
    // from drawnFrom_ on.
    if (piece.Kind != TPieceKind::Text) drawn_.append(text + piece.Start, text + pos);
    piece.Stop = pos;
    piece.Width = x - piece.X;
    pieces_.push_back(piece);
    // Keeps the furthest right edge so far instead of x, so it covers all pieces before a mark.
    endsBefore = std::max(endsBefore, x);
    // Far enough for a hit at limitX: the piece beyond it and the codes right after it.
    if (piece.X > limitX && piece.Kind != TPieceKind::Codes) break;
  }
  // Takes in runs that begin exactly where layout stopped, so the end values describe what follows
  // the last piece.
  passRuns(pos);
  endX_ = x;
  endExt_ = ext();
  endRun_ = run;
}

// Finds the last piece starting at or before offset; -1 when there is none. Relies on pieces being
// in text order.
int32_t TLineLayout::pieceIndexOf(int32_t offset) const {
  const auto it = std::upper_bound(pieces_.begin(), pieces_.end(), offset,
                                   [](int32_t o, const TLayoutPiece& p) { return o < p.Start; });
  return static_cast<int32_t>(it - pieces_.begin()) - 1;
}

int32_t TLineLayout::XOf(int32_t offset) {
  const int32_t i = pieceIndexOf(offset);
  if (i < 0) return pieces_.empty() ? 0 : pieces_.front().X;
  const TLayoutPiece& piece = pieces_[static_cast<size_t>(i)];
  if (offset >= piece.Stop) return piece.X + piece.Width;
  if (piece.Kind != TPieceKind::Text || offset == piece.Start) return piece.X;
  return piece.X + measure(piece, offset);
}

// Binary search over unit middles, assuming edges do not move left as offsets grow. For two units
// 10 wide from X 100, x = 104 gives the first offset, 105 the second and 116 the piece's end.
int32_t TLineLayout::offsetInText(const TLayoutPiece& piece, int32_t x) {
  // Edge of the caret before offset o inside the piece; the piece's end includes its extra.
  const auto edge = [&](int32_t o) { return o >= piece.Stop ? piece.X + piece.Width : piece.X + measure(piece, o); };
  const auto beforeMiddle = [&](int32_t o) {
    const int32_t left = edge(o);
    return x < left + (edge(o + 1) - left) / 2;
  };
  int32_t lo = piece.Start, hi = piece.Stop;  // the first unit whose middle lies right of x
  while (lo < hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    if (beforeMiddle(mid)) hi = mid;
    else lo = mid + 1;
  }
  const char16_t* text = par_->ParText;
  // The search may land between the halves of a surrogate pair; the middle of the whole pair then
  // decides. For a pair from 100 to 112, x below 106 goes before it, otherwise after it.
  if (lo > piece.Start && lo < piece.Stop && isLowSurrogate(text[lo]) && isHighSurrogate(text[lo - 1])) {
    const int32_t left = edge(lo - 1);
    return x < left + (edge(lo + 1) - left) / 2 ? lo - 1 : lo + 1;
  }
  return lo;
}

// Here x counts from the line start, without Origin. Left of the first piece gives the start of
// the first piece that is not codes, and right of all pieces gives Stop, in both cases before
// codes are passed.
int32_t TLineLayout::OffsetAt(int32_t x) {
  int32_t offset = line_.Stop;
  for (const TLayoutPiece& piece : pieces_) {
    if (piece.Kind == TPieceKind::Codes || x >= piece.X + piece.Width) continue;
    offset = piece.Kind == TPieceKind::Text ? offsetInText(piece, x)
             : x < piece.X + piece.Width / 2 ? piece.Start
                                             : piece.Stop;
    break;
  }
  // Codes in front of the character found are passed.
  const int32_t i = pieceIndexOf(offset);
  // One step suffices because adjacent codes share a piece. Codes ending the line are not entered
  // from Stop, since their piece starts earlier.
  if (i >= 0) {
    const TLayoutPiece& piece = pieces_[static_cast<size_t>(i)];
    if (piece.Kind == TPieceKind::Codes && piece.Start == offset) offset = piece.Stop;
  }
  return offset;
}

}  // namespace zorva
