/*
 * Picks a highlighter by file name and passes its ownership to the caller.
 */
#include "qt/EditorHighlighting.h"

#include "highlighters/CPPFileHighlighting.h"

namespace zorva::qt {

std::unique_ptr<TZorvaHighlighter> HighlighterFor(const std::string& fileName) {
  if (!IsCOrCppFile(fileName)) return nullptr;
  return ReadableCPPHighlighter();
}

}  // namespace zorva::qt
