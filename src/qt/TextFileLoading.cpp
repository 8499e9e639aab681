/*
 * Connects the control's stream loading and saving to a decoding source and an encoding sink. The
 * caller keeps the record that loading returns and hands it back for saving.
 */
#include "qt/TextFileLoading.h"

#include "control/ZorvaMemo.h"
#include "platform/core/SafeFileWrite.h"
#include "text_model/TextFileSink.h"
#include "text_model/TextFileSource.h"

namespace zorva::qt {

TLoadedTextFile LoadTextFile(TZorvaMemo& memo, const std::string& fileName) {
  TTextReadRules rules;
  rules.detectUtf8 = true;
  rules.windows1252 = true;
  rules.nulReplacement = kNulReplacement;
  TTextFileSource source(fileName, rules);
  source.LoadInto([&](TStream& text) { memo.LoadFromStream(text, /*ascii=*/false); });
  TLoadedTextFile loaded{source.Format(), source.LineBreaks(), source.NulCount()};
  memo.setLineBreak(static_cast<TZorvaLineBreak>(loaded.lineBreaks.MostFrequent(zsbCRLF)));
  return loaded;
}

// Only file.format is used here: the line breaks come from the control's own LineBreak, which
// loading set.
void SaveTextFile(TZorvaMemo& memo, const TLoadedTextFile& file, const std::string& fileName) {
  WriteFileSafely(fileName, [&](TStream& target) {
    TTextFileSink sink(target, file.format);
    memo.SaveToStream(sink, /*ascii=*/false);
    // Must run inside the callback, while target is still open for the sink's remaining output.
    sink.Flush();
  });
}

}  // namespace zorva::qt
