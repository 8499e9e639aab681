// The highlighters zorva-export offers: by name, and by the input file's extension.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "highlighting/Highlighter.h"

namespace zorva::app {

using THighlighterFactory = std::function<std::unique_ptr<TZorvaHighlighter>()>;

// The highlighter named (an empty factory for "none"); EUsageError for an unknown name.
THighlighterFactory HighlighterNamed(const std::string& name);
// The highlighter for the file's extension; an empty factory when none fits.
THighlighterFactory HighlighterForFile(const std::string& fileName);
// "none" and the names of the table, separated by "|".
std::string HighlighterNames();

}  // namespace zorva::app
