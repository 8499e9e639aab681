/*
 * Checks WriteFileSafely, which takes a path and a function that writes the new content to a
 * stream. Each test prepares a target in its own temporary folder, makes the call, and then looks
 * at the content, the kind and permissions of the file, and what else is in the folder. Regular
 * files must be replaced completely or left as they were, links must stay links, and devices and
 * fifos are written directly.
 */
#include "platform/core/SafeFileWrite.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/core/Exceptions.h"
#include "support/TempFolder.h"

namespace zorva {
namespace {

struct SafeFileWrite : ::testing::Test {
  test::TTempFolder folder;
  // Has to follow folder, whose path it copies.
  const std::string dir = folder.path;

  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    DIR* folder = ::opendir(dir.c_str());
    // Only "." and ".." are left out; other names with a leading dot are listed, so a hidden
    // temporary file would show up.
    while (const dirent* entry = ::readdir(folder))
      if (entry->d_name[0] != '.' || (entry->d_name[1] != 0 && entry->d_name[1] != '.')) names.push_back(entry->d_name);
    ::closedir(folder);
    // readdir promises no order.
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::function<void(TStream&)> text(const std::string& content) {
    // The content is captured by value, because the function outlives the string it was made from.
    return [content](TStream& out) { out.WriteBuffer(content.data(), static_cast<int64_t>(content.size())); };
  }
  static std::string error(const std::string& path, const std::function<void(TStream&)>& write) {
    try {
      WriteFileSafely(path, write);
      return "no error";
    } catch (const std::exception& e) {
      return e.what();
    }
  }
};

TEST_F(SafeFileWrite, ReplacesARegularFileKeepingItsPermissions) {
  const std::string path = dir + "/a.txt";
  // The unnamed stream closes at the end of the statement, so the text is on disk before the next
  // step.
  std::ofstream(path) << "old";
  ::chmod(path.c_str(), 0640);
  WriteFileSafely(path, text("new"));
  EXPECT_EQ(read(path), "new");
  struct stat info {};
  ::stat(path.c_str(), &info);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(entries(), std::vector<std::string>{"a.txt"}) << "no temporary file left";

  WriteFileSafely(dir + "/b.txt", text("fresh"));
  EXPECT_EQ(read(dir + "/b.txt"), "fresh");
}

TEST_F(SafeFileWrite, AReadOnlyFileIsNotReplaced) {
  const std::string path = dir + "/r.txt";
  std::ofstream(path) << "old";
  ::chmod(path.c_str(), 0444);
  // Replacing a file by renaming depends on the folder's permissions, not the file's, so the
  // file's own mode has to be checked.
  EXPECT_EQ(error(path, text("new")), "cannot write '" + path + "': the file is read-only");
  EXPECT_EQ(read(path), "old");
  EXPECT_EQ(entries(), std::vector<std::string>{"r.txt"});
}

TEST_F(SafeFileWrite, AFailingWriterLeavesTheOldFile) {
  const std::string path = dir + "/a.txt";
  std::ofstream(path) << "old";
  EXPECT_THROW(WriteFileSafely(path,
                               [](TStream& out) {
                                 // Some output comes before the exception, which must reach
                                 // neither the target nor a leftover file. The exception itself
                                 // passes through unchanged.
                                 out.WriteBuffer("partial", 7);
                                 throw EEncodingError("no");
                               }),
               EEncodingError);
  EXPECT_EQ(read(path), "old");
  EXPECT_EQ(entries(), std::vector<std::string>{"a.txt"});
}

TEST_F(SafeFileWrite, ASymlinkStaysALinkAndItsTargetIsReplaced) {
  ::mkdir((dir + "/real").c_str(), 0755);
  std::ofstream(dir + "/real/t.txt") << "old";
  // A relative target counts from the link's folder, not from the current one, and the second link
  // makes a chain to follow.
  ASSERT_EQ(::symlink("real/t.txt", (dir + "/link.txt").c_str()), 0);
  ASSERT_EQ(::symlink("link.txt", (dir + "/link2.txt").c_str()), 0);
  WriteFileSafely(dir + "/link2.txt", text("new"));
  EXPECT_EQ(read(dir + "/real/t.txt"), "new");
  struct stat info {};
  ::lstat((dir + "/link.txt").c_str(), &info);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  ::lstat((dir + "/link2.txt").c_str(), &info);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
}

TEST_F(SafeFileWrite, DevicesAndFifosAreWrittenInPlace) {
  WriteFileSafely("/dev/null", text("gone"));
  struct stat info {};
  ::stat("/dev/null", &info);
  // A replaced device would now be a regular file.
  EXPECT_TRUE(S_ISCHR(info.st_mode));

  const std::string fifo = dir + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  // Opening a fifo waits for the other end, so reading needs a thread of its own. The join comes
  // before received is used.
  std::thread reader([&] { received = read(fifo); });
  WriteFileSafely(fifo, text("through"));
  reader.join();
  EXPECT_EQ(received, "through");
  ::lstat(fifo.c_str(), &info);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(SafeFileWrite, ErrorsNameTheGivenFileWithTheReason) {
  EXPECT_EQ(error(dir, text("x")), "cannot write '" + dir + "': Is a directory");
  EXPECT_EQ(error(dir + "/none/a.txt", text("x")), "cannot write '" + dir + "/none/a.txt': No such file or directory");
  // Not every system has this device, whose writes fail as if the disk were full.
  if (::access("/dev/full", W_OK) == 0) {
    EXPECT_EQ(error("/dev/full", text("x")), "cannot write '/dev/full': No space left on device");
  }
}

}  // namespace
}  // namespace zorva
