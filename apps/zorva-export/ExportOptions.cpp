/*
 * Turns the argument list of zorva-export into an ExportOptions in one pass from left to right.
 * Options that take a value pull the next argument through a local lambda, and the named values go
 * through small parsers that map them to a flag or an enumerator. Each failure is thrown as
 * std::invalid_argument, so a caller gets either complete options or an exception.
 */
#include "ExportOptions.h"

#include <stdexcept>

namespace zorva::app {

const char* const kExportUsage =
    "usage: zorva-export [--encoding ascii|utf16le] [--line-break crlf|lfcr|cr|lf] [--strip-codes]\n"
    "                    [--discard-trailing] IN [-o OUT]\n";

namespace {

TzmsLineBreak parseLineBreak(const std::string& name) {
  if (name == "crlf") return zsbCRLF;
  if (name == "lfcr") return zsbLFCR;
  if (name == "cr") return zsbCR;
  if (name == "lf") return zsbLF;
  throw std::invalid_argument("unknown line break '" + name + "' (crlf, lfcr, cr or lf)");
}

bool parseEncoding(const std::string& name) {
  if (name == "ascii") return true;
  if (name == "utf16le") return false;
  throw std::invalid_argument("unknown encoding '" + name + "' (ascii or utf16le)");
}

}  // namespace

ExportOptions ParseExportOptions(const std::vector<std::string>& args) {
  ExportOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Moves i on, so the loop does not see the value again. The value is taken whatever it looks
    // like: "-o --strip-codes" names an output file "--strip-codes".
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw std::invalid_argument(arg + " needs a value");
      return args[++i];
    };
    if (arg == "--help" || arg == "-h") options.help = true;
    else if (arg == "--encoding") options.ascii = parseEncoding(value());
    else if (arg == "--line-break") options.lineBreak = parseLineBreak(value());
    else if (arg == "--strip-codes") options.stripCodes = true;
    else if (arg == "--discard-trailing") options.discardTrailing = true;
    else if (arg == "-o") options.output = value();
    else if (arg.size() > 1 && arg[0] == '-') throw std::invalid_argument("unknown option " + arg);
    else if (!options.input.empty()) throw std::invalid_argument("more than one input file");
    else options.input = arg;
  }
  // Help lifts the need for an input, but a bad option beside it still throws. A lone "-" is
  // accepted as an input name.
  if (options.input.empty() && !options.help) throw std::invalid_argument("no input file");
  return options;
}

}  // namespace zorva::app
