// A control on the headless backend: virtual clock, measuring canvas, message pump.
#pragma once

#include <gtest/gtest.h>

#include "control/ZorvaMemo.h"
#include "platform/core/Clock.h"
#include "platform/core/Stream.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/headless/MeasuringCanvas.h"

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
