// A control on the headless backend: virtual clock, measuring canvas, message pump.
#pragma once

#include <gtest/gtest.h>

#include "control/ZorvaMemo.h"
#include "platform/core/Clock.h"
#include "platform/core/Stream.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/headless/MeasuringCanvas.h"
#include "text_model/ParAccessors.h"

namespace zorva::test {

// Loads UTF-16 text through the control's stream loading.
inline void loadText(TZorvaMemo& memo, const UnicodeString& text) {
  TMemoryStream s;
  s.WriteBuffer(text.data(), static_cast<int64_t>(text.size() * 2));
  s.setPosition(0);
  memo.LoadFromStream(s, false);
}

// count paragraphs "line" and an empty last one.
inline UnicodeString shortParagraphs(int count) {
  UnicodeString text;
  for (int i = 0; i < count; ++i) text += u"line\r\n";
  return text;
}

// While it lives, paragraph p reads as 2,140,000,000 characters long, so that an edit there
// is refused with "Text too long" (only the lengths are read before the refusal).
struct TTooLongParagraph {
  TParagraphsList& list;
  ParInfo* par;
  const int32_t length = GetParLength(par);
  const int32_t textLength = list.fTextLen;

  TTooLongParagraph(TZorvaMemo& memo, int32_t p) : list(memo.getIParList()), par(list.par(p)) {
    SetParLength(par, 2140000000);
    list.fTextLen = 2140000000;
  }
  ~TTooLongParagraph() {
    SetParLength(par, length);
    list.fTextLen = textLength;
  }
  TTooLongParagraph(const TTooLongParagraph&) = delete;
  TTooLongParagraph& operator=(const TTooLongParagraph&) = delete;
};

struct MemoFixture : ::testing::Test {
  TVirtualClock clock{1000};
  TMeasuringCanvas canvas;
  THeadlessHostFactory factory{clock, &canvas};
  TZorvaMemo memo{nullptr};

  MemoFixture() {
    canvas.Logging = false;
    memo.setHostFactory(&factory);
    memo.SetBounds(0, 0, 400, 300);
  }
  // Creates the window (and with umBackground the format thread).
  void showWindow() { memo.HandleNeeded(); }
};

// Records the events it is told of.
struct TRecordingListener : IzmsNotify {
  std::vector<TzmEvents> events;
  std::function<void()> onNotify;
  void Notify(TComponent*, TzmEvents e) override {
    events.push_back(e);
    if (onNotify) onNotify();
  }
};

}  // namespace zorva::test
