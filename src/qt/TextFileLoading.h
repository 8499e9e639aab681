// Loading a text file into a control whatever its encoding, and writing it back the same way.
// A byte-order mark names the encoding; without one, valid UTF-8 is read as UTF-8 and
// anything else as 8-bit text, its bytes 0x80–0x9F shown as their Windows-1252 characters.
// The file is decoded straight into the control's store.
#pragma once

#include <cstdint>
#include <string>

#include "text_model/TextFileFormat.h"

namespace zorva {
class TZorvaMemo;
}

namespace zorva::qt {

// What loading found out about a file: how to write it back and what to tell the user.
struct TLoadedTextFile {
  TTextFormat format;
  TLineBreakCounts lineBreaks;
  // NUL bytes, shown as U+FFFD. Saving cannot give them back, so a save over such a file
  // needs the user's explicit consent.
  int64_t nulCount = 0;

  bool HoldsBinaryData() const { return nulCount > 0; }
};

inline constexpr char16_t kNulReplacement = u'\uFFFD';

// Raises EFOpenError or EReadError naming the file with the reason ("Text too long" for a
// file beyond what the control holds). Most errors are found before the text is read, and
// the control keeps its text then. The control's LineBreak becomes the break the file uses
// most.
TLoadedTextFile LoadTextFile(TZorvaMemo& memo, const std::string& fileName);

// Writes the control's text to fileName in the loaded file's encoding, mark and line break,
// replacing it only by a complete copy (WriteFileSafely). Raises EEncodingError for a
// character the file's encoding cannot hold, before anything is replaced.
void SaveTextFile(TZorvaMemo& memo, const TLoadedTextFile& file, const std::string& fileName);

}  // namespace zorva::qt
