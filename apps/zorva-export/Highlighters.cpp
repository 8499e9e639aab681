/*
 * Holds the available highlighters in one table, from which the lookup by name, the lookup by file
 * and the list of names all read, so a new entry reaches all three. The lookups return a factory,
 * and no highlighter is created until the caller invokes it. Where several entries would fit a
 * file, the first in the table wins.
 */
#include "Highlighters.h"

#include <vector>

#include "ExportOptions.h"
#include "highlighters/CPPFileHighlighting.h"

namespace zorva::app {

namespace {

struct THighlighterEntry {
  const char* name;
  bool (*fits)(const std::string& fileName);  // by its extension
  THighlighterFactory make;
};

const std::vector<THighlighterEntry>& table() {
  static const std::vector<THighlighterEntry> entries = {
      {"cpp", IsCOrCppFile, [] { return std::unique_ptr<TZorvaHighlighter>(ReadableCPPHighlighter()); }},
  };
  return entries;
}

}  // namespace

THighlighterFactory HighlighterNamed(const std::string& name) {
  // Handled before the table, so that asking for no highlighter yields an empty factory while an
  // unknown name throws.
  if (name == "none") return {};
  for (const THighlighterEntry& entry : table())
    if (name == entry.name) return entry.make;
  throw EUsageError("unknown highlighter '" + name + "' (" + HighlighterNames() + ")");
}

THighlighterFactory HighlighterForFile(const std::string& fileName) {
  for (const THighlighterEntry& entry : table())
    if (entry.fits(fileName)) return entry.make;
  return {};
}

std::string HighlighterNames() {
  // With the single entry "cpp" the result is "none|cpp".
  std::string names = "none";
  for (const THighlighterEntry& entry : table()) names += std::string("|") + entry.name;
  return names;
}

}  // namespace zorva::app
