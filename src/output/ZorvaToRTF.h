// TZorvaToRTF: exports a control's text as a Rich Text Format document: font and colour
// tables, one paragraph format, and character formatting for the static styles and the
// dynamic runs.
#pragma once

#include "output/FormattedText.h"

namespace zorva {

class TZorvaToRTF : public TZorvaToFormattedText {
 public:
  explicit TZorvaToRTF(TComponent* owner);
  const char* ClassName() const override { return "TZorvaToRTF"; }

  // Line spacing: > 0 in inches, < 0 a multiple of single spacing (-1 single), 0 none.
  float getRTFLeading() const { return fRTFLeading; }
  void setRTFLeading(float value) { fRTFLeading = value; }

  // The selection's document in its 8-bit form.
  std::string FormatForClipboard() override { return selectionBytes(); }
  // text/rtf and application/rtf: the selection's document in its 8-bit form.
  TClipboardFormats FormatsForClipboard() override;

 protected:
  void writeDocument(TZorvaNavigator& startNav, TZorvaNavigator& stopNav, TExportLineSink& sink) override;
  std::unique_ptr<TByteLinesSink> byteSink(TStream* stream) override;
  bool hasPreamble() const override { return false; }

 private:
  float fRTFLeading = -1.0f;
};

}  // namespace zorva
