// C and C++ files by their extension, and the C++ highlighter in colours that read well on the
// default window background: what the editor and zorva-export give such a file.
#pragma once

#include <memory>
#include <string>

#include "highlighters/CPPHighlighter.h"

namespace zorva {

// .c .h .cc .cpp .cxx .c++ .hh .hpp .hxx .h++ .ipp .inl, in any case.
bool IsCOrCppFile(const std::string& fileName);
std::unique_ptr<TCPPHighlighter> ReadableCPPHighlighter();

}  // namespace zorva
