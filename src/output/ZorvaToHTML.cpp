/*
 * Writes a range of the control's text as HTML, line by line into a sink. writeDocument puts out
 * the opening tags, lets one THtmlWriter go through the paragraphs, then puts out the closing
 * tags; both add to the same pending line. The writer walks each paragraph with pos_, stopping at
 * special characters, style codes and run boundaries. The static style, the run in force and the
 * open elements live on from paragraph to paragraph, so Begin, the paragraphs in order and End
 * must follow one another.
 */
#include "output/ZorvaToHTML.h"

#include <algorithm>
#include <limits>

#include "control/ZorvaMemo.h"
#include "output/ExportProgress.h"
#include "output/HtmlClipboard.h"
#include "output/HtmlMarkup.h"
#include "output/HtmlStyleStack.h"
#include "text_model/DynRecords.h"
#include "text_model/ParAccessors.h"

namespace zorva {

int32_t UrlContextLow = 1024;
int32_t UrlContextHigh = 1038;

namespace {

// Larger than any offset in use, so that the smaller of stop and d_ is stop when no run is left.
constexpr int32_t kNoBoundary = std::numeric_limits<int32_t>::max();

const char16_t* alignmentWord(TAlignment alignment) {
  switch (alignment) {
    case taRightJustify: return u"RIGHT";
    case taCenter: return u"CENTER";
    default: return u"LEFT";
  }
}

const char16_t* linkPrefix(int32_t prefixIndex) {
  switch (prefixIndex) {
    case 1: return u"http://";
    case 3: return u"mailto:";
    case 7: return u"ftp://";
    case 9: return u"gopher://";
    default: return u"";
  }
}

// One export: the memo, the open elements and the state carried from paragraph to paragraph.
class THtmlWriter {
 public:
  THtmlWriter(TZorvaMemo& memo, bool dynFormat, bool urlsAsATags, TPendingLine& line)
      : memo_(memo),
        dynFormat_(dynFormat),
        urlsAsATags_(urlsAsATags),
        staticFormat_(memo.getStaticFormat()),
        tabStops_(memo.getTabStops()),
        line_(line),
        styles_(THtmlStyleSettings{dynFormat, memo.getHighlightColor(), memo.getHighlightBackgnd(),
                                   memo.getAltFont().getName(), memo.getAltFont().getSize()}) {}

  void Begin(TZorvaNavigator& startNav) {
    // The style and run in force at the range's start may have begun before it, so they come from
    // the navigator.
    style_ = startNav.getStyle();
    if (dynFormat_) run_ = startNav.getDynAttr();
    styles_.Transition(style_, run_, line_.text());
  }
  void Paragraph(int32_t p, TZorvaNavigator& startNav, TZorvaNavigator& stopNav);
  void End() {
    run_.DynStyle = 0;
    styles_.CloseAll(line_.text());
  }

 private:
  int32_t nextBoundary() const { return dynFormat_ && j_ < n_ ? runs_->Offset(static_cast<size_t>(j_)) : kNoBoundary; }
  // Passes the runs beginning at or before pos; the last of them is in force.
  void passRuns() {
    // Needs j_ < n_, which a reached d_ implies; the loop below skips several runs when pos_ has
    // jumped over their starts.
    ++j_;
    while (j_ < n_ && runs_->Offset(static_cast<size_t>(j_)) <= pos_) ++j_;
    run_ = runs_->Get(static_cast<size_t>(j_ - 1));
    d_ = nextBoundary();
  }
  bool isLink() const {
    return urlsAsATags_ && (run_.DynStyle & kDynActive) != 0 && run_.Context >= UrlContextLow &&
           run_.Context <= UrlContextHigh;
  }
  // The run now in force begins here: written as a link, or the styles follow it.
  void enterRun() {
    if (!isLink()) {
      styles_.Transition(style_, run_, line_.text());
      return;
    }
    writeLink();
    d_ = nextBoundary();
  }
  void writeLink();
  void appendSpecial(char16_t c);

  TZorvaMemo& memo_;
  const bool dynFormat_;
  const bool urlsAsATags_;
  const bool staticFormat_;
  const int32_t tabStops_;
  TPendingLine& line_;
  THtmlStyleStack styles_;
  TZorvaFontStyles style_;
  DynInfoRec run_;  // inactive until a run is read
  // The paragraph being written.
  UnicodeView text_;
  const TDynInfoArray* runs_ = nullptr;
  int32_t pos_ = 0;
  int32_t j_ = 0;  // the next run boundary's index
  int32_t n_ = 0;  // runs that count in this paragraph
  int32_t d_ = kNoBoundary;
};

void THtmlWriter::writeLink() {
  // Read before run_ is replaced below by the run that follows the link.
  const int32_t prefixIndex = run_.Context - UrlContextLow;
  // The link reaches to the next run of the paragraph, which comes in force, or to its end.
  int32_t end = static_cast<int32_t>(text_.size());
  if (j_ < static_cast<int32_t>(runs_->size())) {
    end = runs_->Offset(static_cast<size_t>(j_));
    run_ = runs_->Get(static_cast<size_t>(j_));
    ++j_;
  } else {
    run_.DynStyle = 0;
  }
  const UnicodeView url = text_.substr(static_cast<size_t>(pos_), static_cast<size_t>(end - pos_));
  UnicodeString& line = line_.text();
  line += u"<A href=\"";
  line += linkPrefix(prefixIndex);
  AppendHtmlEscaped(line, url);
  line += u"\">";
  AppendHtmlEscaped(line, url);
  line += u"</A>";
  pos_ = end;
}

void THtmlWriter::appendSpecial(char16_t c) {
  UnicodeString& line = line_.text();
  switch (c) {
    case u' ': line += u"&nbsp;"; break;
    case u'\t':
      // A tab becomes a fixed number of blanks, whatever column it stands in.
      for (int32_t i = 0; i < tabStops_; ++i) line += u"&nbsp;";
      break;
    case u'&': line += u"&amp;"; break;
    case u'<': line += u"&lt;"; break;
    default: line += u"&gt;"; break;
  }
}

void THtmlWriter::Paragraph(int32_t p, TZorvaNavigator& startNav, TZorvaNavigator& stopNav) {
  const ParInfo* par = memo_.getIParList().par(p);
  text_ = ParView(par);
  runs_ = &GetDynArray(par);
  const bool first = p == startNav.getParNumber();
  const bool last = p == stopNav.getParNumber();
  const int32_t length = static_cast<int32_t>(text_.size());
  // A range end between the CR and the LF of a break stands at the paragraph's end.
  pos_ = first ? std::min(startNav.getParOffset(), length) : 0;
  // Runs before the start navigator's index are passed over; the run in force there came in
  // through Begin.
  j_ = first ? startNav.getDynNb() : 0;
  const int32_t stop = last ? std::min(stopNav.getParOffset(), length) : length;
  n_ = last ? stopNav.getDynNb() : static_cast<int32_t>(runs_->size());
  d_ = nextBoundary();
  // Handled ahead of the loop so that a run beginning at pos_ comes into force even in an empty
  // paragraph.
  if (d_ <= pos_) {
    passRuns();
    enterRun();
  }
  UnicodeString& line = line_.text();
  const auto special = [&](int32_t at) {
    const char16_t c = text_[static_cast<size_t>(at)];
    // The quick exit relies on no special character, style codes included, lying above ">".
    if (c > u'>') return false;
    // Browsers collapse blanks, so each blank but the last of a group becomes "&nbsp;": three
    // blanks give two entities and a plain blank, where a line can still wrap.
    if (c == u' ') return at + 1 < length && text_[static_cast<size_t>(at) + 1] == u' ';
    return c == u'\t' || c == u'&' || c == u'<' || c == u'>' || (staticFormat_ && isStyleCode(c));
  };
  // Set after enterRun, which moves pos_ when the run is a link.
  int32_t runStart = pos_;
  while (pos_ < stop) {
    // Ordinary characters up to the next special one or run boundary.
    const int32_t limit = std::min(stop, d_);
    while (pos_ < limit && !special(pos_)) ++pos_;
    // Text before style codes ends here; the codes between flushEnd and the new pos_ are left out
    // of the output.
    int32_t flushEnd = pos_;
    bool change = false;
    if (pos_ < limit) {
      const char16_t c = text_[static_cast<size_t>(pos_)];
      if (isStyleCode(c)) {
        // Takes neighbouring codes together, so a single transition covers their combined effect.
        while (pos_ < length && isStyleCode(text_[static_cast<size_t>(pos_)]))
          XORStyleCode(style_, text_[static_cast<size_t>(pos_++)]);
        change = true;
      } else {
        line.append(text_.substr(static_cast<size_t>(runStart), static_cast<size_t>(pos_ - runStart)));
        appendSpecial(c);
        // The character is written already, so the stretch restarts behind it, and a run boundary
        // right there flushes nothing more: after the "<" of "a<b", runStart and flushEnd are both
        // 2.
        runStart = pos_ + 1;
        flushEnd = ++pos_;
      }
    }
    if (pos_ >= d_) {
      passRuns();
      change = true;
    }
    if (change) {
      // The text before the change must go out first, while the old elements are still open.
      line.append(text_.substr(static_cast<size_t>(runStart), static_cast<size_t>(flushEnd - runStart)));
      enterRun();
      runStart = pos_;
    }
    line_.Spill();
  }
  line.append(text_.substr(static_cast<size_t>(runStart), static_cast<size_t>(pos_ - runStart)));
  line_.Emit(u"<BR>");
}

}  // namespace

TZorvaToHTML::TZorvaToHTML(TComponent* owner) : TZorvaToFormattedText(owner) {}

std::unique_ptr<TByteLinesSink> TZorvaToHTML::byteSink(TStream* stream) {
  // Without a stream the bytes are UTF-8 whatever fUTF8 says.
  if (stream == nullptr || fUTF8) return std::make_unique<TUtf8LinesSink>(stream);
  return std::make_unique<TUtf16LinesSink>(stream);
}

void TZorvaToHTML::writeDocument(TZorvaNavigator& startNav, TZorvaNavigator& stopNav, TExportLineSink& sink) {
  TZorvaMemo& m = memo();
  prepareRuns(startNav, stopNav);
  TExportProgress progress(*this, m.getProgressInterval());
  const bool whole = isWholeDocument(startNav, stopNav);
  TPendingLine line(sink);
  if (whole) {
    if (!fDocType.empty()) line.Emit(u"<!DOCTYPE HTML PUBLIC \"" + fDocType + u"\">");
    if (fHeadTag) {
      line.Emit(u"<HTML>");
      line.Emit(u"<HEAD>");
    }
    if (!fTitle.empty()) line.Emit(u"<TITLE>" + fTitle + u"</TITLE>");
    if (fHeadTag) line.Emit(u"</HEAD>");
  }
  if (fBodyTag)
    line.Emit(u"<BODY BGCOLOR=" + HtmlColorText(m.getColor()) + u" TEXT=" + HtmlColorText(m.getFont().getColor()) +
              u">");
  const UnicodeString fontAttributes = HtmlFontAttributes(m.getFont());
  // The string starts with "<FONT"; without those five characters the attributes and the closing
  // ">" serve BASEFONT as well.
  if (fBaseFont) line.Emit(u"<BASEFONT " + fontAttributes.substr(5));
  line.Emit(u"<DIV ALIGN=" + UnicodeString(alignmentWord(m.getAlignment())) + u">");
  // fForceFont counts only when no BASEFONT is written.
  const bool fontWrapper = !fBaseFont && fForceFont;
  if (fontWrapper) line.Emit(fontAttributes);

  THtmlWriter writer(m, fDynFormat, fUrlsAsATags, line);
  writer.Begin(startNav);
  for (int32_t p = startNav.getParNumber(); p <= stopNav.getParNumber(); ++p) {
    writer.Paragraph(p, startNav, stopNav);
    progress.AfterParagraph();
  }
  // Puts the outstanding closing tags into the pending line ahead of "</FONT>", so the styles
  // close inside the wrapper.
  writer.End();
  if (fontWrapper) line.Emit(u"</FONT>");
  line.Emit();
  line.Emit(u"</DIV>");
  if (whole && fBodyTag) line.Emit(u"</BODY>");
  if (whole && fHeadTag) line.Emit(u"</HTML>");
}

std::string TZorvaToHTML::FormatForClipboard() { return HtmlClipboardEnvelope(selectionBytes()); }

TClipboardFormats TZorvaToHTML::FormatsForClipboard() {
  return {{"text/html", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">" + selectionBytes()}};
}

}  // namespace zorva
