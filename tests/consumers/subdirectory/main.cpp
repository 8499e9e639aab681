// Loads text into a store and into a control without a window; prints what they hold.
#include <cstdio>

#include "control/ZorvaMemo.h"
#include "text_model/ParagraphsList.h"

int main() {
  zorva::TParagraphsList store;
  zorva::TMemoryStream text;
  text.WriteBuffer("one\r\ntwo", 8);
  text.setPosition(0);
  zorva::TzmsLineBreak lineBreak = zorva::zsbLF;
  store.LoadFromStream(text, /*Ascii=*/true, 0, false, lineBreak);

  zorva::TZorvaMemo memo(nullptr);
  memo.setText(u"a\r\nb\r\nc");
  std::printf("store %d memo %d\n", store.getCount(), memo.getParagraphCount());
  return store.getCount() == 2 && memo.getParagraphCount() == 3 ? 0 : 1;
}
