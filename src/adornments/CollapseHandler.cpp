/*
 * Paints block bars and signs line by line for the linked controls, and watches their messages to
 * turn clicks on those signs into folding. Painting and hit testing both take their columns from
 * geometry(), so a sign is found where it was drawn. SignAt feeds the click, the cursor and the
 * swallowing of mouse messages. One navigator serves all linked controls and is bound only for the
 * length of a lookup. fMouseDown carries a click on a sign from its press to its release.
 */
#include "adornments/CollapseHandler.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/graphics/Canvas.h"
#include "platform/window/Messages.h"
#include "text_model/BlockLevels.h"
#include "text_model/DynRecords.h"

namespace zorva {

namespace {
// Red is in the low byte of a TColor: here red A6, green CA, blue F0.
constexpr TColor kSkyBlue = 0xF0CAA6;

// Binds a navigator to a control for a scope.
class TBoundNav {
 public:
  TBoundNav(TZorvaNavigator& nav, TZorvaMemo& memo) : nav_(nav) { nav_.Bind(&memo); }
  // Scopes on one navigator must not overlap: the end of the inner one would leave the outer one
  // unbound.
  ~TBoundNav() { nav_.Bind(nullptr); }
  TBoundNav(const TBoundNav&) = delete;
  TBoundNav& operator=(const TBoundNav&) = delete;

 private:
  TZorvaNavigator& nav_;
};

int32_t levelInForce(TZorvaNavigator& nav) { return DynToCollapseLevel(*nav.getpDynAttr()); }

// Whether the dynamic block of level g that the paragraph's runs open is collapsed.
bool dynBlockCollapsed(const ParInfo* par, int32_t g) {
  const TDynInfoArray& runs = GetDynArray(par);
  // The first run of level g decides; if no run has that level, the block counts as expanded.
  for (size_t k = 0; k < runs.size(); ++k)
    if (DynToCollapseLevel(runs[k]) == g) return (runs[k].CollpsState & zmdCollapsed) != 0;
  return false;
}

int32_t messageX(const TMessage& m) { return static_cast<uint16_t>(m.LParam & 0xFFFF); }
int32_t messageY(const TMessage& m) { return static_cast<uint16_t>((m.LParam >> 16) & 0xFFFF); }
}  // namespace

TzmCollapseHandler::TzmCollapseHandler(TComponent* owner)
    : TzmsCollapseHandler(owner), fNav(std::make_unique<TZorvaNavigator>(nullptr)) {
  // The bar pen's width also goes into geometry(), so a new width affects the layout of the signs
  // as well as the bars.
  fBarPen.setColor(kSkyBlue);
  fBarPen.setWidth(7);
  fBarPen.OnChange = [this](TObject*) { invalidateMemos(); };
  fCollapseSignPen.OnChange = [this](TObject*) { invalidateMemos(); };
}

TzmCollapseHandler::~TzmCollapseHandler() {
  while (!fMemoList.empty()) fMemoList.back()->setCollapseHandler(nullptr);
}

void TzmCollapseHandler::setMaxLevels(int32_t value) {
  if (value == fMaxLevels) return;
  fMaxLevels = value;
  invalidateMemos();
}

void TzmCollapseHandler::invalidateMemos() {
  for (TZorvaMemo* memo : fMemoList)
    if (memo->HandleAllocated()) memo->Invalidate();
}

void TzmCollapseHandler::LinkMemo(TZorvaMemo* memo, bool link) {
  // Linking a control twice or unlinking a stranger does nothing, so the list holds each control
  // at most once.
  const auto at = std::find(fMemoList.begin(), fMemoList.end(), memo);
  if (link && at == fMemoList.end()) {
    fMemoList.push_back(memo);
    memo->getMsgList().Add(this);
  } else if (!link && at != fMemoList.end()) {
    fMemoList.erase(at);
    memo->getMsgList().Remove(this);
  }
}

// ---- painting

void TzmCollapseHandler::PaintLine(TZorvaMemo* memo, TCanvas& canvas, int32_t leftOrigin, int32_t lineHeight,
                                   int32_t par, int32_t line) {
  const ParInfo* record = memo->getIParList().par(par);
  TLinesList lines;
  lines.LLPar = const_cast<ParInfo*>(record);
  const TzmLineLevels levels = zmsGetParLevels(record, *lines.GetLinesPointer(line));
  if (levels.BarLevel <= 0) return;
  const TzmSignGeometry g = geometry(lineHeight);
  const int32_t w = g.BarWidth, sz = g.size(), top = g.top();
  canvas.Save();
  const TCopyMode mode = canvas.getPenMode();
  canvas.getPen().Assign(&fBarPen);
  canvas.setPenMode(TCopyMode::cmAnd);  // the bar tints what lies below it
  // Blocks deeper than fMaxLevels get no bar of their own: with BarLevel 6 and 4 columns, only
  // columns 0 to 3 are drawn. x is the middle of the column because the pen is as wide as the bar.
  for (int32_t i = 0; i < levels.BarLevel && i < fMaxLevels; ++i) {
    const int32_t x = g.columnLeft(i) - leftOrigin + w / 2;
    canvas.MoveTo(x, 0);
    canvas.LineTo(x, i >= levels.EndLevel ? lineHeight - w : lineHeight);  // a closing block stops short
  }
  // The signs need the former mode back: under cmAnd their fill would mix with the bar below
  // instead of covering it.
  canvas.setPenMode(mode);
  // The levels before and after the line decide its signs. Going from 1 to 3 draws boxes for i = 1
  // and 2; going from 3 to 1 draws closing feet for i = 2 and 1. Equal levels draw bars only.
  if (levels.StartLevel != levels.EndLevel) {
    canvas.getPen().Assign(&fCollapseSignPen);
    canvas.getBrush().setColor(memo->getColor());
    canvas.getBrush().setStyle(bsSolid);
    for (int32_t i = levels.StartLevel; i < levels.EndLevel; ++i) {  // blocks opening on this line
      const int32_t x = g.signLeft(g.signColumn(i)) - leftOrigin;
      canvas.Rectangle({x, top, x + sz, top + sz});
      canvas.MoveTo(x, top + sz / 2);
      canvas.LineTo(x + sz, top + sz / 2);
      // The upright stroke turns the minus into a plus, and only the innermost block opening here
      // can get it.
      if (i == levels.EndLevel - 1 && levels.Collapsed) {
        canvas.MoveTo(x + sz / 2, top);
        canvas.LineTo(x + sz / 2, top + sz);
      }
    }
    for (int32_t i = levels.StartLevel - 1; i >= levels.EndLevel; --i) {  // blocks closing on it
      const int32_t x = g.signLeft(g.signColumn(i)) - leftOrigin;
      canvas.MoveTo(x, top + sz);
      canvas.LineTo(x + sz, top + sz);
    }
  }
  canvas.Restore();
}

// ---- the signs under the mouse

TzmCollapseHandler::TSignHit TzmCollapseHandler::SignAt(TZorvaMemo& memo, int32_t x, int32_t y) {
  const int32_t lineHeight = memo.getLineHeightRT();
  const int32_t docX = x + memo.getLeftOrigin();
  const int64_t docY = int64_t{y} + memo.getTopOrigin();
  TParagraphsList& list = memo.getIParList();
  if (docX >= memo.getLeftMargin() || docY < 0 || docY >= int64_t{list.fVisibleLineCount} * lineHeight) return {};
  const TzmSignGeometry g = geometry(lineHeight);
  int32_t column = g.columnAt(docX, static_cast<int32_t>(docY % lineHeight));
  if (column < 0) return {};
  TBoundNav bound(*fNav, memo);
  fNav->setVisibleLineNumber(static_cast<int32_t>(docY / lineHeight));
  int32_t start = 0, end = 0, bar = 0;
  const bool collapsed = fNav->GetCollapseLevels(start, end, bar);
  if (bar <= 0) return {};
  // With 4 columns and levels 5 and 6 opening here (start 4, end 6), a hit in column 3 becomes
  // column 4, which is level 5, the outermost of the two.
  if (column == fMaxLevels - 1) column = std::max(column, start);  // deeper blocks share the last column
  if (column < start || column >= end) return {};  // no sign drawn there
  const int32_t level = column + 1;
  const ParInfo* par = fNav->getPar();
  // The state from GetCollapseLevels is used for the deepest level on the line only. An outer
  // block is looked up in the paragraph's own levels if it has any, otherwise in its dynamic runs.
  const bool isCollapsed = level == bar                   ? collapsed
                           : zmsGetParBlockLevel(par) > 0 ? zmsGetParCollapsed(par, level)
                                                          : dynBlockCollapsed(par, level);
  return {isCollapsed ? -level : level, fNav->getParNumber()};
}

void TzmCollapseHandler::toggle(TZorvaMemo& memo, const TSignHit& hit) {
  const int32_t level = std::abs(hit.Sign);
  const bool expand = hit.Sign < 0;
  // Blocks made of whole paragraphs are folded by the control itself; the rest of the method deals
  // with dynamic blocks, which need a navigator standing on the right run.
  if (zmsGetParBlockLevel(memo.getIParList().par(hit.Par)) > 0) {
    if (expand) memo.ExpandBlock(hit.Par, level);
    else memo.CollapseBlock(hit.Par, level);
    return;
  }
  TBoundNav bound(*fNav, memo);
  fNav->setParNumber(hit.Par);
  // Walks the paragraph's runs until the clicked level is in force; if the walk leaves the
  // paragraph first, nothing is toggled.
  while (levelInForce(*fNav) != level)
    if (!fNav->NextDyn() || fNav->getParNumber() != hit.Par) return;
  if (expand) fNav->Expand(false);
  else fNav->Collapse(false);
}

void TzmCollapseHandler::showHint(TZorvaMemo& memo, int32_t y) {
  const int64_t docY = int64_t{y} + memo.getTopOrigin();
  UnicodeString text;
  if (docY >= 0) {
    TBoundNav bound(*fNav, memo);
    fNav->setVisibleLineNumber(static_cast<int32_t>(docY / memo.getLineHeightRT()));
    text = fHintText.TextAfter(memo.getIParList(), fNav->getParNumber());
  }
  // This runs on mouse moves, so an unchanged text must stop here, or each move would cancel the
  // hint being shown.
  if (text == memo.getHint()) return;
  memo.setHint(text);
  memo.CancelHint();
}

// ---- messages

void TzmCollapseHandler::Notify(TComponent* sender, TzmEvents events) {
  auto* memo = dynamic_cast<TZorvaMemo*>(sender);
  if (memo == nullptr || memo->isDesigning()) return;
  if (events.contains(zmeMessage)) beforeMessage(*memo, memo->WinMsg);
  else if (events.contains(zmeAfterMessage)) afterMessage(*memo, memo->WinMsg);
}

void TzmCollapseHandler::beforeMessage(TZorvaMemo& memo, TMessage& message) {
  switch (message.Msg) {
    case WM_MOUSEMOVE:
      // Without the button the sign click's release went elsewhere: the move is the control's.
      if (fMouseDown && (message.WParam & MK_LBUTTON) == 0) fMouseDown = false;
      // Moves during a click on a sign are kept from the control, so that they don't act as a drag
      // in its text.
      if (fMouseDown) message.Result = TZorvaMemo::kSkipMessage;
      return;
    case WM_CAPTURECHANGED: fMouseDown = false; return;
    case WM_LBUTTONDOWN: {
      const TSignHit hit = SignAt(memo, messageX(message), messageY(message));
      if (hit.Sign == 0) return;
      fMouseDown = true;
      message.Result = TZorvaMemo::kSkipMessage;  // the caret stays where it is
      toggle(memo, hit);
      return;
    }
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
      // The second press of a double click on a sign is swallowed without toggling again.
      // fMouseDown stays set on release, because afterMessage needs it to recognise the end of the
      // click and clears it there.
      if (fMouseDown || SignAt(memo, messageX(message), messageY(message)).Sign != 0)
        message.Result = TZorvaMemo::kSkipMessage;
      return;
    default: return;
  }
}

void TzmCollapseHandler::afterMessage(TZorvaMemo& memo, const TMessage& message) {
  const bool move = message.Msg == WM_MOUSEMOVE && !fMouseDown;
  const bool clickEnds = message.Msg == WM_LBUTTONUP && fMouseDown;
  if (!move && !clickEnds) return;
  TZorvaNavigator& mouse = memo.getMouseNav();
  // The old sign is kept for comparison, so the cursor is set only on a change. A click that
  // collapses level 2 turns the sign from 2 to -2 under a resting mouse, which is why the release
  // is handled like a move.
  const int32_t before = std::exchange(mouse.fExtra, 0);
  fMouseDown = false;
  const int32_t x = messageX(message), y = messageY(message);
  if (!memo.getMouseIsDown()) mouse.fExtra = SignAt(memo, x, y).Sign;
  if (mouse.fExtra != before && memo.HandleAllocated()) {  // over a sign, or off one: the control's own
    const int32_t sign = mouse.fExtra;
    memo.getWindowHost()->SetCursor(sign < 0 ? crZmExpand : sign > 0 ? crZmCollapse : memo.getCursor());
  }
  if (fHint) showHint(memo, y);
}

}  // namespace zorva
