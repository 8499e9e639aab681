// Saving a control's text to a file in the format it was read in, without ever leaving a
// half-written file: the text goes to a temporary file in the same folder, which is flushed
// to disk and then renamed over the original.
#pragma once

#include <QByteArray>
#include <string>

#include "platform/core/Exceptions.h"
#include "qt/TextFileFormat.h"

namespace zorva {
class TZorvaMemo;
}

namespace zorva::qt {

// The text holds characters the format cannot write (above 255 for 8-bit text, an unpaired
// surrogate for the Unicode encodings).
class ETextNotEncodable : public EEncodingError {
 public:
  using EEncodingError::EEncodingError;
};

// The control's text (its LineBreak between paragraphs) in format, the mark included.
QByteArray EncodeText(TZorvaMemo& memo, const TTextFileFormat& format);

// Replaces fileName's content with bytes. An existing file keeps its permissions (and, where
// allowed, its owner); a symbolic link keeps pointing at the file it names, which is the one
// replaced. Raises EWriteError "Cannot save file "NAME". REASON" when the file is read-only,
// the folder cannot take a new file or the disk fills up; the original is then untouched.
void WriteFileAtomically(const std::string& fileName, const QByteArray& bytes);

// EncodeText, then WriteFileAtomically.
void SaveTextFile(TZorvaMemo& memo, const std::string& fileName, const TTextFileFormat& format);

}  // namespace zorva::qt
