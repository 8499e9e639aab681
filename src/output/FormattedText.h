// TZorvaToFormattedText: the base of the exporters. It links one control and exports its whole
// text or its selection as a string, to a stream or a file, or onto the clipboard; the
// concrete exporters write the document.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "output/ExportSinks.h"
#include "platform/core/Component.h"
#include "platform/core/Strings.h"
#include "platform/window/Control.h"

namespace zorva {

class TZorvaMemo;
class TZorvaNavigator;

// Data an exporter places on the clipboard beside the plain text, by MIME type.
using TClipboardFormats = std::map<AnsiString, std::string>;

class TZorvaToFormattedText : public TComponent {
 public:
  explicit TZorvaToFormattedText(TComponent* owner);
  ~TZorvaToFormattedText() override;
  const char* ClassName() const override { return "TZorvaToFormattedText"; }

  // Export the dynamic runs (colours and styles of highlighters), brought up to date first.
  bool getDynFormat() const { return fDynFormat; }
  void setDynFormat(bool value) { fDynFormat = value; }
  // Not owned; cleared when that control is destroyed.
  TZorvaMemo* getZorvaMemo() const { return fZorvaMemo; }
  void setZorvaMemo(TZorvaMemo* memo);
  // Called with the exporter after a paragraph when ProgressInterval has passed.
  TNotifyEvent OnProgress;

  // The document of the whole text, or of the selection; every line followed by CR LF. Empty
  // without a control, for an empty text or an empty selection.
  UnicodeString getText();
  UnicodeString getSelection();
  // The whole text's document, also for an empty text. utf8 chooses UTF-8 over UTF-16 LE for
  // the writers that encode text; doPreamble writes its byte-order mark first (8-bit RTF has
  // none). Nothing without a control.
  void SaveToStream(TStream& stream, bool utf8, bool doPreamble);
  // Writes a complete new file and renames it over the old one, so a failure leaves the old
  // file as it was.
  void SaveToFile(const UnicodeString& fileName, bool utf8, bool doPreamble);
  // The selection's document for the clipboard: here the selection as UTF-8 (8-bit) text.
  virtual std::string FormatForClipboard();
  // The formats CopyToClipboard places beside the plain text.
  virtual TClipboardFormats FormatsForClipboard() { return {}; }
  // Replaces the clipboard with the selection's plain text (style codes left out while
  // StaticFormat) and FormatsForClipboard; nothing without a selection, and the clipboard
  // keeps its content when an export raises.
  void CopyToClipboard();

  // Writes the range [startNav, stopNav) of the control to exactly one of stream (lines
  // followed by CR LF, encoded by the writer) and list (one entry per line).
  void getFormattedText(TZorvaNavigator& startNav, TZorvaNavigator& stopNav, TStream* stream, TStrings* list);

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  // The document of [startNav, stopNav) line by line.
  virtual void writeDocument(TZorvaNavigator& startNav, TZorvaNavigator& stopNav, TExportLineSink& sink) = 0;
  // The sink that encodes lines for a stream, or collects the bytes when stream is null.
  virtual std::unique_ptr<TByteLinesSink> byteSink(TStream* stream) = 0;
  virtual bool hasPreamble() const { return true; }

  // The linked control; EComponentError when there is none.
  TZorvaMemo& memo() const;
  // The range is the whole text.
  bool isWholeDocument(TZorvaNavigator& startNav, TZorvaNavigator& stopNav) const;
  // Brings the runs of the range's paragraphs up to date (sections and keywords) when DynFormat.
  void prepareRuns(TZorvaNavigator& startNav, TZorvaNavigator& stopNav);
  // The selection's document as the byte sink encodes it.
  std::string selectionBytes();

  bool fDynFormat = true;
  TZorvaMemo* fZorvaMemo = nullptr;
  bool fUTF8 = false;  // while SaveToStream runs with utf8

 private:
  template <typename Export>
  void withWholeText(Export&& doExport);
  template <typename Export>
  void withSelection(Export&& doExport);
};

}  // namespace zorva
