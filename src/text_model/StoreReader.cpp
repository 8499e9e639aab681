// TParagraphsList::LoadFromStream: plain text (8-bit or UTF-16 LE) into paragraphs that
// point into a few large shared buffers.
#include <algorithm>
#include <cstring>

#include "platform/core/Clock.h"
#include "platform/core/Exceptions.h"
#include "text_model/ParAccessors.h"
#include "text_model/ParagraphsList.h"
#include "text_model/StyleCodes.h"
#include "text_model/TextBuffer.h"
#include "text_model/TextScan.h"


namespace zorva {

namespace {

// A finished buffer is trimmed to its used part when more than this would be wasted.
constexpr int32_t kTrimWaste = 8187;

bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }

}  // namespace

class TStoreReader {
 public:
  TStoreReader(TParagraphsList& list, TStream& stream, bool ascii, char16_t nullReplacement, bool trim,
               TzmsLineBreak& lineBreak, const TNotifyEvent& onProgress, uint32_t interval)
      : list_(list),
        stream_(stream),
        ascii_(ascii),
        nullReplacement_(nullReplacement),
        trim_(trim),
        lineBreak_(lineBreak),
        onProgress_(onProgress),
        interval_(interval) {}

  void run() {
    countBefore_ = list_.fCount;
    epoch_ = list_.fBufferList.Epoch();
    textLenBefore_ = list_.fTextLen;
    startPosition_ = stream_.getPosition();
    const int64_t bytes = std::max<int64_t>(stream_.getSize() - startPosition_, 0);
    remaining_ = ascii_ ? bytes : bytes / 2;
    if (remaining_ > list_.fTextLimit) throw Exception(msg::TextTooLong);
    textLen_ = list_.fCount > 0 ? list_.fTextLen + 2 : 0;
    if (onProgress_) deadline_ = GetTickCount64() + interval_;
    try {
      scan();
    } catch (...) {
      letGoOfBuffer();
      throw;
    }
  }

 private:
  void scan() {
    newBuffer(kSharedBufferChars, 0);
    fill(0);
    size_t i = 0;
    for (;;) {
      i = FindUnitAtMost(buf_, i, static_cast<size_t>(len_), 21);  // breaks, NUL and style codes
      if (i == static_cast<size_t>(len_)) {
        if (remaining_ == 0) break;
        i = refill();
        continue;
      }
      const char16_t c = buf_[i];
      if (c == 0) {
        if (nullReplacement_ == 0) {
          endedAtNul_ = true;
          nulIndex_ = consumedBeforeBuffer_ + static_cast<int64_t>(i);
          break;
        }
        buf_[i] = nullReplacement_;  // examined again as the character it now is
      } else if (c == 10 || c == 13) {
        if (static_cast<int32_t>(i) == k_ && prevBreak_ != 0 && prevBreak_ != c) {
          lineBreak_ = c == 10 ? zsbCRLF : zsbLFCR;
          prevBreak_ = 0;
          ++k_;
        } else {
          lineBreak_ = c == 10 ? zsbLF : zsbCR;
          prevBreak_ = c;
          endParagraph(static_cast<int32_t>(i), true);
          k_ = static_cast<int32_t>(i) + 1;
        }
        ++i;
      } else {
        // Any character collected makes i pass k, which ends a pending pair by itself.
        if (list_.fStaticFormat) XORStyleCode(style_, c);
        ++i;
      }
    }
    endParagraph(static_cast<int32_t>(i), false);
    trimBuffer(buf_, capacity_ + 1, k_ + GetParLength(list_.par(list_.fCount - 1)) + 1, firstParOfBuffer_);
    letGoOfBuffer();
    if (endedAtNul_) stream_.setPosition(startPosition_ + nulIndex_ * (ascii_ ? 1 : 2));
  }

  // Appends buf[k, stop) as a paragraph; the character at stop becomes its NUL.
  void endParagraph(int32_t stop, bool breakFollows) {
    int32_t length = stop - k_;
    if (trim_)
      while (length > 0 && isBlank(buf_[k_ + length - 1])) --length;
    buf_[k_ + length] = 0;
    const int64_t grown = textLen_ + length + (breakFollows ? 2 : 0);
    if (grown > list_.fTextLimit) {
      rollBack();
      throw Exception(msg::TextTooLong);
    }

    ParInfo record;
    record.ParText = buf_ + k_;
    if (length < kCompactLengthLimit && startStyle_.empty()) {
      record.Compact.ParLength = static_cast<uint16_t>(length);
    } else {
      SetParLength(&record, length);
      LineInfo first = CompactFirstLine(length, 0);
      first.TotalColumns = 0;
      first.StartAttrib = startStyle_;
      SetFirstLine(&record, first);
    }
    const int32_t index = list_.fCount;
    list_.AddPar(record, static_cast<int32_t>(textLen_), index);
    textLen_ = grown;
    list_.fTextLen = static_cast<int32_t>(textLen_ - (breakFollows ? 2 : 0));
    startStyle_ = style_;
    if (onProgress_ && list_.fCount % 16 == 0 && GetTickCount64() > deadline_) {
      list_.fLoadPosition = stream_.getPosition();
      deadline_ = GetTickCount64() + interval_;
      onProgress_(&list_);
    }
  }

  // Moves the unfinished paragraph into a new buffer, reads more behind it and returns
  // where scanning goes on. The new buffer grows with the paragraph, so a single long line
  // loads in linear time.
  size_t refill() {
    const int32_t m = len_ - k_;
    char16_t* old = buf_;
    const int32_t oldCapacity = capacity_;
    const int32_t finished = k_;
    const int32_t firstParOfOld = firstParOfBuffer_;
    consumedBeforeBuffer_ += k_;
    newBuffer(GrownLoadBufferCapacity(m, remaining_, kSharedBufferChars), m);
    std::memcpy(buf_, old + finished, static_cast<size_t>(m) * sizeof(char16_t));
    // The old buffer stays only for the paragraphs that ended in it.
    char16_t* kept = finished > 0 ? trimBuffer(old, oldCapacity + 1, finished, firstParOfOld) : old;
    list_.fBufferList.Settle(kept, list_.fCount - firstParOfOld);
    k_ = 0;
    fill(m);
    return static_cast<size_t>(m);
  }

  // Shrinks a finished buffer to its used part when that saves enough, moving the text
  // pointers of the paragraphs from firstPar on; returns where the buffer is now.
  char16_t* trimBuffer(char16_t* buffer, int32_t size, int32_t used, int32_t firstPar) {
    if (size - used <= kTrimWaste) return buffer;
    char16_t* kept = ShrinkSharedBuffer(buffer, static_cast<size_t>(used));
    list_.fBufferList.Moved(buffer, kept, static_cast<size_t>(used));
    if (kept == buffer) return kept;
    for (int32_t p = firstPar; p < list_.fCount; ++p) {
      ParInfo* par = list_.par(p);
      par->ParText = kept + (par->ParText - buffer);
    }
    if (buffer == buf_) buf_ = kept;
    return kept;
  }

  // Allocates a buffer of capacity characters plus the NUL slot; the first keep characters
  // will be the carried-over paragraph. Its users are counted once it is filled.
  void newBuffer(int32_t capacity, int32_t keep) {
    char16_t* fresh = AllocSharedBuffer(static_cast<size_t>(capacity) + 1);
    list_.fBufferList.Add(fresh, static_cast<size_t>(capacity) + 1, 0);
    buf_ = fresh;
    capacity_ = capacity;
    len_ = keep;
    firstParOfBuffer_ = list_.fCount;
  }

  // Reads as many characters as fit behind position from.
  void fill(int32_t from) {
    const auto n = static_cast<int32_t>(std::min<int64_t>(remaining_, capacity_ - from));
    if (n <= 0) return;
    if (ascii_) {
      // The bytes are read aside, a piece at a time, and widened into place (a copy between
      // separate buffers, which the compiler vectorizes).
      for (int32_t done = 0; done < n;) {
        const int32_t piece = std::min(n - done, static_cast<int32_t>(sizeof(bytes_)));
        stream_.ReadBuffer(bytes_, piece);
        std::copy_n(bytes_, piece, buf_ + from + done);
        done += piece;
      }
    } else {
      stream_.ReadBuffer(buf_ + from, static_cast<int64_t>(n) * 2);
    }
    remaining_ -= n;
    len_ = from + n;
  }

  // The current buffer is done with: it counts the paragraphs that ended in it. A handler
  // that emptied the store meanwhile (destroying its control) has freed it already.
  void letGoOfBuffer() {
    if (buf_ != nullptr && list_.fBufferList.Epoch() == epoch_)
      list_.fBufferList.Settle(buf_, list_.fCount - firstParOfBuffer_);
    buf_ = nullptr;
  }

  // Undoes this load's paragraphs; their buffers go with them.
  void rollBack() {
    letGoOfBuffer();
    for (int32_t p = countBefore_; p < list_.fCount; ++p) {
      list_.ReleaseSharedText(list_.par(p));
      FreeParResources(list_.par(p));
    }
    list_.setCount(countBefore_);
    list_.fTextLen = textLenBefore_;
  }

  TParagraphsList& list_;
  TStream& stream_;
  const bool ascii_;
  const char16_t nullReplacement_;
  const bool trim_;
  TzmsLineBreak& lineBreak_;
  const TNotifyEvent& onProgress_;
  const uint32_t interval_;

  int64_t startPosition_ = 0;
  int64_t remaining_ = 0;          // characters not yet read from the stream
  int64_t consumedBeforeBuffer_ = 0;  // stream characters before buf_[0]
  int64_t textLen_ = 0;            // positions up to the current paragraph's start
  int64_t nulIndex_ = 0;
  bool endedAtNul_ = false;
  uint64_t deadline_ = 0;
  int32_t countBefore_ = 0;
  int32_t textLenBefore_ = 0;
  uint64_t epoch_ = 0;

  char16_t* buf_ = nullptr;
  int32_t capacity_ = 0;
  int32_t len_ = 0;   // characters in buf_
  int32_t k_ = 0;     // start of the current paragraph in buf_
  int32_t firstParOfBuffer_ = 0;
  char16_t prevBreak_ = 0;
  TZorvaFontStyles style_;       // running static style
  TZorvaFontStyles startStyle_;  // style at the current paragraph's start
  uint8_t bytes_[16384];          // 8-bit input on its way into buf_
};

void TParagraphsList::LoadFromStream(TStream& Stream, bool Ascii, char16_t NullReplacement,
                                     bool DiscardTrailingSpaces, TzmsLineBreak& LineBreak,
                                     const TNotifyEvent& OnProgress, uint32_t Interval) {
  struct Finish {
    TParagraphsList& list;
    ~Finish() { list.finishLoad(); }
  } finish{*this};
  TStoreReader(*this, Stream, Ascii, NullReplacement, DiscardTrailingSpaces, LineBreak, OnProgress, Interval).run();
}

void TParagraphsList::finishLoad() {
  if (fCount == 0) appendEmptyParagraph();
  fModified = false;
  fModStartPar = 0;
  fModStartLine = 0;
  fModStopPar = fCount - 1;
  fModLinesOffset = 0;
  fLastStartStopParsed = -1;
  fUpdateStartPar = 0;
  fUpdateStopPar = fCount;
  fTrueLineCount = fVisibleLineCount = fCount;
}

}  // namespace zorva
