// TParagraphsList::SaveToStream: the paragraphs as plain text with a chosen line break.
#include <bit>
#include <vector>

#include "platform/core/Clock.h"
#include "text_model/ParAccessors.h"
#include "text_model/ParagraphsList.h"
#include "text_model/StyleCodes.h"

namespace zorva {

// Writes the paragraphs in order through a 65536-byte block, with the chosen break between them
// and none after the last. Each text is a view into the paragraph, replaced by a stripped copy
// only when codes cancel, then shortened and handed to the writer. The writer has no flush of its
// own at destruction, so the caller must flush it last.
static_assert(std::endian::native == std::endian::little, "UTF-16 LE is written from memory as it is");

namespace {

// Collects output in one block so that many short paragraphs cost few stream writes.
class TBlockWriter {
 public:
  TBlockWriter(TStream& stream, bool ascii) : stream_(stream), ascii_(ascii) { block_.reserve(kBlock); }

  void write(const char16_t* text, size_t n) {
    if (ascii_) {
      // One byte per unit, its low eight bits: U+0141 goes out as 0x41.
      for (size_t i = 0; i < n; ++i) {
        if (block_.size() == kBlock) flush();
        block_.push_back(static_cast<uint8_t>(text[i]));
      }
      return;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(text);
    const size_t size = n * sizeof(char16_t);
    // Flushing first keeps the output in order when the text below bypasses the block; it also
    // leaves room for any smaller text, so the reserved block never grows.
    if (block_.size() + size > kBlock) flush();
    if (size >= kBlock) {
      stream_.WriteBuffer(bytes, static_cast<int64_t>(size));
      return;
    }
    block_.insert(block_.end(), bytes, bytes + size);
  }

  void flush() {
    stream_.WriteBuffer(block_.data(), static_cast<int64_t>(block_.size()));
    block_.clear();
  }

 private:
  static constexpr size_t kBlock = 1 << 16;
  TStream& stream_;
  const bool ascii_;
  std::vector<uint8_t> block_;
};

UnicodeView lineBreakText(TzmsLineBreak lineBreak) {
  switch (lineBreak) {
    case zsbLFCR: return u"\n\r";
    case zsbCR: return u"\r";
    case zsbLF: return u"\n";
    case zsbCRLF: break;
  }
  return u"\r\n";
}

bool hasCancellingCodes(UnicodeView text) {
  for (size_t i = 0; i < text.size(); ++i)
    if (FindCancellingCode(text, i) >= 0) return true;
  return false;
}

}  // namespace

void TParagraphsList::SaveToStream(TStream& Stream, bool Ascii, bool StripCodes, bool DiscardTrailingSpaces,
                                   TzmsLineBreak LineBreak, const TNotifyEvent& OnProgress, uint32_t Interval) {
  TBlockWriter out(Stream, Ascii);
  const UnicodeView lineBreak = lineBreakText(LineBreak);
  const bool strip = fStaticFormat && StripCodes;
  uint64_t lastCall = OnProgress ? GetTickCount64() : 0;
  // Outlives the loop body's view into it and keeps its capacity for later paragraphs.
  UnicodeString stripped;
  for (int32_t i = 0; i < fCount; ++i) {
    const ParInfo* p = par(i);
    UnicodeView text(p->ParText != nullptr ? p->ParText : u"", static_cast<size_t>(GetParLength(p)));
    if (strip && hasCancellingCodes(text)) {
      stripped.assign(text);
      StripCancellingCodes(stripped);
      text = stripped;
    }
    // Trimming follows stripping, so blanks that stood before a cancelling pair at the end go too.
    if (DiscardTrailingSpaces)
      while (!text.empty() && (text.back() == u' ' || text.back() == u'\t')) text.remove_suffix(1);
    out.write(text.data(), text.size());
    if (i + 1 < fCount) out.write(lineBreak.data(), lineBreak.size());
    if (OnProgress && GetTickCount64() - lastCall > Interval) {
      // The stream holds everything through paragraph i before the handler runs.
      out.flush();
      fSavePosition = i;
      OnProgress(this);
      // Read again after the handler, so its own running time does not count towards the interval.
      lastCall = GetTickCount64();
    }
  }
  out.flush();
  // The closing call comes whatever the interval, even for an empty list.
  fSavePosition = fCount;
  if (OnProgress) OnProgress(this);
}

}  // namespace zorva
