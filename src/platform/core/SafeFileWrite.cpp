/*
 * Resolves symlinks, then chooses how to write by what stat finds at the end of the chain: a
 * missing or regular file goes through replaceRegular, a directory is refused, and other kinds go
 * through writeInPlace. replaceRegular fills, syncs and closes a temporary before renaming it, so
 * the old content keeps its name until the new is whole. Both routes give the callback a
 * TDescriptorWriter, while the function around it owns and closes the descriptor.
 */
#include "platform/core/SafeFileWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/core/Exceptions.h"

namespace zorva {

namespace {

[[noreturn]] void raiseWrite(const std::string& fileName, int error) {
  throw EWriteError("cannot write '" + fileName + "': " + std::strerror(error));
}

// "/a/b" gives "/a", "/b" gives "/", and a bare "b" gives "." so that the result can always be
// opened as a folder.
std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The path a chain of symlinks ends at (which need not exist yet).
std::string followLinks(const std::string& fileName) {
  std::string path = fileName;
  for (int depth = 0; depth < 40; ++depth) {
    char target[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
    // readlink fails on a path that is not a link or does not exist, which is how the chain
    // normally ends.
    if (n < 0) return path;
    // readlink does not terminate its result; the size passed above keeps one byte free for this
    // zero.
    target[n] = 0;
    // A relative target counts from the link's own folder: "/a/b" pointing to "c" becomes "/a/c".
    path = target[0] == '/' ? std::string(target) : folderOf(path) + "/" + target;
  }
  raiseWrite(fileName, ELOOP);
}

void closeChecked(int fd, const std::string& fileName) {
  // On Linux the descriptor is already released when close reports EINTR, so that is no failure
  // and must not be retried.
  if (::close(fd) != 0 && errno != EINTR) raiseWrite(fileName, errno);
}

void writeInPlace(const std::string& path, const std::string& fileName, const std::function<void(TStream&)>& write) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) raiseWrite(fileName, errno);
  try {
    TDescriptorWriter out(fd, fileName);
    write(out);
  } catch (...) {
    ::close(fd);
    throw;
  }
  // Outside the try block, so a failing close cannot lead to a second close in the handler.
  closeChecked(fd, fileName);
}

// A new file beside path, made with the permissions umask leaves; returns its descriptor.
int createTemporary(const std::string& path, std::string& temp, const std::string& fileName) {
  static std::atomic<unsigned> counter{0};
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  for (;;) {
    // For "/d/a.txt", process 12 and counter 0 this is "/d/.a.txt.12-0.tmp". Staying in the
    // target's folder keeps the later rename within one directory.
    temp = folder + "." + base + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    // O_EXCL refuses a name already in use; the loop then tries the next counter value.
    if (errno != EEXIST) raiseWrite(fileName, errno);
  }
}

void replaceRegular(const std::string& path, const struct stat* existing, const std::string& fileName,
                    const std::function<void(TStream&)>& write) {
  std::string temp;
  const int fd = createTemporary(path, temp, fileName);
  try {
    if (existing) {
      if (::fchown(fd, existing->st_uid, existing->st_gid) != 0) {
        // Not the owner: the copy stays ours, as any editor's would.
      }
      // Follows fchown because changing the owner can clear the set-user-ID and set-group-ID bits.
      // The mask drops the file type: 0100644 becomes 0644.
      if (::fchmod(fd, existing->st_mode & 07777) != 0) raiseWrite(fileName, errno);
    }
    TDescriptorWriter out(fd, fileName);
    write(out);
    // Must precede the rename, or a crash could leave the final name on data that never reached
    // the disk.
    if (::fsync(fd) != 0) raiseWrite(fileName, errno);
  } catch (...) {
    ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
  if (::close(fd) != 0 && errno != EINTR) {
    // Saved first, since unlink may overwrite errno.
    const int error = errno;
    ::unlink(temp.c_str());
    raiseWrite(fileName, error);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    raiseWrite(fileName, error);
  }
  // The rename itself reaches the disk with its folder.
  const int folder = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
}

}  // namespace

void WriteFileSafely(const std::string& fileName, const std::function<void(TStream&)>& write) {
  const std::string path = followLinks(fileName);
  struct stat existing {};
  if (::stat(path.c_str(), &existing) != 0) {
    // Only a missing file may be created; other stat failures, such as a folder that cannot be
    // searched, are reported.
    if (errno != ENOENT) raiseWrite(fileName, errno);
    replaceRegular(path, nullptr, fileName, write);
  } else if (S_ISDIR(existing.st_mode)) {
    raiseWrite(fileName, EISDIR);
  } else if (S_ISREG(existing.st_mode)) {
    // A read-only file is not replaced, though its folder would allow it (also for root).
    if ((existing.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0)
      throw EWriteError("cannot write '" + fileName + "': the file is read-only");
    replaceRegular(path, &existing, fileName, write);
  } else {
    writeInPlace(path, fileName, write);
  }
}

// Loops because write may accept fewer bytes than offered. Errors raise instead of giving a short
// count, and position_ advances only once the whole buffer is out.
int64_t TDescriptorWriter::Write(const void* buffer, int64_t count) {
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  for (int64_t done = 0; done < count;) {
    const ssize_t n = ::write(fd_, bytes + done, static_cast<size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) raiseWrite(name_, errno);
    done += n;
  }
  position_ += count;
  return count;
}

}  // namespace zorva
