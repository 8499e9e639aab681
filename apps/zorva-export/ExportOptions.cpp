/*
 * Turns the command line of zorva-export into an ExportOptions value or throws EUsageError with a
 * one-line message. ParseExportOptions walks the arguments once, and small helpers translate the
 * values of the options that accept a fixed set of names or a single character. Rules that involve
 * several options are checked after the walk, so options may come in any order. An option given
 * twice keeps its last value, whereas a second input file is an error.
 */
#include "ExportOptions.h"

#include <stdexcept>

#include "platform/core/Types.h"

namespace zorva::app {

const char* const kExportUsage =
    "usage: zorva-export [--encoding ascii|utf8|utf16le|utf16be] [--line-break crlf|lfcr|cr|lf]\n"
    "                    [--nul-replacement CHAR] [--strip-codes] [--discard-trailing]\n"
    "                    [--format text|html|rtf] [--highlighter NAME] [--title T]\n"
    "                    IN [-o OUT]\n"
    "       zorva-export --help | --version\n";

namespace {

// Names must match exactly, in lower case; "CRLF" is rejected with the list of accepted names.
TzmsLineBreak parseLineBreak(const std::string& name) {
  if (name == "crlf") return zsbCRLF;
  if (name == "lfcr") return zsbLFCR;
  if (name == "cr") return zsbCR;
  if (name == "lf") return zsbLF;
  throw EUsageError("unknown line break '" + name + "' (crlf, lfcr, cr or lf)");
}

TTextEncoding parseEncoding(const std::string& name) {
  if (name == "ascii") return TTextEncoding::EightBit;
  if (name == "utf8") return TTextEncoding::Utf8;
  if (name == "utf16le") return TTextEncoding::Utf16LE;
  if (name == "utf16be") return TTextEncoding::Utf16BE;
  throw EUsageError("unknown encoding '" + name + "' (ascii, utf8, utf16le or utf16be)");
}

TExportFormat parseFormat(const std::string& name) {
  if (name == "text") return TExportFormat::Text;
  if (name == "html") return TExportFormat::Html;
  if (name == "rtf") return TExportFormat::Rtf;
  throw EUsageError("unknown format '" + name + "' (text, html or rtf)");
}

// Counts UTF-16 units, not bytes: "é" is two bytes in UTF-8 but one unit and passes, while an
// emoji outside the basic plane becomes a surrogate pair and is refused. An empty value has no
// unit and is refused too.
char16_t parseReplacement(const std::string& text) {
  const UnicodeString unit = fromUtf8(text);
  if (unit.size() != 1 || unit[0] == 0 || unit[0] == u'\r' || unit[0] == u'\n')
    throw EUsageError("--nul-replacement needs one character other than a line break, got '" + text + "'");
  return unit[0];
}

}  // namespace

ExportOptions ParseExportOptions(const std::vector<std::string>& args) {
  ExportOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Advances i through the captured reference, so the loop skips the value it hands out. Called
    // only in the branches that need a value; a switch such as --strip-codes leaves the next
    // argument alone. The message can still name the option, because arg stays bound to its own
    // element.
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw EUsageError(arg + " needs a value");
      return args[++i];
    };
    // The order of this chain matters: the dash test comes after all known options, and what
    // passes it is the input name. A lone "-" is too short for that test and counts as a name.
    if (arg == "--help" || arg == "-h") options.help = true;
    else if (arg == "--version") options.version = true;
    else if (arg == "--encoding") options.encoding = parseEncoding(value());
    else if (arg == "--line-break") options.lineBreak = parseLineBreak(value());
    else if (arg == "--nul-replacement") options.nulReplacement = parseReplacement(value());
    else if (arg == "--strip-codes") options.stripCodes = true;
    else if (arg == "--discard-trailing") options.discardTrailing = true;
    else if (arg == "--format") options.format = parseFormat(value());
    else if (arg == "--highlighter") options.highlighter = value();
    else if (arg == "--title") options.title = value();
    else if (arg == "-o") options.output = value();
    else if (arg.size() > 1 && arg[0] == '-') throw EUsageError("unknown option " + arg);
    else if (!options.input.empty()) throw EUsageError("more than one input file");
    else options.input = arg;
  }
  // From here on the checks need the complete set: "--title T --format html in.txt" is valid
  // although the title comes before the format that permits it.
  if (options.input.empty() && !options.help && !options.version) throw EUsageError("no input file");
  if (options.format == TExportFormat::Text && (options.highlighter || options.title))
    throw EUsageError("--highlighter and --title need --format html or rtf");
  if (options.format != TExportFormat::Text && options.lineBreak)
    throw EUsageError("--line-break applies to --format text only");
  return options;
}

}  // namespace zorva::app
