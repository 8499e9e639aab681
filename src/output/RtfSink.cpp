#include "output/RtfSink.h"

#include <string>

#include "text_model/TextFileFormat.h"

namespace zorva {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// "\uc1\uN" and two blanks: one ends the control word, one is the character a reader without
// Unicode shows. N is signed 16-bit, as readers take it.
void appendUnicodeEscape(std::string& out, char16_t u) {
  out += "\\uc1\\u";
  out += std::to_string(static_cast<int16_t>(u));
  out += "  ";
}

}  // namespace

void TRtfLinesSink::encode(UnicodeView text, std::string& out) {
  size_t i = 0;
  while ((i = AppendAsciiRun(out, text, i)) < text.size()) {
    const char16_t u = text[i++];
    const int byte = u < 0x20AC ? Windows1252FromUnicode(u) : -1;
    if (byte < 0x80) {
      appendUnicodeEscape(out, u);
      continue;
    }
    out += "\\'";
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0xF];
  }
}

}  // namespace zorva
