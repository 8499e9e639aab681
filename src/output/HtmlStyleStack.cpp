/*
 * Turns a static style and a dynamic run into the HTML tags that lead from the elements now open
 * to the ones wanted. Transition works out the wanted bits and highlight colours, pops elements
 * off entries_, then pushes what is lacking. The stack and the last colours carry over between
 * calls, so calls must follow the order of the text, and CloseAll belongs at the end.
 */
#include "output/HtmlStyleStack.h"

#include "output/HtmlMarkup.h"
#include "text_model/ParRecords.h"

namespace zorva {

namespace {

constexpr uint8_t kHighlightBit = 1 << zfsHighlight;

const char16_t* const kClosingTags[6] = {u"</B>", u"</I>", u"</U>", u"</S>", u"</FONT>", u"</FONT>"};
const char16_t* const kSimpleOpeningTags[4] = {u"<B>", u"<I>", u"<U>", u"<S>"};

int lowestBit(uint8_t bits) {
  int b = 0;
  while ((bits & (1u << b)) == 0) ++b;
  return b;
}

}  // namespace

THtmlStyleStack::THtmlStyleStack(THtmlStyleSettings settings)
    : settings_(std::move(settings)),
      altFontTag_(u"<FONT FACE=\"" + settings_.altFontName + u"\" STYLE=\"" + HtmlFontSizeText(settings_.altFontSize) +
                  u"\">") {}

const UnicodeString& THtmlStyleStack::highlightTag(TColor fg, TColor bg) {
  const uint64_t key = (uint64_t{static_cast<uint32_t>(fg)} << 32) | static_cast<uint32_t>(bg);
  auto [it, added] = highlightTags_.try_emplace(key);
  if (added) {
    UnicodeString style;
    if (!isNoColor(fg)) style = u"color: " + HtmlColorText(fg);
    if (!isNoColor(bg)) style += (style.empty() ? u"" : u"; ") + (u"background-color: " + HtmlColorText(bg));
    it->second = u"<FONT STYLE=\"" + style + u"\">";
  }
  return it->second;
}

void THtmlStyleStack::openTag(int bit, TColor fg, TColor bg, UnicodeString& line) {
  if (bit < zfsHighlight) line += kSimpleOpeningTags[bit];
  else if (bit == zfsHighlight) line += highlightTag(fg, bg);
  else line += altFontTag_;
}

void THtmlStyleStack::Transition(TZorvaFontStyles staticStyle, const DynInfoRec& r, UnicodeString& line) {
  const uint8_t staticBits = staticStyle.bits();
  uint8_t target = staticBits;
  TColor fg = clNone;
  TColor bg = clNone;
  bool fgGiven = false;
  bool bgGiven = false;
  if (settings_.dynFormat && (r.DynStyle & kDynActive) != 0) {
    // An active run's bits replace the static ones here; a colour of its own also asks for the
    // highlight element, which carries it.
    target = r.DynStyle & 0x3F;
    fgGiven = !isNoColor(r.Foregnd);
    bgGiven = !isNoColor(r.Backgnd);
    if (fgGiven) fg = r.Foregnd;
    if (bgGiven) bg = r.Backgnd;
    if (fgGiven || bgGiven) target |= kHighlightBit;
  }
  const bool staticHighlight = (staticBits & kHighlightBit) != 0;
  if (!fgGiven) fg = staticHighlight ? settings_.highlightColor : clNone;
  if (!bgGiven) bg = staticHighlight ? settings_.highlightBackgnd : clNone;

  uint8_t close = top() & static_cast<uint8_t>(~staticBits);
  if ((fg != lastFg_ || bg != lastBg_) && (top() & kHighlightBit) != 0) close |= kHighlightBit;
  // Entries are cumulative, so elements above a closing one go first: with bold (0x01) and italic
  // (0x03) open, ending bold writes "</I></B>", and italic is reopened below if still wanted.
  while (depth_ > 0 && (top() & close) != 0) {
    const uint8_t below = depth_ > 1 ? entries_[depth_ - 2] : 0;
    line += kClosingTags[lowestBit(static_cast<uint8_t>(top() & ~below))];
    --depth_;
  }
  const uint8_t open = target & static_cast<uint8_t>(~top());
  for (int b = 0; b < 6; ++b) {
    if ((open & (1u << b)) == 0) continue;
    // Only bits not yet in top() are pushed, so the six entries are enough.
    entries_[depth_] = static_cast<uint8_t>(top() | (1u << b));
    ++depth_;
    openTag(b, fg, bg, line);
  }
  lastFg_ = fg;
  lastBg_ = bg;
}

void THtmlStyleStack::CloseAll(UnicodeString& line) {
  lastFg_ = lastBg_ = clNone;
  Transition({}, DynInfoRec{}, line);
}

}  // namespace zorva
