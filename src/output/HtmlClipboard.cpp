#include "output/HtmlClipboard.h"

#include <cstdio>

namespace zorva {

namespace {

constexpr char kDocType[] = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">";
constexpr char kHead[] =
    "<html><head><META http-equiv=Content-Type content=\"text/html; charset=utf-8\"></head><body><!--StartFragment-->";
constexpr char kTail[] = "<!--EndFragment--></body></html>";
constexpr size_t kHeaderBytes = 97;

void appendOffset(std::string& out, const char* name, size_t value) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%s%.8zu\r\n", name, value);
  out += digits;
}

}  // namespace

std::string HtmlClipboardEnvelope(const std::string& fragment) {
  const size_t startFragment = kHeaderBytes + (sizeof kDocType - 1) + (sizeof kHead - 1);
  const size_t endFragment = startFragment + fragment.size();
  std::string data = "Version:1.0\r\n";
  appendOffset(data, "StartHTML:", kHeaderBytes);
  appendOffset(data, "EndHTML:", endFragment + (sizeof kTail - 1));
  appendOffset(data, "StartFragment:", startFragment);
  appendOffset(data, "EndFragment:", endFragment);
  data += kDocType;
  data += kHead;
  data += fragment;
  data += kTail;
  return data;
}

}  // namespace zorva
