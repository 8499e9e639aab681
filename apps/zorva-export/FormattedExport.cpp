/*
 * Produces an HTML or RTF document by loading the input into a memo control and letting an
 * exporter read it back from there. RunFormattedExport sets the control's options and highlighter
 * before the text is loaded, then attaches the exporter. The output is written from a callback
 * that uses the exporter, which in turn points at the control, so highlighter, control and
 * exporter all stay alive until the function returns.
 */
#include "FormattedExport.h"

#include <memory>

#include "ExportOutput.h"
#include "Highlighters.h"
#include "control/ZorvaMemo.h"
#include "output/HtmlMarkup.h"
#include "output/ZorvaToFormat.h"
#include "text_model/TextFileSource.h"

namespace zorva::app {

namespace {

// "src/a.cpp" gives "a.cpp"; a path without a slash is returned whole.
std::string baseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The title is text: its special characters are written as entities.
UnicodeString titleText(const ExportOptions& options) {
  UnicodeString title;
  AppendHtmlEscaped(title, fromUtf8(options.title.value_or(baseName(options.input))));
  return title;
}

std::unique_ptr<TZorvaToFormattedText> makeExporter(const ExportOptions& options) {
  if (options.format == TExportFormat::Rtf) return std::make_unique<TZorvaToRTF>(nullptr);
  auto html = std::make_unique<TZorvaToHTML>(nullptr);
  html->setTitle(titleText(options));
  return html;
}

}  // namespace

void RunFormattedExport(const ExportOptions& options) {
  // An explicit name wins over the file's extension. This includes "none", whose empty factory
  // leaves the highlighter null below.
  const THighlighterFactory factory =
      options.highlighter ? HighlighterNamed(*options.highlighter) : HighlighterForFile(options.input);
  // Declared before the control, so that the control leaves it first.
  const std::unique_ptr<TZorvaHighlighter> highlighter = factory ? factory() : nullptr;
  TZorvaMemo memo(nullptr);
  memo.setStaticFormat(options.stripCodes);
  if (options.discardTrailing) memo.setOptions(TZorvaMemoOptions(memo.getOptions()).include(zmoDiscardTrailingSpaces));
  // Without a highlighter the control keeps its own font; the fixed-pitch one is set for
  // highlighted text only.
  if (highlighter) {
    memo.getFont().setName(u"Courier New");
    memo.setHighlighter(highlighter.get());
  }
  TTextReadRules rules;
  rules.forced = options.encoding;
  rules.detectUtf8 = true;
  rules.windows1252 = true;
  rules.nulReplacement = options.nulReplacement;
  {
    // The block ends the source's life before any output is opened; by then the control holds the
    // text.
    TTextFileSource in(options.input, rules);
    // The source hands over UTF-16 text whatever the file's encoding, hence Ascii is false.
    in.LoadInto([&](TStream& text) { memo.LoadFromStream(text, /*Ascii=*/false); });
  }
  const std::unique_ptr<TZorvaToFormattedText> exporter = makeExporter(options);
  exporter->setZorvaMemo(&memo);
  WriteExportOutput(options.output, [&](TStream& target) { exporter->SaveToStream(target, /*utf8=*/true, /*doPreamble=*/true); });
}

}  // namespace zorva::app
