#include "qt/TextFileSaving.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QStringEncoder>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "control/ZorvaMemo.h"
#include "platform/core/Stream.h"

namespace zorva::qt {

namespace {

std::string lastError() { return std::strerror(errno); }

[[noreturn]] void cannotSave(const std::string& fileName, const std::string& why) {
  throw EWriteError("Cannot save file \"" + fileName + "\". " + why);
}

// A file made next to the target, removed again unless it took the target's place.
struct TTemporaryFile {
  std::string path;
  int fd = -1;
  ~TTemporaryFile() {
    if (fd >= 0) ::close(fd);
    if (!path.empty()) ::unlink(path.c_str());
  }
};

// The file a symbolic link names is the one to replace; a file that does not exist yet is
// the name as given.
std::string resolvedTarget(const std::string& fileName) {
  char resolved[PATH_MAX];
  return ::realpath(fileName.c_str(), resolved) != nullptr ? std::string(resolved) : fileName;
}

mode_t modeForNewFile() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

void writeAll(int fd, const QByteArray& bytes, const std::string& fileName) {
  const char* data = bytes.constData();
  size_t left = static_cast<size_t>(bytes.size());
  while (left > 0) {
    const ssize_t n = ::write(fd, data, std::min<size_t>(left, size_t{1} << 20));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) cannotSave(fileName, lastError());
    data += n;
    left -= static_cast<size_t>(n);
  }
}

// Makes the rename itself last: the folder's entry is flushed too. A failure here leaves the
// new content in place, so it is not reported.
void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  static_cast<void>(::fsync(fd));
  ::close(fd);
}

}  // namespace

QByteArray EncodeText(TZorvaMemo& memo, const TTextFileFormat& format) {
  TMemoryStream stream;
  memo.SaveToStream(stream, false);
  const auto* units = reinterpret_cast<const char16_t*>(stream.Memory());
  const auto count = static_cast<qsizetype>(stream.getSize() / 2);
  if (format.EightBit) {
    QByteArray bytes(count, '\0');
    for (qsizetype i = 0; i < count; ++i) {
      if (units[i] > 0xFF) throw ETextNotEncodable("The text holds characters that 8-bit text cannot hold");
      bytes[i] = static_cast<char>(units[i]);
    }
    return bytes;
  }
  // The mark is encoded as a character of its own: the encoder's WriteBom flag left it out of
  // some texts (UTF-8 holding non-ASCII characters).
  QStringEncoder encoder(format.Encoding, QStringConverter::Flag::Stateless);
  QByteArray bytes = format.ByteOrderMark ? encoder.encode(QStringView(u"\uFEFF")) : QByteArray();
  bytes += encoder.encode(QStringView(units, count));
  if (encoder.hasError())
    throw ETextNotEncodable(std::string("The text holds a character that cannot be written as ") + encoder.name());
  return bytes;
}

void WriteFileAtomically(const std::string& fileName, const QByteArray& bytes) {
  const std::string target = resolvedTarget(fileName);
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (exists) {
    if (!S_ISREG(existing.st_mode)) cannotSave(fileName, "It is not a regular file");
    if ((existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(target.c_str(), W_OK) != 0)
      cannotSave(fileName, "The file is read-only");
  }
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : target.substr(0, std::max<size_t>(slash, 1));
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);

  TTemporaryFile temporary;
  std::string pattern = folder + "/." + name + ".XXXXXX";
  temporary.fd = ::mkstemp(pattern.data());
  if (temporary.fd < 0) cannotSave(fileName, lastError());
  temporary.path = pattern;
  if (::fchmod(temporary.fd, exists ? existing.st_mode & 07777 : modeForNewFile()) != 0)
    cannotSave(fileName, lastError());
  // Keeping the owner needs the right to give files away; without it the file is the saver's.
  if (exists && ::fchown(temporary.fd, existing.st_uid, existing.st_gid) != 0) errno = 0;
  writeAll(temporary.fd, bytes, fileName);
  if (::fsync(temporary.fd) != 0) cannotSave(fileName, lastError());
  const int fd = std::exchange(temporary.fd, -1);
  if (::close(fd) != 0) cannotSave(fileName, lastError());
  if (::rename(temporary.path.c_str(), target.c_str()) != 0) cannotSave(fileName, lastError());
  temporary.path.clear();
  syncFolder(folder);
}

void SaveTextFile(TZorvaMemo& memo, const std::string& fileName, const TTextFileFormat& format) {
  WriteFileAtomically(fileName, EncodeText(memo, format));
}

}  // namespace zorva::qt
