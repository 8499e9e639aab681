// Writes the full seeds of every fuzz target into CORPUS/NAME/full_*: valid documents that
// use every feature of their format, written by the library's own writers, so that fuzzing
// starts from inputs reaching the deep paths. The layout tables of each FONT given (a .ttf or
// .otf file) become seeds of lookup_coverage, CORPUS/lookup_coverage/font_NAME.
//   make_fuzz_seeds fuzz/corpus [FONT...]
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "highlighters/CPPHighlighter.h"
#include "highlighters/ExtHighlighter.h"
#include "highlighters/NumberHighlighter.h"
#include "highlighting/KeywordList.h"
#include "highlighting/StartStopKeyList.h"
#include "platform/core/Stream.h"
#include "platform/core/StringList.h"
#include "platform/core/Strings.h"
#include "platform/core/Writer.h"

using namespace zorva;

namespace {

using Bytes = std::vector<uint8_t>;

void writeSeed(const std::string& corpus, const std::string& target, const std::string& name, const Bytes& bytes,
               const char* prefix = "full_") {
  const std::string path = corpus + "/" + target + "/" + prefix + name;
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fclose(out) != 0) {
    std::perror(path.c_str());
    std::exit(1);
  }
}

Bytes bytesOf(TMemoryStream& stream) {
  Bytes bytes(static_cast<size_t>(stream.getSize()));
  stream.setPosition(0);
  stream.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  return bytes;
}

Bytes utf8Lines(uint8_t first, const TStrings& lines) {
  Bytes bytes{first};
  for (int i = 0; i < lines.GetCount(); ++i) {
    const std::string line = toUtf8(lines.Get(i));
    bytes.insert(bytes.end(), line.begin(), line.end());
    bytes.push_back('\n');
  }
  return bytes;
}

// A document with every line break, trailing blanks, tabs, every style code, characters above
// 127 and, when long, a paragraph longer than one load buffer.
UnicodeString document(bool longLine) {
  UnicodeString text = u"First paragraph\twith a tab and trailing blanks   \r\n";
  text += u"LF break\nCR break\rLF CR break\n\r";
  text += u"\x01italic\x01 \x02" u"bold\x02 \x03highlight\x03 \x04" u"alternate\x04 \x15underline\x15 \x02\x02pair\r\n";
  text += u"unclosed \x02" u"bold across\r\nparagraphs\x02 ends\r\n";
  text += u"Caf\u00e9 na\u00efve \u00c6\u00d8\u00c5 \u00ff\r\n\r\n";
  if (longLine)
    for (int i = 0; i < 8000; ++i) text += u"longline ";
  text += u"\r\nlast paragraph without a break";
  return text;
}

// Flags byte: 1 ascii, 2 trim, 4 static format, 8 NUL replaced; a NUL ends the text or is
// replaced.
void storeReaderSeeds(const std::string& corpus) {
  for (const uint8_t flags : {uint8_t{1}, uint8_t{1 | 2 | 4}, uint8_t{1 | 4 | 8}}) {
    Bytes seed{flags};
    for (const char16_t c : document(flags == 1)) seed.push_back(static_cast<uint8_t>(c));
    seed.push_back(0);
    seed.insert(seed.end(), {'a', 'f', 't', 'e', 'r'});
    writeSeed(corpus, "store_reader", "ascii_" + std::to_string(flags), seed);
  }
  for (const uint8_t flags : {uint8_t{0}, uint8_t{2 | 4}}) {
    Bytes seed{flags};
    for (const char16_t c : document(false) + u" \U0001F600 pair") {
      seed.push_back(static_cast<uint8_t>(c & 0xFF));
      seed.push_back(static_cast<uint8_t>(c >> 8));
    }
    writeSeed(corpus, "store_reader", "utf16_" + std::to_string(flags), seed);
  }
}

// Keywords with every option, style, cursor and colour form, upper-cased and not.
void fillKeywords(TKeywordList& list) {
  const UnicodeString words[] = {u"begin", u"END", u"if", u"then", u"caf\u00e9", u"x", u"<=", u"while",
                                 u"begin", u"procedure", u"\u00c6", u"do"};
  int k = 0;
  for (const UnicodeString& word : words) {
    const auto options = TWordOptions::fromBits(static_cast<uint8_t>(k * 7 % 32));
    const auto style = TFontStyles::fromBits(static_cast<uint8_t>(k % 16));
    const TColor back = k % 3 == 0 ? clNone : k % 3 == 1 ? TColor(0xFF000005) : TColor(0x00FFEE);
    list.AddKeyWord(word, options, style, k, static_cast<int16_t>(k % 2 == 0 ? -k : k), back, TColor(k * 0x010203));
    ++k;
  }
}

// Sections with every option, nested starts, continuations and paragraph stops.
void fillSections(TStartStopKeyList& list) {
  struct Entry {
    const char16_t* start;
    const char16_t* stop;
    uint8_t options;
    bool endAtPar;
  };
  const Entry entries[] = {{u"/*", u"*/", 1, false}, {u"//", u"", 1, true},      {u"'", u"'", 3, true},
                           {u"\"", u"\"", 0, false}, {u"{", u"}", 2, false},     {u"{$", u"}", 0, false},
                           {u"REM", u"", 2, true},   {u"<!--", u"-->", 4, false}, {u"(*", u"*)", 16, false},
                           {u"", u"end", 8, false},  {u"caf\u00e9", u"\u00e9", 0, false}};
  int k = 0;
  for (const Entry& e : entries) {
    list.AddStartStopKey(e.start, e.stop, TWordOptions::fromBits(e.options), TFontStyles::fromBits(k % 16), k,
                         static_cast<int16_t>(-k), k % 2 == 0 ? clNone : TColor(0xFF000008), TColor(k * 0x0A0B0C),
                         e.endAtPar);
    ++k;
  }
}

void listSeeds(const std::string& corpus) {
  TKeywordList words;
  fillKeywords(words);
  TStartStopKeyList keys;
  fillSections(keys);
  for (const uint8_t upperCase : {uint8_t{0}, uint8_t{1}, uint8_t{2}}) {
    TStringList ini;
    words.SaveToIniStrings(&ini);
    ini.Insert(0, u"; a comment line without the sign");
    ini.Add(u"=a line starting with the sign");
    writeSeed(corpus, "keyword_ini", "list_" + std::to_string(upperCase), utf8Lines(upperCase, ini));
    keys.SaveToIniStrings(&ini);
    ini.Add(u"start without stop=0,0,0,0,0,0,1,");
    writeSeed(corpus, "startstop_ini", "list_" + std::to_string(upperCase), utf8Lines(upperCase, ini));
  }
  TMemoryStream wordStream;
  {
    TWriter writer(wordStream);
    words.WriteData(writer);
  }
  writeSeed(corpus, "keyword_stream", "list", bytesOf(wordStream));
  TMemoryStream keyStream;
  {
    TWriter writer(keyStream);
    keys.WriteData(writer);
  }
  writeSeed(corpus, "startstop_stream", "list", bytesOf(keyStream));
}

Bytes formOf(TComponent& component) {
  TMemoryStream stream;
  TWriter(stream).WriteRootComponent(&component);
  return bytesOf(stream);
}

// The form of each highlighter with every kind of property changed: categories, a keyword
// with a format of its own ("ModFormats"), lists, separators, scope and priority. The
// first byte chooses the highlighter as fuzz_highlighter_form reads it.
void highlighterFormSeeds(const std::string& corpus) {
  const auto write = [&](uint8_t kind, const char* name, TComponent& highlighter) {
    Bytes seed{kind};
    const Bytes form = formOf(highlighter);
    seed.insert(seed.end(), form.begin(), form.end());
    writeSeed(corpus, "highlighter_form", name, seed);
  };
  TCPPHighlighter cpp(nullptr);
  cpp.getCPPKeywords().setStyle(TFontStyles{}.include(fsUnderline));
  cpp.getStrings().setForeground(0x123);
  cpp.getDirectives().setAltFont(true);
  cpp.getNumbers().setBackground(TColor(0xFF000005));
  TKeywordInfo coloured = cpp.getKeywords().getKeyInfo(3);
  coloured.Foregnd = 0xFF00;
  coloured.Cursor = 7;
  cpp.getKeywords().setKeyInfo(3, coloured);
  write(0, "cpp", cpp);
  TExtHighlighter ext(nullptr);
  fillKeywords(ext.getKeywords());
  fillSections(ext.getStartStopKeys());
  ext.setSeparators(u"+-*/");
  write(1, "ext", ext);
  TNumberHighlighter numbers(nullptr);
  numbers.setCTypeHex(true);
  numbers.setForeground(0x0000FF);
  numbers.setStyle(TFontStyles{}.include(fsBold));
  numbers.setScope(4);
  numbers.setPriority(2);
  write(2, "numbers", numbers);
}

// Every layout flag combination worth having over a text made of every piece: a nibble pair
// per byte, so the 256 byte values give every pair of pieces.
void paintSeeds(const std::string& corpus) {
  for (const uint8_t flags : {uint8_t{0}, uint8_t{1 | 4 | 8}, uint8_t{2 | 16}, uint8_t{1 | 16 | 32 | 64 | 128},
                              uint8_t{2 | 4 | 8 | 32}, uint8_t{4 | 8 | 64 | 128}}) {
    for (const uint8_t width : {uint8_t{40}, uint8_t{200}}) {
      Bytes seed{flags, width, static_cast<uint8_t>(flags % 2 == 0 ? 32 : 0xE0)};
      for (int b = 0; b < 256 && seed.size() < 512; b += 1) seed.push_back(static_cast<uint8_t>((b * 37) % 256));
      writeSeed(corpus, "paint_layout", "flags_" + std::to_string(flags) + "_" + std::to_string(width), seed);
    }
  }
}

uint32_t bigEndian(const Bytes& bytes, size_t at, int count) {
  uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = value << 8 | (at + i < bytes.size() ? bytes[at + i] : 0);
  return value;
}

void appendBigEndian(Bytes& bytes, uint32_t value, int count) {
  for (int i = count - 1; i >= 0; --i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A table of a font file by its tag, empty when the file has none.
Bytes fontTable(const Bytes& font, const char* tag) {
  const size_t tables = bigEndian(font, 4, 2);
  for (size_t i = 0; i < tables; ++i) {
    const size_t record = 12 + 16 * i;
    if (record + 16 > font.size()) break;
    if (!std::equal(tag, tag + 4, font.begin() + static_cast<std::ptrdiff_t>(record))) continue;
    const size_t offset = bigEndian(font, record + 8, 4);
    const size_t length = bigEndian(font, record + 12, 4);
    if (offset > font.size() || length > font.size() - offset) break;
    return Bytes(font.begin() + static_cast<std::ptrdiff_t>(offset),
                 font.begin() + static_cast<std::ptrdiff_t>(offset + length));
  }
  return {};
}

// The input of fuzz_lookup_coverage: flags (1: a kern table), the glyph count, the GSUB
// table's length, GSUB, GPOS.
void lookupCoverageSeed(const std::string& corpus, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const Bytes font{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const Bytes substitution = fontTable(font, "GSUB");
  const Bytes positioning = fontTable(font, "GPOS");
  if (substitution.empty() && positioning.empty()) {
    std::fprintf(stderr, "%s: no GSUB or GPOS table\n", path.c_str());
    std::exit(1);
  }
  Bytes seed{static_cast<uint8_t>(fontTable(font, "kern").empty() ? 0 : 1)};
  appendBigEndian(seed, bigEndian(fontTable(font, "maxp"), 4, 2), 2);
  appendBigEndian(seed, static_cast<uint32_t>(substitution.size()), 4);
  seed.insert(seed.end(), substitution.begin(), substitution.end());
  seed.insert(seed.end(), positioning.begin(), positioning.end());
  const std::string name = path.substr(path.find_last_of('/') + 1);
  writeSeed(corpus, "lookup_coverage", name.substr(0, name.find('.')), seed, "font_");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s CORPUS_DIR [FONT...]\n", argv[0]);
    return 2;
  }
  const std::string corpus = argv[1];
  storeReaderSeeds(corpus);
  listSeeds(corpus);
  paintSeeds(corpus);
  highlighterFormSeeds(corpus);
  for (int i = 2; i < argc; ++i) lookupCoverageSeed(corpus, argv[i]);
  return 0;
}
