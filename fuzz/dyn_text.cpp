// Any units given to SetDynText (the first eight bytes choose the range) either raise
// EConvertError and change nothing, or replace the range with the form's text and runs as one
// undo step, leaving a valid store whose runs read back as a form again.
#include <cstdint>
#include <cstring>

#include "control/DynTextForm.h"
#include "control/ZorvaMemo.h"
#include "platform/core/Exceptions.h"

#include "FuzzCheck.h"

using namespace zorva;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  int32_t start = 0, stop = 0;
  std::memcpy(&start, data, 4);
  std::memcpy(&stop, data + 4, 4);
  UnicodeString form((size - 8) / 2, u'\0');
  for (size_t i = 0; i < form.size(); ++i) form[i] = static_cast<char16_t>(data[8 + 2 * i] | data[9 + 2 * i] << 8);

  TZorvaMemo memo(nullptr);
  memo.setText(u"alpha beta\r\ngamma\r\n\r\ndelta");
  memo.SetDynStyle(3, 14, 1, false, 2, 0, 0xFF, -1, false);
  memo.ClearUndo();
  const UnicodeString before = memo.getText();
  try {
    memo.SetDynText(start, stop, form);
  } catch (const EConvertError&) {
    check(memo.getText() == before);
    return 0;
  }
  memo.CheckIntegrity();
  if (memo.getCharCount() > 0) check(DecodeDynText(memo.DynText(0, memo.getCharCount())).Text == memo.getText());
  while (memo.Undo()) memo.CheckIntegrity();
  check(memo.getText() == before);
  return 0;
}
