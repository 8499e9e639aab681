// The system clipboard through QClipboard: text as text/plain, every other format under its
// MIME type, and the X11 selection buffer where the window system has one.
#pragma once

#include <memory>

#include "platform/services/Clipboard.h"

namespace zorva::qt {

class TQtClipboardDevice : public IClipboardDevice {
 public:
  void SetContent(const TClipboardContent& content) override;
  std::optional<UnicodeString> GetText() const override;
  std::optional<std::string> GetFormatData(const AnsiString& name) const override;
  bool HasText() const override;
  bool HasFormat(const AnsiString& name) const override;
  // Owns the selection buffer with data that asks source when another application pastes.
  void SetSelectionSource(TSelectionSource source) override;
  std::optional<UnicodeString> GetSelectionText() const override;

 private:
  // The in-process selection buffer where the window system has none.
  TMemoryClipboardDevice noSelectionBuffer_;
};

// The MIME type a named format travels under: a name holding "/" is one already; any other
// becomes application/x-zorva- followed by the name in lower case with blanks as dashes.
AnsiString MimeTypeOfFormat(const AnsiString& name);

// Puts the Qt clipboard behind Clipboard() once per process; needs a QGuiApplication.
void UseQtClipboard();

}  // namespace zorva::qt
