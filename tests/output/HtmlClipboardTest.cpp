#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

#include "ExportFixture.h"
#include "output/HtmlClipboard.h"

namespace zorva {
namespace {

struct TField {
  size_t Value;
  size_t Digits;
};

// The header's fields as a reader of the format takes them: "Name:digits" lines up to the
// first "<".
std::map<std::string, TField> readHeader(const std::string& data) {
  std::map<std::string, TField> fields;
  size_t at = 0;
  while (at < data.size() && data[at] != '<') {
    const size_t colon = data.find(':', at);
    const size_t end = data.find("\r\n", at);
    if (colon == std::string::npos || end == std::string::npos || colon > end) break;
    const std::string number = data.substr(colon + 1, end - colon - 1);
    if (number.find_first_not_of("0123456789") == std::string::npos)
      fields[data.substr(at, colon - at)] = {std::stoull(number), number.size()};
    at = end + 2;
  }
  return fields;
}

// A header for fragmentBytes bytes: its fields, all of one width, place the document right
// after the header, the fragment after the document's 172-byte head and the 32-byte tail
// after the fragment.
size_t checkedDigits(size_t fragmentBytes) {
  const std::string header = HtmlClipboardHeader(fragmentBytes);
  const std::map<std::string, TField> fields = readHeader(header);
  const size_t digits = fields.at("StartHTML").Digits;
  for (const auto& [name, field] : fields) EXPECT_EQ(field.Digits, digits) << name;
  EXPECT_EQ(fields.at("StartHTML").Value, header.size());
  EXPECT_EQ(fields.at("StartFragment").Value, header.size() + 172);
  EXPECT_EQ(fields.at("EndFragment").Value, header.size() + 172 + fragmentBytes);
  EXPECT_EQ(fields.at("EndHTML").Value, header.size() + 172 + fragmentBytes + 32);
  EXPECT_EQ(header.rfind("Version:1.0\r\n", 0), 0u);
  return digits;
}

TEST(HtmlClipboardHeader, FieldsWidenOnlyWhenEndHtmlOutgrowsThem) {
  struct Case {
    size_t fragmentBytes;
    size_t digits;
  };
  // EndHTML is 301 + g with eight digits, 305 + g with nine, 309 + g with ten.
  const Case cases[] = {{0, 8},           {35, 8},          {99'999'698, 8},     {99'999'699, 9},
                        {999'999'694, 9}, {999'999'695, 10}, {uint64_t{1} << 40, 13}};
  for (const Case& c : cases) EXPECT_EQ(checkedDigits(c.fragmentBytes), c.digits) << c.fragmentBytes;
  EXPECT_EQ(HtmlClipboardHeader(99'999'698).size(), 97u);
  EXPECT_NE(HtmlClipboardHeader(99'999'699).find("EndHTML:100000004\r\n"), std::string::npos);
  EXPECT_NE(HtmlClipboardHeader(99'999'699).find("StartHTML:000000101\r\n"), std::string::npos);
  EXPECT_THROW(HtmlClipboardHeader(SIZE_MAX), std::length_error);
}

struct HtmlClipboardExport : test::ExportFixture {
  TZorvaToHTML html{nullptr};
  HtmlClipboardExport() { html.setZorvaMemo(&memo); }
};

TEST_F(HtmlClipboardExport, OffsetsFindTheSelectionsBytes) {
  load(u"caf\u00e9 <b> \U0001F600\r\nsecond \x02line\x02\r\nthird");
  select(2, 18);
  const std::string envelope = html.FormatForClipboard();
  const std::map<std::string, TField> fields = readHeader(envelope);
  const auto slice = [&](const char* from, const char* to) {
    return envelope.substr(fields.at(from).Value, fields.at(to).Value - fields.at(from).Value);
  };
  EXPECT_EQ(slice("StartFragment", "EndFragment"), toUtf8(html.getSelection()));
  const std::string document = slice("StartHTML", "EndHTML");
  EXPECT_EQ(document.rfind("<!DOCTYPE", 0), 0u);
  EXPECT_EQ(document.substr(document.size() - 7), "</html>");
  EXPECT_EQ(fields.at("EndHTML").Value, envelope.size());
}

}  // namespace
}  // namespace zorva
