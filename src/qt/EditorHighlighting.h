// The highlighter the editor window gives a file, chosen by its extension.
#pragma once

#include <memory>
#include <string>

namespace zorva {
class TZorvaHighlighter;
}

namespace zorva::qt {

// C and C++ sources and headers: the C++ highlighter in colours that read well on the
// default window background. Other files: none.
std::unique_ptr<TZorvaHighlighter> HighlighterFor(const std::string& fileName);

}  // namespace zorva::qt
