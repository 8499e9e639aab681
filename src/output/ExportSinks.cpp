/*
 * Collects an exporter's lines as text, list entries or encoded bytes. Parts gather in a buffer
 * until Line completes them. With a stream, the byte sinks write whenever the buffer reaches 65536
 * bytes, so Finish must follow the last line to deliver the rest.
 */
#include "output/ExportSinks.h"

namespace zorva {

namespace {

constexpr size_t kBlockBytes = 1 << 16;

}  // namespace

void TTextLinesSink::Line(UnicodeView line) {
  text_ += line;
  text_ += u"\r\n";
}

void TStringsSink::Line(UnicodeView line) {
  start_ += line;
  list_.Add(start_);
  start_.clear();
}

void TByteLinesSink::Part(UnicodeView part) {
  encode(part, bytes_);
  if (target_ != nullptr && bytes_.size() >= kBlockBytes) Finish();
}

void TByteLinesSink::Line(UnicodeView line) {
  encode(line, bytes_);
  encode(u"\r\n", bytes_);
  if (target_ != nullptr && bytes_.size() >= kBlockBytes) Finish();
}

// Without a stream the bytes stay for Bytes() to hand out.
void TByteLinesSink::Finish() {
  if (target_ == nullptr || bytes_.empty()) return;
  target_->WriteBuffer(bytes_.data(), static_cast<int64_t>(bytes_.size()));
  bytes_.clear();
}

// Low byte first: U+20AC becomes AC 20.
void TUtf16LinesSink::encode(UnicodeView text, std::string& out) {
  for (const char16_t u : text) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
  }
}

void TUtf8LinesSink::encode(UnicodeView text, std::string& out) { AppendUtf8(out, text); }

void TPendingLine::Emit(UnicodeView last) {
  text_ += last;
  sink_.Line(text_);
  text_.clear();
}

void TPendingLine::spill() {
  sink_.Part(text_);
  text_.clear();
}

}  // namespace zorva
