// Command-line options of zorva-export.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "text_model/ParagraphsList.h"

namespace zorva::app {

struct ExportOptions {
  bool ascii = true;
  std::optional<TzmsLineBreak> lineBreak;  // none: the break the input uses
  bool stripCodes = false;
  bool discardTrailing = false;
  bool help = false;
  std::string input;
  std::string output;  // empty: standard output
};

// Raises std::invalid_argument with a one-line message on bad arguments.
ExportOptions ParseExportOptions(const std::vector<std::string>& args);

extern const char* const kExportUsage;

}  // namespace zorva::app
