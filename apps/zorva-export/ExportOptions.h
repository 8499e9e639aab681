// Command-line options of zorva-export.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "text_model/TextFileFormat.h"

namespace zorva::app {

// Plain text (the store written back), or an HTML or RTF document of the highlighted text.
enum class TExportFormat : uint8_t { Text, Html, Rtf };

struct ExportOptions {
  TExportFormat format = TExportFormat::Text;
  std::optional<std::string> highlighter;  // none: chosen by the input's extension
  std::optional<std::string> title;         // none: the input's file name
  std::optional<TTextEncoding> encoding;  // none: a byte-order mark, else 8-bit text
  std::optional<TzmsLineBreak> lineBreak;  // none: the break the input uses most
  std::optional<char16_t> nulReplacement;  // none: input with NUL bytes is refused
  bool stripCodes = false;
  bool discardTrailing = false;
  bool help = false;
  bool version = false;
  std::string input;
  std::string output;  // empty: standard output
};

// Bad arguments: the message says what is wrong; the caller adds the usage.
class EUsageError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Raises EUsageError with a one-line message on bad arguments.
ExportOptions ParseExportOptions(const std::vector<std::string>& args);

extern const char* const kExportUsage;

}  // namespace zorva::app
