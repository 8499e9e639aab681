// Where an exporter's lines go: a string, a string list, or a stream in one byte encoding.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Stream.h"
#include "platform/core/Strings.h"
#include "platform/core/Types.h"

namespace zorva {

class TExportLineSink {
 public:
  virtual ~TExportLineSink() = default;
  virtual void Line(UnicodeView line) = 0;
  // Delivers what is still buffered; the writer calls it once at the end.
  virtual void Finish() {}
};

// Every line followed by CR LF in one string.
class TTextLinesSink : public TExportLineSink {
 public:
  void Line(UnicodeView line) override;
  UnicodeString& Text() { return text_; }

 private:
  UnicodeString text_;
};

// Every line added to a list, without a break.
class TStringsSink : public TExportLineSink {
 public:
  explicit TStringsSink(TStrings& list) : list_(list) {}
  void Line(UnicodeView line) override { list_.Add(UnicodeString(line)); }

 private:
  TStrings& list_;
};

// Lines encoded as bytes, each followed by CR LF. With a stream the bytes go to it in blocks,
// so that no more than a block and the longest line is held; without, they collect in Bytes().
class TByteLinesSink : public TExportLineSink {
 public:
  explicit TByteLinesSink(TStream* target) : target_(target) {}
  void Line(UnicodeView line) override;
  void Finish() override;
  std::string& Bytes() { return bytes_; }

 protected:
  virtual void encode(UnicodeView text, std::string& out) = 0;

 private:
  TStream* target_;
  std::string bytes_;
};

class TUtf16LinesSink : public TByteLinesSink {
 public:
  using TByteLinesSink::TByteLinesSink;

 protected:
  void encode(UnicodeView text, std::string& out) override;
};

// Lone surrogates become U+FFFD.
class TUtf8LinesSink : public TByteLinesSink {
 public:
  using TByteLinesSink::TByteLinesSink;

 protected:
  void encode(UnicodeView text, std::string& out) override;
};

}  // namespace zorva
