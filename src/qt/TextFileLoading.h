// Loading a text file into a control whatever its encoding: a byte-order mark names it;
// without one, valid UTF-8 is read as UTF-8 and anything else as 8-bit text.
#pragma once

#include <string>

#include "qt/TextFileFormat.h"

namespace zorva {
class TZorvaMemo;
}

namespace zorva::qt {

// Returns the format the file was read in. Raises what opening or reading the file raises
// (EFOpenError, EReadError …).
TTextFileFormat LoadTextFile(TZorvaMemo& memo, const std::string& fileName);

}  // namespace zorva::qt
