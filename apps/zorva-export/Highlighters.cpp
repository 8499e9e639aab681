#include "Highlighters.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <vector>

#include "ExportOptions.h"

namespace zorva::app {

namespace {

struct THighlighterEntry {
  const char* name;
  std::vector<std::string> extensions;  // with the dot, lower case
  THighlighterFactory make;
};

const std::vector<THighlighterEntry>& table() {
  static const std::vector<THighlighterEntry> entries = {};
  return entries;
}

std::string lowerExtension(const std::string& fileName) {
  const size_t slash = fileName.find_last_of('/');
  const size_t dot = fileName.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = fileName.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

}  // namespace

THighlighterFactory HighlighterNamed(const std::string& name) {
  if (name == "none") return {};
  for (const THighlighterEntry& entry : table())
    if (name == entry.name) return entry.make;
  throw EUsageError("unknown highlighter '" + name + "' (" + HighlighterNames() + ")");
}

THighlighterFactory HighlighterForFile(const std::string& fileName) {
  const std::string ext = lowerExtension(fileName);
  for (const THighlighterEntry& entry : table())
    if (std::find(entry.extensions.begin(), entry.extensions.end(), ext) != entry.extensions.end()) return entry.make;
  return {};
}

std::string HighlighterNames() {
  std::string names = "none";
  for (const THighlighterEntry& entry : table()) names += std::string("|") + entry.name;
  return names;
}

}  // namespace zorva::app
