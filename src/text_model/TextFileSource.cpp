/*
 * Reads a text file in two stages. The constructor settles the encoding, the mark's length and the
 * exact number of units, for UTF-8 by a full counting pass, and then rewinds to the first byte
 * after the mark. Read() later pulls chunks from TInputBytes through decodeNext(), which decodes
 * them, deals with NULs and feeds the line break counts. The unit count from the first stage is
 * what getSize() reports, so the second stage checks itself against it and raises when they
 * differ. TInputBytes hides whether the bytes come from a regular file or from blocks held in
 * memory.
 */
#include "text_model/TextFileSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <span>

namespace zorva {

namespace {

constexpr size_t kChunkBytes = 1 << 16;  // even, so UTF-16 units never straddle two chunks

std::string quoted(const std::string& fileName) { return "'" + fileName + "'"; }

[[noreturn]] void raiseReadError(const std::string& fileName, const std::string& reason) {
  throw EReadError("cannot read " + quoted(fileName) + ": " + reason);
}

[[noreturn]] void raiseHoldsNul(const std::string& fileName) {
  throw ETextHoldsNul("cannot read " + quoted(fileName) + ": it holds NUL bytes");
}

bool isContinuation(uint8_t b) { return (b & 0xC0) == 0x80; }

// Incomplete means that the bytes end inside a sequence that is valid so far, so the next chunk
// may finish it. Invalid cannot be mended by more input.
enum class TUtf8Step { Done, Incomplete, Invalid };

// Decodes the UTF-8 sequences of [data, data + size) from i on, appending units to out when
// it is given and counting them in units. Stops before an incomplete sequence at the end.
TUtf8Step decodeUtf8Run(const uint8_t* data, size_t size, size_t& i, int64_t& units, std::vector<char16_t>* out) {
  while (i < size) {
    // Runs of ASCII eight bytes at a time.
    if (!out) {
      // Used only when counting, where eight ASCII bytes are simply eight units and nothing has to
      // be stored.
      while (i + 8 <= size) {
        uint64_t word;
        std::memcpy(&word, data + i, 8);
        // A set top bit in one of the eight bytes means that a longer sequence is near, so the
        // code below takes over for at least one byte.
        if (word & 0x8080808080808080ull) break;
        i += 8;
        units += 8;
      }
      // The fast loop may have used up the input, and data[size] must not be read.
      if (i == size) break;
    }
    const uint8_t b = data[i];
    if (b < 0x80) {
      if (out) out->push_back(b);
      ++units;
      ++i;
      continue;
    }
    size_t length;
    // Only the second byte has a range that depends on the first; the later ones are plain
    // continuation bytes.
    uint8_t secondLow = 0x80;
    uint8_t secondHigh = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
      length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 3;
      if (b == 0xE0) secondLow = 0xA0;      // no overlong forms
      if (b == 0xED) secondHigh = 0x9F;     // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
      length = 4;
      if (b == 0xF0) secondLow = 0x90;
      if (b == 0xF4) secondHigh = 0x8F;     // nothing above U+10FFFF
    } else {
      // Reached by a stray continuation byte (80–BF), by C0 and C1, which could only start
      // overlong forms, and by F5 and above.
      return TUtf8Step::Invalid;
    }
    for (size_t k = 1; k < length; ++k) {
      // Bytes are checked in order, so E2 41 is Invalid at once, while E2 82 at the end of the
      // data is Incomplete and leaves i on the E2.
      if (i + k == size) return TUtf8Step::Incomplete;
      const uint8_t c = data[i + k];
      if (k == 1 ? (c < secondLow || c > secondHigh) : !isContinuation(c)) return TUtf8Step::Invalid;
    }
    // The mask drops the length bits of the first byte. For E2 82 AC it is 0x0F, and code grows
    // from 0x2 to 0x82 to 0x20AC.
    uint32_t code = b & (0xFF >> (length + 1));
    for (size_t k = 1; k < length; ++k) code = (code << 6) | (data[i + k] & 0x3F);
    if (code >= 0x10000) {
      if (out) {
        // U+1F600 leaves 0xF600 after the subtraction: 0xF600 >> 10 is 0x3D and the low ten bits
        // are 0x200, so the pair is D83D DE00.
        out->push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
        out->push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
      }
      units += 2;
    } else {
      if (out) out->push_back(static_cast<char16_t>(code));
      ++units;
    }
    i += length;
  }
  return TUtf8Step::Done;
}

}  // namespace

// The bytes of the input file: a regular file read in place, anything else held in memory.
class TInputBytes {
 public:
  explicit TInputBytes(const std::string& fileName) : fileName_(fileName) {
    fd_ = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) raiseOpen(std::strerror(errno));
    struct stat info {};
    if (::fstat(fd_, &info) != 0) raiseOpen(std::strerror(errno));
    if (S_ISDIR(info.st_mode)) raiseOpen(std::strerror(EISDIR));
    regular_ = S_ISREG(info.st_mode);
    // A pipe or device has no usable st_size; its size is counted by readMore() instead.
    size_ = regular_ ? info.st_size : 0;
  }
  ~TInputBytes() { ::close(fd_); }
  TInputBytes(const TInputBytes&) = delete;
  TInputBytes& operator=(const TInputBytes&) = delete;

  // For held input this is what has arrived so far, and the full size only after HoldAll() has
  // returned.
  int64_t Size() const { return regular_ ? size_ : heldBytes_; }

  // Up to count bytes from the start (fewer in a shorter file).
  std::vector<uint8_t> Head(size_t count) {
    if (!regular_) {
      // One read of a pipe may bring a single byte, so this goes on until count bytes are there or
      // the input ends. The bytes stay in held_ and are served again by Next().
      while (heldBytes_ < static_cast<int64_t>(count) && !readMore().empty()) {
      }
      if (held_.empty()) return {};
      const std::vector<uint8_t>& first = held_.front();
      // Looks in the first block only, so count must not exceed kChunkBytes to be met in full.
      return {first.begin(), first.begin() + static_cast<ptrdiff_t>(std::min(count, first.size()))};
    }
    std::vector<uint8_t> head(std::min<size_t>(count, static_cast<size_t>(size_)));
    if (!head.empty() && ::pread(fd_, head.data(), head.size(), 0) != static_cast<ssize_t>(head.size()))
      raiseReadError(fileName_, errno != 0 ? std::strerror(errno) : "the file changed while it was read");
    return head;
  }

  // Reads input without a size to its end; more than maxBytes raise "Text too long". With
  // stopAtNul a NUL byte raises ETextHoldsNul as soon as it arrives.
  void HoldAll(int64_t maxBytes, bool stopAtNul) {
    if (regular_) return;
    const auto checkNul = [&](std::span<const uint8_t> bytes) {
      if (stopAtNul && std::memchr(bytes.data(), 0, bytes.size())) raiseHoldsNul(fileName_);
    };
    for (const std::vector<uint8_t>& block : held_) checkNul(block);  // what Head() read
    for (;;) {
      // Tested before each further read, so endless input stops at most one block past the limit
      // instead of filling the memory.
      if (heldBytes_ > maxBytes) raiseReadError(fileName_, msg::TextTooLong);
      const std::span<const uint8_t> more = readMore();
      if (more.empty()) break;
      checkNul(more);
    }
  }

  // The offset counts from the start of the file, mark included. For a regular file the descriptor
  // has to move too, since Next() reads from wherever it stands.
  void Rewind(int64_t offset) {
    position_ = offset;
    if (regular_ && ::lseek(fd_, offset, SEEK_SET) != offset) raiseReadError(fileName_, std::strerror(errno));
  }

  // The next bytes into chunk (a full chunk but at the end); false at the end.
  bool Next(std::vector<uint8_t>& chunk) {
    const auto count = static_cast<size_t>(std::min<int64_t>(kChunkBytes, Size() - position_));
    if (count == 0) return false;
    if (regular_) {
      chunk.resize(count);
      // read() may return less than was asked for, so it is repeated until the chunk is full.
      for (size_t done = 0; done < count;) {
        const ssize_t n = ::read(fd_, chunk.data() + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) raiseReadError(fileName_, std::strerror(errno));
        // count comes from the size taken at opening, so an early end means that the file has
        // become shorter.
        if (n == 0) raiseReadError(fileName_, "the file changed while it was read");
        done += static_cast<size_t>(n);
      }
    } else {
      // Every block before the last is full, so division finds the block. After Rewind(3) the
      // first chunk is block 0 from byte 3 on, and the next call starts at byte 0 of block 1.
      const std::vector<uint8_t>& block = held_[static_cast<size_t>(position_) / kChunkBytes];
      chunk.assign(block.begin() + static_cast<ptrdiff_t>(position_ % kChunkBytes), block.end());
    }
    position_ += static_cast<int64_t>(chunk.size());
    return true;
  }

 private:
  [[noreturn]] void raiseOpen(const char* reason) const {
    throw EFOpenError("cannot open " + quoted(fileName_) + ": " + reason);
  }

  // Fills the last block, or starts a new one when it is full; returns the bytes read, none
  // at the end.
  std::span<const uint8_t> readMore() {
    // Reserving the whole block up front keeps the resizing below from moving bytes already read.
    if (held_.empty() || held_.back().size() == kChunkBytes) held_.emplace_back().reserve(kChunkBytes);
    std::vector<uint8_t>& block = held_.back();
    const size_t old = block.size();
    block.resize(kChunkBytes);
    ssize_t n;
    do n = ::read(fd_, block.data() + old, kChunkBytes - old);
    while (n < 0 && errno == EINTR);
    // The block is cut back to its real bytes before an error is raised; a failed read, with n at
    // -1, adds none.
    block.resize(old + static_cast<size_t>(std::max<ssize_t>(n, 0)));
    if (n < 0) raiseReadError(fileName_, std::strerror(errno));
    heldBytes_ += n;
    return {block.data() + old, static_cast<size_t>(n)};
  }

  std::string fileName_;
  int fd_ = -1;
  bool regular_ = false;
  int64_t size_ = 0;
  int64_t position_ = 0;
  // Input without a size, in full blocks of kChunkBytes but the last, so that Next() gives
  // the same chunks as for a regular file.
  std::vector<std::vector<uint8_t>> held_;
  int64_t heldBytes_ = 0;
};

TTextFileSource::TTextFileSource(const std::string& fileName, const TTextReadRules& rules)
    : fileName_(fileName), bytes_(std::make_unique<TInputBytes>(fileName)), nulReplacement_(rules.nulReplacement) {
  detectFormat(rules);
  // units_ is exact by now, so text that is too long is refused before any of it is handed out.
  if (units_ > rules.unitLimit) raiseRead(msg::TextTooLong);
  for (int b = 0; b < 256; ++b)
    byteUnits_[b] = format_.windows1252 ? Windows1252ToUnicode(static_cast<uint8_t>(b)) : static_cast<char16_t>(b);
  // The UTF-8 counting pass has moved the read position, so decoding has to start afresh behind
  // the mark.
  bytes_->Rewind(markBytes_);
}

// Defined here because the unique_ptr needs the complete TInputBytes to delete it.
TTextFileSource::~TTextFileSource() = default;

void TTextFileSource::detectFormat(const TTextReadRules& rules) {
  const std::vector<uint8_t> head = bytes_->Head(3);
  const auto starts = [&](std::initializer_list<uint8_t> mark) {
    return head.size() >= mark.size() && std::equal(mark.begin(), mark.end(), head.begin());
  };
  TTextEncoding encoding = TTextEncoding::EightBit;
  // A forced encoding wins over a mark, and markBytes_ stays 0. Otherwise a mark decides, then
  // detectUtf8, and 8-bit is what remains.
  if (rules.forced) encoding = *rules.forced;
  else if (starts({0xFF, 0xFE})) encoding = TTextEncoding::Utf16LE, markBytes_ = 2;
  else if (starts({0xFE, 0xFF})) encoding = TTextEncoding::Utf16BE, markBytes_ = 2;
  else if (starts({0xEF, 0xBB, 0xBF})) encoding = TTextEncoding::Utf8, markBytes_ = 3;
  else if (rules.detectUtf8) encoding = TTextEncoding::Utf8;
  format_ = {encoding, markBytes_ > 0, false};

  // Two-byte units double the byte limit and switch off the early NUL stop, because zero bytes are
  // normal there: "A" is 41 00 in little-endian order. Zero units are still caught in
  // decodeNext().
  const bool wide = encoding == TTextEncoding::Utf16LE || encoding == TTextEncoding::Utf16BE;
  // Input without a size is held in memory; it may take as many bytes as the limit's units.
  bytes_->HoldAll(rules.unitLimit * (wide ? 2 : 1) + markBytes_, !rules.nulReplacement && !wide);
  const int64_t textBytes = bytes_->Size() - markBytes_;
  if (wide) {
    if (textBytes % 2 != 0) raiseRead("UTF-16 text with an odd number of bytes (" + std::to_string(textBytes) + ")");
    units_ = textBytes / 2;
    return;
  }
  if (encoding == TTextEncoding::Utf8) {
    if (countUtf8Units(rules.unitLimit)) return;
    // Only a guess, by mark or by detectUtf8, may fall back to 8-bit text; a forced encoding may
    // not.
    if (rules.forced) raiseRead("not valid UTF-8");
    // Not UTF-8 after all: every byte, a mark-like start included, is a character.
    markBytes_ = 0;
    format_ = {TTextEncoding::EightBit, false, false};
  }
  format_.windows1252 = rules.windows1252;
  // One unit per byte, and markBytes_ is 0 on every path that gets here.
  units_ = bytes_->Size();
}

bool TTextFileSource::countUtf8Units(int64_t limit) {
  bytes_->Rewind(markBytes_);
  std::vector<uint8_t> chunk;
  std::vector<uint8_t> joined;
  int64_t units = 0;
  while (bytes_->Next(chunk)) {
    // joined starts with what the last chunk left over, at most three bytes of a sequence. If a
    // chunk ends in E2 82, those two wait here for the AC that opens the next one.
    joined.insert(joined.end(), chunk.begin(), chunk.end());
    size_t i = 0;
    if (decodeUtf8Run(joined.data(), joined.size(), i, units, nullptr) == TUtf8Step::Invalid) return false;
    if (units > limit) raiseRead(msg::TextTooLong);  // as 8-bit text it would be longer still
    joined.erase(joined.begin(), joined.begin() + static_cast<ptrdiff_t>(i));
  }
  if (!joined.empty()) return false;  // cut off in a sequence
  // Set only on success, so a failed attempt leaves no count behind for the 8-bit path.
  units_ = units;
  return true;
}

void TTextFileSource::LoadInto(const std::function<void(TStream&)>& load) {
  try {
    load(*this);
  } catch (const EStreamError&) {
    // This handler has to stand before the general one, or the file's name would be put in front
    // of the message twice.
    throw;  // ours, naming the file already
  } catch (const Exception& e) {
    raiseRead(e.what());
  }
}

int64_t TTextFileSource::Read(void* buffer, int64_t count) {
  auto* out = static_cast<uint8_t*>(buffer);
  int64_t copied = 0;
  while (copied < count) {
    // Counted in bytes, not units, so a caller may ask for an odd count and get the other half of
    // the unit next time.
    const size_t available = decoded_.size() * 2 - servedBytes_;
    if (available == 0) {
      if (!decodeNext()) break;
      // A chunk can decode to nothing when it only adds to an unfinished UTF-8 sequence, so the
      // buffer is looked at again instead of taking this for the end.
      continue;
    }
    const auto n = static_cast<size_t>(std::min<int64_t>(count - copied, static_cast<int64_t>(available)));
    // Copies the units as they lie in memory, which is little-endian order on a little-endian
    // machine.
    std::memcpy(out + copied, reinterpret_cast<const uint8_t*>(decoded_.data()) + servedBytes_, n);
    servedBytes_ += n;
    copied += static_cast<int64_t>(n);
  }
  position_ += copied;
  return copied;
}

bool TTextFileSource::decodeNext() {
  std::vector<uint8_t> chunk;
  decoded_.clear();
  servedBytes_ = 0;
  if (!bytes_->Next(chunk)) {
    // The constructor found whole sequences and units_ units, so a leftover or another total means
    // that the bytes are no longer the same.
    if (!carry_.empty() || produced_ != units_) raiseRead("the file changed while it was read");
    return false;
  }
  switch (format_.encoding) {
    case TTextEncoding::EightBit:
      decoded_.resize(chunk.size());
      for (size_t i = 0; i < chunk.size(); ++i) decoded_[i] = byteUnits_[chunk[i]];
      break;
    case TTextEncoding::Utf16LE:
    case TTextEncoding::Utf16BE: {
      const bool big = format_.encoding == TTextEncoding::Utf16BE;
      decoded_.resize(chunk.size() / 2);
      for (size_t i = 0; i < decoded_.size(); ++i)
        decoded_[i] = static_cast<char16_t>(big ? chunk[2 * i] << 8 | chunk[2 * i + 1]
                                                : chunk[2 * i + 1] << 8 | chunk[2 * i]);
      break;
    }
    case TTextEncoding::Utf8: {
      // The unfinished sequence goes in front of the new bytes, and whatever is still incomplete
      // after decoding stays for the next call.
      carry_.insert(carry_.end(), chunk.begin(), chunk.end());
      size_t consumed = 0;
      int64_t units = 0;
      decoded_.reserve(carry_.size());
      if (decodeUtf8Run(carry_.data(), carry_.size(), consumed, units, &decoded_) == TUtf8Step::Invalid)
        raiseRead("the file changed while it was read");
      carry_.erase(carry_.begin(), carry_.begin() + static_cast<ptrdiff_t>(consumed));
      break;
    }
  }
  // Runs before breaks_.Feed(), so a replacement that is itself a CR or LF counts as a line break.
  for (char16_t& unit : decoded_) {
    if (unit != 0) continue;
    if (!nulReplacement_) raiseHoldsNul(fileName_);
    unit = *nulReplacement_;
    ++nulCount_;
  }
  breaks_.Feed(decoded_.data(), decoded_.size());
  produced_ += static_cast<int64_t>(decoded_.size());
  // The same number of bytes can hold more units than were counted: two bytes that were one é may
  // now be "ab". Handing those out would exceed the size that getSize() reported.
  if (produced_ > units_) raiseRead("the file changed while it was read");
  return true;
}

int64_t TTextFileSource::Write(const void*, int64_t) { throw EWriteError(msg::WriteError); }

int64_t TTextFileSource::Seek(int64_t offset, TSeekOrigin origin) {
  const int64_t base = origin == TSeekOrigin::soBeginning ? 0 : origin == TSeekOrigin::soCurrent ? position_ : getSize();
  // At position 10, Seek(0, soCurrent) and Seek(10, soBeginning) both return 10. An offset from
  // the end passes only once everything has been served.
  if (base + offset != position_) throw EStreamError("cannot seek in '" + fileName_ + "': it is read once, in order");
  return position_;
}

void TTextFileSource::raiseRead(const std::string& reason) const { raiseReadError(fileName_, reason); }

}  // namespace zorva
