/*
 * Runs the caller's writer on standard output if no name is given, and otherwise passes it to
 * WriteFileSafely with the path.
 */
#include "ExportOutput.h"

#include <unistd.h>

#include "platform/core/SafeFileWrite.h"

namespace zorva::app {

void WriteExportOutput(const std::string& output, const std::function<void(TStream&)>& write) {
  if (output.empty()) {
    TDescriptorWriter out(STDOUT_FILENO, "standard output");
    write(out);
  } else {
    WriteFileSafely(output, write);
  }
}

}  // namespace zorva::app
