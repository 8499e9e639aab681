/*
 * Wraps an HTML fragment in a small document and puts a text header before it that gives the byte
 * offsets of the document and the fragment. The offsets count from the start of the header itself,
 * so the header's own length must be settled before any of them can be written.
 */
#include "output/HtmlClipboard.h"

#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace zorva {

namespace {

constexpr std::string_view kVersion = "Version:1.0\r\n";
constexpr std::string_view kDocType = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">";
constexpr std::string_view kHead =
    "<html><head><META http-equiv=Content-Type content=\"text/html; charset=utf-8\"></head><body><!--StartFragment-->";
constexpr std::string_view kTail = "<!--EndFragment--></body></html>";
constexpr std::string_view kNames[] = {"StartHTML:", "EndHTML:", "StartFragment:", "EndFragment:"};
constexpr size_t kMinimumDigits = 8;

size_t digitsOf(size_t value) {
  size_t digits = 1;
  for (; value >= 10; value /= 10) ++digits;
  return digits;
}

// The header's length when every offset is written in digits digits.
size_t headerBytes(size_t digits) {
  size_t bytes = kVersion.size();
  // The 2 is the CR LF that ends each offset line.
  for (const std::string_view name : kNames) bytes += name.size() + digits + 2;
  return bytes;
}

// Needs digits to be at least the number's own length, or the padding count would wrap around.
void appendOffset(std::string& out, std::string_view name, size_t value, size_t digits) {
  const std::string number = std::to_string(value);
  out += name;
  out.append(digits - number.size(), '0');
  out += number;
  out += "\r\n";
}

}  // namespace

std::string HtmlClipboardHeader(size_t fragmentBytes) {
  // Takes the widest possible header, so the sums below cannot overflow once the length check has
  // passed.
  const size_t fixedBytes = headerBytes(digitsOf(SIZE_MAX)) + kDocType.size() + kHead.size() + kTail.size();
  if (fragmentBytes > std::string().max_size() - fixedBytes) throw std::length_error("HTML fragment too long");
  // Wider fields move every offset on, which may need one more digit again.
  size_t digits = kMinimumDigits;
  // Testing the end of the HTML is enough, as it is the largest offset. With 8 digits the header
  // takes 97 bytes, with 9 it takes 101.
  while (digitsOf(headerBytes(digits) + kDocType.size() + kHead.size() + fragmentBytes + kTail.size()) > digits)
    ++digits;
  const size_t startHtml = headerBytes(digits);
  const size_t startFragment = startHtml + kDocType.size() + kHead.size();
  const size_t endFragment = startFragment + fragmentBytes;
  std::string header(kVersion);
  appendOffset(header, kNames[0], startHtml, digits);
  appendOffset(header, kNames[1], endFragment + kTail.size(), digits);
  appendOffset(header, kNames[2], startFragment, digits);
  appendOffset(header, kNames[3], endFragment, digits);
  return header;
}

// The pieces must follow in the order and sizes the header counted. The fragment goes in unescaped
// and should be UTF-8, the charset kHead declares.
std::string HtmlClipboardEnvelope(const std::string& fragment) {
  std::string data = HtmlClipboardHeader(fragment.size());
  data.reserve(data.size() + kDocType.size() + kHead.size() + fragment.size() + kTail.size());
  data += kDocType;
  data += kHead;
  data += fragment;
  data += kTail;
  return data;
}

}  // namespace zorva
