// TTextFileSource: a text file as the UTF-16 little-endian stream a store reads
// (LoadFromStream with Ascii false), decoded in chunks so that the whole file is never held
// beside its decoded copy. A byte-order mark names the encoding; the rules decide the rest.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "text_model/TextFileFormat.h"

namespace zorva {

struct TTextReadRules {
  // The encoding to read with whatever the bytes say; a mark is then read as text.
  std::optional<TTextEncoding> forced;
  // Unmarked text that is valid UTF-8 is read as UTF-8, anything else as 8-bit text.
  bool detectUtf8 = false;
  // 8-bit text shows the bytes 0x80–0x9F as their Windows-1252 characters.
  bool windows1252 = false;
  // What a NUL becomes; none: a NUL raises ETextHoldsNul.
  std::optional<char16_t> nulReplacement;
  // More code units than this raise "Text too long" before the text is read.
  int64_t unitLimit = std::numeric_limits<int32_t>::max();
};

// The file holds a NUL and the rules give no replacement.
class ETextHoldsNul : public EReadError {
 public:
  using EReadError::EReadError;
};

class TInputBytes;

class TTextFileSource : public TStream {
 public:
  // Opens and examines the file. A regular file is read in place; anything else (a pipe, a
  // character device) is read to its end first, within the limit. Errors name the file with
  // the system's reason: EFOpenError "cannot open 'NAME': REASON", EReadError "cannot read
  // 'NAME': REASON" (also "Text too long", an odd-sized UTF-16 file, a file that changes
  // while it is read).
  TTextFileSource(const std::string& fileName, const TTextReadRules& rules);
  ~TTextFileSource() override;

  const char* ClassName() const override { return "TTextFileSource"; }
  const TTextFormat& Format() const { return format_; }
  // Of the units read so far (all of them once the store has loaded).
  const TLineBreakCounts& LineBreaks() const { return breaks_; }
  int64_t NulCount() const { return nulCount_; }

  // Runs load with this stream (a store's or a control's LoadFromStream); what it raises
  // without naming the file ("Text too long" from the store) is raised as EReadError "cannot
  // read 'NAME': MESSAGE".
  void LoadInto(const std::function<void(TStream&)>& load);

  int64_t Read(void* buffer, int64_t count) override;
  // Raises: the stream is read only.
  int64_t Write(const void* buffer, int64_t count) override;
  // Reports the position; moving it anywhere else raises.
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t getSize() override { return units_ * 2; }

 private:
  void detectFormat(const TTextReadRules& rules);
  // Counts the UTF-8 text's units; false when it is not valid UTF-8.
  bool countUtf8Units(int64_t limit);
  // Decodes the next chunk of the file into decoded_; false at the end of the file.
  bool decodeNext();
  [[noreturn]] void raiseRead(const std::string& reason) const;

  std::string fileName_;
  std::unique_ptr<TInputBytes> bytes_;
  TTextFormat format_;
  std::optional<char16_t> nulReplacement_;
  int64_t markBytes_ = 0;
  int64_t units_ = 0;
  int64_t produced_ = 0;  // units decoded so far
  int64_t position_ = 0;  // bytes served
  std::vector<char16_t> decoded_;
  size_t servedBytes_ = 0;      // of decoded_
  std::vector<uint8_t> carry_;  // an incomplete UTF-8 sequence at the end of the last chunk
  char16_t byteUnits_[256] = {};
  TLineBreakCounts breaks_;
  int64_t nulCount_ = 0;
};

}  // namespace zorva
