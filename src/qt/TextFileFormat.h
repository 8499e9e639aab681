// How a text file was written: its encoding and whether a byte-order mark began it. Saving
// writes the file back the same way.
#pragma once

#include <QStringConverter>

namespace zorva::qt {

struct TTextFileFormat {
  // Ignored for 8-bit text.
  QStringConverter::Encoding Encoding = QStringConverter::Utf8;
  // One byte a character, code units 0 to 255.
  bool EightBit = false;
  bool ByteOrderMark = false;

  bool operator==(const TTextFileFormat&) const = default;
};

}  // namespace zorva::qt
