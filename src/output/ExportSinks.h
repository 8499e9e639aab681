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
  // Ends a line: what Part delivered since the last line, then `line`.
  virtual void Line(UnicodeView line) = 0;
  // The start of a long line, so that it need not be held whole.
  virtual void Part(UnicodeView part) = 0;
  // Delivers what is still buffered; the writer calls it once at the end.
  virtual void Finish() {}
};

// Every line followed by CR LF in one string.
class TTextLinesSink : public TExportLineSink {
 public:
  void Line(UnicodeView line) override;
  void Part(UnicodeView part) override { text_ += part; }
  UnicodeString& Text() { return text_; }

 private:
  UnicodeString text_;
};

// Every line added to a list, without a break.
class TStringsSink : public TExportLineSink {
 public:
  explicit TStringsSink(TStrings& list) : list_(list) {}
  void Line(UnicodeView line) override;
  void Part(UnicodeView part) override { start_ += part; }

 private:
  TStrings& list_;
  UnicodeString start_;
};

// Lines encoded as bytes, each followed by CR LF. With a stream the bytes go to it in blocks,
// so that no more than a block and the longest line is held; without, they collect in Bytes().
class TByteLinesSink : public TExportLineSink {
 public:
  explicit TByteLinesSink(TStream* target) : target_(target) {}
  void Line(UnicodeView line) override;
  void Part(UnicodeView part) override;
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

// The line a writer builds; a long one goes to the sink in parts.
class TPendingLine {
 public:
  explicit TPendingLine(TExportLineSink& sink) : sink_(sink) {}
  UnicodeString& text() { return text_; }
  // Delivers the line with `last` added, and starts a new one.
  void Emit(UnicodeView last = {});
  // Passes what the line holds on to the sink once it is long.
  void Spill() {
    if (text_.size() >= kSpillUnits) spill();
  }

 private:
  static constexpr size_t kSpillUnits = size_t{1} << 15;
  void spill();

  TExportLineSink& sink_;
  UnicodeString text_;
};

}  // namespace zorva
