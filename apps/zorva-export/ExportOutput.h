// Where zorva-export writes: standard output, or a file replaced only by a complete copy.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Stream.h"

namespace zorva::app {

// An empty output name is standard output.
void WriteExportOutput(const std::string& output, const std::function<void(TStream&)>& write);

}  // namespace zorva::app
