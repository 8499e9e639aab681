// zorva-export: reads a plain-text file into a paragraph store and writes it back, or writes
// the highlighted text as an HTML or RTF document.
#include <cstdio>
#include <string>

#include "ExportOptions.h"
#include "ExportOutput.h"
#include "FormattedExport.h"
#include "Highlighters.h"
#include "platform/core/Exceptions.h"
#include "text_model/TextFileSink.h"
#include "text_model/TextFileSource.h"

namespace {

using namespace zorva;

// The store keeps one line break: say so when the input mixes several.
void noteMixedBreaks(const app::ExportOptions& options, const TLineBreakCounts& found, TzmsLineBreak written) {
  if (found.KindsSeen() < 2) return;
  std::string kinds;
  // Lists the kinds in this fixed order, not by frequency, and leaves out those with a count of
  // zero.
  for (const TzmsLineBreak kind : {zsbCRLF, zsbLFCR, zsbCR, zsbLF}) {
    if (found.Count(kind) == 0) continue;
    if (!kinds.empty()) kinds += ", ";
    kinds += std::string(LineBreakName(kind)) + " " + std::to_string(found.Count(kind));
  }
  std::fprintf(stderr, "zorva-export: '%s' mixes line breaks (%s); all are written as %s\n", options.input.c_str(),
               kinds.c_str(), LineBreakName(written));
}

// Loads the whole input into the store before any output is opened. Failures leave as exceptions,
// which main turns into messages and exit codes.
int run(const app::ExportOptions& options) {
  TTextReadRules rules;
  rules.forced = options.encoding;
  rules.nulReplacement = options.nulReplacement;
  TParagraphsList store;
  store.setStaticFormat(options.stripCodes);
  // The format and the line break are declared outside the block because the write callback needs
  // them after the source is gone.
  TTextFormat format;
  TzmsLineBreak lineBreak;
  {
    TTextFileSource in(options.input, rules);
    // Only serves the loader's last parameter and is not read afterwards; the break to write comes
    // from the source's counts.
    TzmsLineBreak last = zsbCRLF;
    in.LoadInto([&](TStream& text) { store.LoadFromStream(text, /*Ascii=*/false, 0, options.discardTrailing, last); });
    format = in.Format();
    // A break given with --line-break wins over the counts, and the note about mixed breaks is
    // then left out, since the choice was the user's.
    lineBreak = options.lineBreak.value_or(in.LineBreaks().MostFrequent(zsbCRLF));
    if (!options.lineBreak) noteMixedBreaks(options, in.LineBreaks(), lineBreak);
  }
  // The sink encodes the store's text in the format found on reading, so the output keeps the
  // input's encoding.
  const auto write = [&](TStream& target) {
    TTextFileSink sink(target, format);
    store.SaveToStream(sink, /*Ascii=*/false, options.stripCodes, options.discardTrailing, lineBreak);
    // Must stay the last step inside the callback: text the sink still holds has to reach the
    // target before WriteExportOutput finishes with it.
    sink.Flush();
  };
  app::WriteExportOutput(options.output, write);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The specific handlers have to stand before std::exception, which would otherwise catch
  // EUsageError as well and lose the usage text. All three return 2.
  try {
    const auto options = zorva::app::ParseExportOptions(std::vector<std::string>(argv + 1, argv + argc));
    // Answered before any file is touched; the parser accepts a missing input for --help and
    // --version.
    if (options.help) {
      std::fputs(zorva::app::kExportUsage, stdout);
      std::printf("highlighters: %s\n", zorva::app::HighlighterNames().c_str());
      return 0;
    }
    if (options.version) {
      std::puts("zorva-export " ZORVA_VERSION);
      return 0;
    }
    if (options.format == zorva::app::TExportFormat::Text) return run(options);
    zorva::app::RunFormattedExport(options);
    return 0;
  } catch (const zorva::app::EUsageError& e) {
    std::fprintf(stderr, "zorva-export: %s\n%s", e.what(), zorva::app::kExportUsage);
    return 2;
  } catch (const zorva::ETextHoldsNul& e) {
    std::fprintf(stderr, "zorva-export: %s; --nul-replacement CHAR reads them as CHAR\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zorva-export: %s\n", e.what());
    return 2;
  }
}
