// Any text with any layout settings paints without failing, and the caret and the hit test
// agree on every line: the caret x never falls back along a line, and hitting a caret's x
// lands on a position with that same x.
#include <cstdint>
#include <cstdlib>

#include "control/ZorvaMemo.h"
#include "platform/core/Clock.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/headless/RecordingCanvas.h"
#include "text_model/LinesList.h"

#include "FuzzCheck.h"

using namespace zorva;

namespace {

// Text is made of these pieces, one per input nibble.
const char16_t* const kPieces[16] = {u"a", u"b",  u"W",    u"i",    u" ",  u" ",    u"\t",   u"\r\n",
                                     u"\x01", u"\x02", u"\x03", u"\x15", u"A", u"V", u"\u00e9", u"\U0001F600"};

void checkLines(TZorvaMemo& memo) {
  TParagraphsList& list = memo.getIParList();
  TZorvaNavigator nav(&memo), hit(&memo);
  TLinesList view;
  for (int32_t p = 0; p < list.getCount(); ++p) {
    view.LLPar = list.par(p);
    const int32_t base = list.getStartOffset(p);
    for (int32_t l = 0; l < view.getCount(); ++l) {
      const LineInfo line = view.GetItem(l);
      int32_t previous = INT32_MIN;
      const char16_t* t = view.LLPar->ParText;
      for (int32_t o = line.Start; o < line.Stop || o == line.Start; ++o) {
        if (o > line.Start && isLowSurrogate(t[o]) && isHighSurrogate(t[o - 1])) continue;  // inside a pair
        nav.setPos(base + o);
        const int32_t x = nav.getDisplayX();
        check(x >= previous);
        previous = x;
        hit.setPos(base + o);
        hit.setDisplayX(x);
        // A tab one pixel short of its stop has no left half: its edge hits after it.
        bool narrowTab = false;
        if (hit.getDisplayX() == x + 1)
          for (int32_t i = o; i < hit.getParOffset() && i < line.Stop; ++i) narrowTab |= t[i] == u'\t';
        check(hit.getDisplayX() == x || narrowTab);
        if (line.Stop == line.Start) break;
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3 || size > 512) return 0;
  SetTickSource(nullptr);
  TVirtualClock clock{1000};
  TRecordingCanvas canvas;
  canvas.Logging = false;
  canvas.setCharWidth(u'i', 3);
  canvas.setCharWidth(u'W', 11);
  canvas.setKerning(u'A', u'V', -2);
  THeadlessHostFactory factory{clock, &canvas};
  TZorvaMemo memo{nullptr};
  memo.setHostFactory(&factory);
  memo.setBorderStyle(bsNone);
  memo.setUpdateMode(umImmediate);

  // Byte 0: alignment, justification, static format, word wrap, shown glyphs; byte 1: the
  // width; byte 2: the tab pitch (negative: pixels).
  const uint8_t flags = data[0];
  memo.setAlignment(static_cast<TAlignment>(flags % 3));
  memo.setJustified((flags & 4) != 0);
  memo.setStaticFormat((flags & 8) != 0);
  memo.setWordWrap((flags & 16) == 0);
  TzmNonPrintChars shown;
  if ((flags & 32) != 0) shown.include(zmNPSpace);
  if ((flags & 64) != 0) shown.include(zmNPTab);
  if ((flags & 128) != 0) shown.include(zmNPReturn);
  memo.setShowNonPrintChars(shown);
  memo.SetBounds(0, 0, 20 + data[1], 120);
  memo.setTabStops(static_cast<int8_t>(data[2]) / 8);
  UnicodeString text;
  for (size_t i = 3; i < size; ++i) {
    text += kPieces[data[i] & 15];
    text += kPieces[data[i] >> 4];
  }
  memo.HandleNeeded();
  memo.setText(text);
  memo.Invalidate();
  factory.PumpMessages();
  memo.CheckIntegrity();
  checkLines(memo);
  return 0;
}
