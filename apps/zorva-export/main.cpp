// zorva-export: reads a plain-text file into a paragraph store and writes it back.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "ExportOptions.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"

namespace {

using namespace zorva;

// stdout is buffered, so a full disk or closed pipe may show only at the flush; both results are
// checked for that reason.
void writeStdout(const TMemoryStream& data) {
  const auto size = static_cast<size_t>(const_cast<TMemoryStream&>(data).getSize());
  if (std::fwrite(data.Memory(), 1, size, stdout) != size || std::fflush(stdout) != 0)
    throw std::runtime_error(std::string("cannot write to standard output: ") + std::strerror(errno));
}

// Writes through a temporary file in the target's folder, renamed over the target once
// complete, so that a failure never leaves a partial file.
void writeFileAtomically(const std::string& path, const TMemoryStream& data) {
  // The temporary file sits beside the target because rename cannot cross file systems. mkstemp
  // replaces the X's in this string, so temp then holds the real name.
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) throw std::runtime_error("cannot create " + temp + ": " + std::strerror(errno));
  ::close(fd);
  try {
    // mkstemp creates the file with mode 0600. The target's own permission bits are carried over,
    // or 0644 is used when there is no target.
    struct stat existing {};
    ::chmod(temp.c_str(), ::stat(path.c_str(), &existing) == 0 ? existing.st_mode & 07777 : 0644);
    {
      // The inner block ends the stream's life before the rename puts the file in place.
      TFileStream out(fromUtf8(temp), fmCreate);
      out.WriteBuffer(data.Memory(), const_cast<TMemoryStream&>(data).getSize());
    }
    if (::rename(temp.c_str(), path.c_str()) != 0)
      throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
}

int run(const app::ExportOptions& options) {
  TParagraphsList store;
  store.setStaticFormat(options.stripCodes);
  // Handed to the load, then used for the output when no --line-break was given.
  TzmsLineBreak detected = zsbCRLF;
  {
    TFileStream in(fromUtf8(options.input), fmOpenRead);
    store.LoadFromStream(in, options.ascii, 0, options.discardTrailing, detected);
  }
  // The whole output is built in memory first, so a failed load or save leaves the target
  // untouched. As the input stream is gone by now too, IN and OUT may be the same file.
  TMemoryStream out;
  store.SaveToStream(out, options.ascii, options.stripCodes, options.discardTrailing,
                     options.lineBreak.value_or(detected));
  if (options.output.empty()) writeStdout(out);
  else writeFileAtomically(options.output, out);
  return 0;
}

}  // namespace

// Bad arguments and failed reads or writes all arrive here as exceptions and end with status 2.
int main(int argc, char** argv) {
  try {
    const auto options = zorva::app::ParseExportOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (options.help) {
      std::fputs(zorva::app::kExportUsage, stdout);
      return 0;
    }
    return run(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zorva-export: %s\n", e.what());
    return 2;
  }
}
