// TZorvaToHTML: exports a control's text as HTML 3.2 markup, one line per paragraph ending in
// "<BR>", with the static styles, the dynamic runs, links and non-breaking blanks.
#pragma once

#include <cstdint>

#include "output/FormattedText.h"

namespace zorva {

// A dynamic run whose context lies in [UrlContextLow, UrlContextHigh] is a link (the URL
// highlighter's numbering: 1024 + the index of the recognised prefix).
extern int32_t UrlContextLow;
extern int32_t UrlContextHigh;

class TZorvaToHTML : public TZorvaToFormattedText {
 public:
  explicit TZorvaToHTML(TComponent* owner);
  const char* ClassName() const override { return "TZorvaToHTML"; }

  bool getBodyTag() const { return fBodyTag; }
  void setBodyTag(bool value) { fBodyTag = value; }
  bool getHeadTag() const { return fHeadTag; }
  void setHeadTag(bool value) { fHeadTag = value; }
  bool getUrlsAsATags() const { return fUrlsAsATags; }
  void setUrlsAsATags(bool value) { fUrlsAsATags = value; }
  // Written as it is; empty: no TITLE line.
  const UnicodeString& getTitle() const { return fTitle; }
  void setTitle(const UnicodeString& value) { fTitle = value; }
  bool getBaseFont() const { return fBaseFont; }
  void setBaseFont(bool value) { fBaseFont = value; }
  // Empty: no DOCTYPE line.
  const UnicodeString& getDocType() const { return fDocType; }
  void setDocType(const UnicodeString& value) { fDocType = value; }
  bool getForceFont() const { return fForceFont; }
  void setForceFont(bool value) { fForceFont = value; }

  // The "HTML Format" envelope around the selection's HTML (HtmlClipboardEnvelope).
  std::string FormatForClipboard() override;
  // text/html: the selection's HTML in UTF-8 behind a META element naming the charset.
  TClipboardFormats FormatsForClipboard() override;

 protected:
  void writeDocument(TZorvaNavigator& startNav, TZorvaNavigator& stopNav, TExportLineSink& sink) override;
  std::unique_ptr<TByteLinesSink> byteSink(TStream* stream) override;

 private:
  bool fBodyTag = true;
  bool fHeadTag = true;
  bool fUrlsAsATags = true;
  UnicodeString fTitle = u"ZorvaToHtml view";
  bool fBaseFont = true;
  UnicodeString fDocType = u"-//W3C//DTD HTML 3.2 Final//EN";
  bool fForceFont = false;
};

}  // namespace zorva
