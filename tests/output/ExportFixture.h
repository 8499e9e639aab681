// A control set up as the exporters' examples have it: "Courier New" 10 points black on white,
// the alternate font "Arial", red on white highlight, style codes read, no window.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "control/MemoFixture.h"
#include "output/ZorvaToFormat.h"
#include "platform/graphics/Colors.h"
#include "platform/services/Clipboard.h"

namespace zorva::test {

struct ExportFixture : ::testing::Test {
  TVirtualClock clock{1000};
  TZorvaMemo memo{nullptr};

  ExportFixture() {
    memo.setStaticFormat(true);
    memo.getFont().setName(u"Courier New");
    memo.getFont().setSize(10);
    memo.getFont().setColor(clBlack);
    memo.getAltFont().setName(u"Arial");
    memo.setColor(clWhite);
    memo.setHighlightColor(clRed);
    memo.setHighlightBackgnd(clWhite);
  }
  void load(const UnicodeString& text) { loadText(memo, text); }
  void select(int32_t start, int32_t length) {
    memo.setSelStart(start);
    memo.setSelLength(length);
  }
  // A run set as an application sets one.
  void run(int32_t start, int32_t stop, uint8_t style, TColor foregnd = clNone, TColor backgnd = clNone,
           int32_t context = 0) {
    memo.SetDynStyle(start, stop, style, false, context, 0, backgnd, foregnd, false);
  }
};

// Lines joined with CR LF after each.
inline UnicodeString lines(std::initializer_list<UnicodeView> list) {
  UnicodeString text;
  for (const UnicodeView line : list) {
    text += line;
    text += u"\r\n";
  }
  return text;
}

inline std::string bytesOf(TMemoryStream& stream) {
  return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.getSize()));
}

}  // namespace zorva::test
