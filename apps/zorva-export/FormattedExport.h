// zorva-export --format html|rtf: the input loaded into a control with its highlighter and
// written as a document.
#pragma once

#include "ExportOptions.h"

namespace zorva::app {

void RunFormattedExport(const ExportOptions& options);

}  // namespace zorva::app
