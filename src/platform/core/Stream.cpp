/*
 * Builds exact transfers, copying and size queries on the virtual Read, Write and Seek, then
 * supplies them for a byte vector and a POSIX descriptor. Read and Write in both classes report
 * trouble as a short count, which ReadBuffer and WriteBuffer turn into exceptions; code that calls
 * Read or Write directly must check the count itself. The memory stream keeps its own position,
 * while the file stream relies on the descriptor's offset.
 */
#include "platform/core/Stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/core/Exceptions.h"

namespace zorva {

// Measures by seeking to the end and back, so the stream must be seekable; the position is
// restored afterwards.
int64_t TStream::getSize() {
  const int64_t position = Seek(0, TSeekOrigin::soCurrent);
  const int64_t size = Seek(0, TSeekOrigin::soEnd);
  Seek(position, TSeekOrigin::soBeginning);
  return size;
}

// Default for streams of fixed size; resizable ones override it.
void TStream::setSize(int64_t) { throw EStreamError("Stream size cannot be changed"); }

// A zero or negative count does nothing. On a short read the bytes that did arrive are already in
// buffer and the position has moved past them.
void TStream::ReadBuffer(void* buffer, int64_t count) {
  if (count > 0 && Read(buffer, count) != count) throw EReadError(msg::ReadError);
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
  if (count > 0 && Write(buffer, count) != count) throw EWriteError(msg::WriteError);
}

// Returns the number of bytes copied, which for count 0 is the source's full size. With 150000
// bytes the blocks are 65536, 65536 and 18928; an empty source skips the loop.
int64_t TStream::CopyFrom(TStream& source, int64_t count) {
  if (count < 0) throw EReadError(msg::ReadError);
  if (count == 0) {
    source.setPosition(0);
    count = source.getSize();
  }
  constexpr int64_t kBlock = 1 << 16;
  std::vector<uint8_t> block(static_cast<size_t>(std::min(count, kBlock)));
  for (int64_t left = count; left > 0;) {
    const int64_t n = std::min(left, kBlock);
    source.ReadBuffer(block.data(), n);
    WriteBuffer(block.data(), n);
    left -= n;
  }
  return count;
}

// ---- TMemoryStream

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
  // With size 10, position 8 and count 5 this gives 2. A position past the end makes the
  // difference negative, which clamps to 0.
  const int64_t n = std::clamp<int64_t>(getSize() - position_, 0, std::max<int64_t>(count, 0));
  if (n > 0) std::memcpy(buffer, data_.data() + position_, static_cast<size_t>(n));
  position_ += n;
  return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  int64_t end = 0;
  // An end that overflows or exceeds what the vector can hold moves nothing; WriteBuffer reports
  // the 0 as EWriteError.
  if (__builtin_add_overflow(position_, count, &end) || static_cast<uint64_t>(end) > data_.max_size()) return 0;
  if (end > getSize()) {
    // At least doubling the capacity keeps many small writes from reallocating each time: capacity
    // 64 and end 65 reserve 128.
    if (end > static_cast<int64_t>(data_.capacity()))
      data_.reserve(static_cast<size_t>(std::max<int64_t>(end, static_cast<int64_t>(data_.capacity()) * 2)));
    // Also fills with zeros any gap between the old end and a position beyond it.
    data_.resize(static_cast<size_t>(end));
  }
  std::memcpy(data_.data() + position_, buffer, static_cast<size_t>(count));
  position_ = end;
  return count;
}

// Positions past the end are allowed and those before the start become 0: with size 10, offset -4
// from soEnd gives 6 and -20 gives 0.
int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  const int64_t base = origin == TSeekOrigin::soBeginning ? 0 : origin == TSeekOrigin::soCurrent ? position_ : getSize();
  int64_t target = 0;
  if (__builtin_add_overflow(base, offset, &target)) throw EStreamError(msg::SeekError);
  position_ = std::max<int64_t>(target, 0);
  return position_;
}

// A negative size counts as 0, growth adds zero bytes, and a position beyond the new end is pulled
// back to it.
void TMemoryStream::setSize(int64_t size) {
  data_.resize(static_cast<size_t>(std::max<int64_t>(size, 0)));
  position_ = std::min(position_, getSize());
}

void TMemoryStream::Clear() {
  data_.clear();
  data_.shrink_to_fit();
  position_ = 0;
}

void TMemoryStream::LoadFromStream(TStream& source) {
  source.setPosition(0);
  const int64_t size = source.getSize();
  // Filled separately and moved in after the read succeeds, so a failing source leaves the present
  // content and position unchanged.
  std::vector<uint8_t> data(static_cast<size_t>(size));
  source.ReadBuffer(data.data(), size);
  data_ = std::move(data);
  position_ = 0;
}

// Writes the whole content whatever the current position, which does not move.
void TMemoryStream::SaveToStream(TStream& dest) { dest.WriteBuffer(data_.data(), getSize()); }

void TMemoryStream::LoadFromFile(const UnicodeString& fileName) {
  TFileStream file(fileName, fmOpenRead);
  LoadFromStream(file);
}

void TMemoryStream::SaveToFile(const UnicodeString& fileName) {
  TFileStream file(fileName, fmCreate);
  SaveToStream(file);
}

// ---- TFileStream

namespace {
// error arrives by value, so the string work here cannot disturb the errno being reported.
std::string fileError(const char* verb, const UnicodeString& fileName, int error) {
  return std::string("Cannot ") + verb + " file \"" + toUtf8(fileName) + "\". " + std::strerror(error);
}
}  // namespace

TFileStream::TFileStream(const UnicodeString& fileName, uint16_t mode) : fileName_(fileName) {
  const std::string path = toUtf8(fileName);
  // Compared whole before the low bits are examined: 0xFF00 & 3 is 0, which would otherwise pass
  // for fmOpenRead.
  if (mode == fmCreate) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) throw EFCreateError(fileError("create", fileName, errno));
    return;
  }
  const int access = (mode & 3) == fmOpenWrite ? O_WRONLY : (mode & 3) == fmOpenReadWrite ? O_RDWR : O_RDONLY;
  fd_ = ::open(path.c_str(), access | O_CLOEXEC);
  if (fd_ < 0) throw EFOpenError(fileError("open", fileName, errno));
  struct stat info {};
  // A directory can be opened for reading, so it is turned away here. The descriptor is closed by
  // hand because the destructor does not run when a constructor throws.
  if (::fstat(fd_, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    throw EFOpenError(fileError("open", fileName, EISDIR));
  }
}

TFileStream::~TFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

namespace {
// Moves count bytes with transfer (read or write) in pieces, retrying interrupted calls;
// returns how many moved before the end of the file or an error.
template <typename Byte, typename Transfer>
int64_t transferAll(Byte* bytes, int64_t count, Transfer transfer) {
  int64_t done = 0;
  while (done < count) {
    // Pieces of at most 1 GiB stay below the limit Linux sets on a single transfer; 3 GiB takes at
    // least three calls.
    const ssize_t n = transfer(bytes + done, static_cast<size_t>(std::min<int64_t>(count - done, 1 << 30)));
    if (n < 0 && errno == EINTR) continue;
    // Zero is the end of the file when reading. An error also ends the loop, and the caller sees
    // just the shorter count.
    if (n <= 0) break;
    done += n;
  }
  return done;
}
}  // namespace

int64_t TFileStream::Read(void* buffer, int64_t count) {
  return transferAll(static_cast<uint8_t*>(buffer), count,
                     [this](uint8_t* at, size_t n) { return ::read(fd_, at, n); });
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
  return transferAll(static_cast<const uint8_t*>(buffer), count,
                     [this](const uint8_t* at, size_t n) { return ::write(fd_, at, n); });
}

// Unlike the memory stream, a target before the start raises EStreamError, because lseek rejects
// it.
int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  const int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET : origin == TSeekOrigin::soCurrent ? SEEK_CUR : SEEK_END;
  const off_t result = ::lseek(fd_, static_cast<off_t>(offset), whence);
  if (result < 0) throw EStreamError(fileError("seek in", fileName_, errno));
  return result;
}

void TFileStream::setSize(int64_t size) {
  if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) throw EStreamError(fileError("resize", fileName_, errno));
  // ftruncate leaves the offset alone; at position 100, shrinking to 40 moves it to 40.
  if (getPosition() > size) setPosition(size);
}

}  // namespace zorva
