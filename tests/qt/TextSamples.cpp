/*
 * Builds UTF-16 test text from files on disk and from a literal, loads text into a memo with
 * keyword styles, and cuts text into lines. Files are read whole as raw bytes; the headers are
 * then widened byte by byte, while the licence and the mixed sample go through a UTF-8 decode. A
 * file that can't be opened reads as empty text, so the samples can come out short or empty
 * without an error.
 */
#include "qt/TextSamples.h"

#include <QString>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace zorva::qt::test {

namespace {

std::u16string widened(const std::string& bytes) { return std::u16string(bytes.begin(), bytes.end()); }

// Binary mode keeps CR LF pairs as they are in the file. On a failed open the iterator equals the
// end iterator at once.
std::string contentOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

std::u16string HeadersSample(size_t bytes) {
  std::vector<std::filesystem::path> headers;
  std::error_code ec;
  // With ec, a folder that can't be opened gives an empty range instead of an exception.
  for (const auto& entry : std::filesystem::recursive_directory_iterator("/usr/include", ec))
    if (entry.is_regular_file() && entry.path().extension() == ".h") headers.push_back(entry.path());
  // Directory order is unspecified; sorting makes the sample the same on each run on one machine.
  std::sort(headers.begin(), headers.end());
  std::string text;
  for (const auto& header : headers) {
    // Whole files are added until the size is reached, and the surplus is cut off below.
    if (text.size() >= bytes) break;
    text += contentOf(header);
  }
  text.resize(std::min(text.size(), bytes));
  return widened(text);
}

std::u16string GplText() { return QString::fromUtf8(contentOf("/usr/share/common-licenses/GPL-3")).toStdU16String(); }

std::u16string MixedScriptSample() {
  return QString::fromUtf8(
             "Arabic: مرحبا بالعالم، هذا نص عربي (١٢٣) with English in between.\n"
             "Devanagari: नमस्ते दुनिया, यह हिन्दी है। क्षत्रिय श्री\n"
             "Combining: e\u0301te\u0301 a\u0308 n\u0303o Z\u0327\u0301 i\u0307\u0301 x\u20DD ı\u0307 "
             "q\u0323\u0307 A\u030A\n"
             "Emoji: 😀 👍🏽 👨‍👩‍👧 🇩🇪 ❤️ ✂ ☃ 1\uFE0F\u20E3 text😀text\n"
             "Greek: Καλημέρα κόσμε, ΑΒΓΔ άέήί ϊΰ. Cyrillic: Привет, мир! Ёжик «ёлка» Їжак\n"
             "Mixed: Aα Яz αЯ (Дa) .α ﬁne ffi office ﬂour ſt fraction 1⁄2 3/4 soft\u00ADhyphen "
             "zero\u200Bwidth join\u200Dx non\u200Cjoin bidi\u200Fmark nb\u00A0sp thin\u2009sp\n"
             "Letters: Ĳssel IJsselmeer İstanbul ıiIİ ǅ Ǆ ǈ ß ẞ Æsir œuvre Þorn ð ŋ ŉ\n"
             "Signs: “quotes” ‘single’ — dash – … ½ № ™ © ® ° ± × ÷ € £ ¥ ¶ § † ‡ • ‰ ′ ″ ‹›\n"
             "Kerning: AVATAR To Wo Yo LT P. F, V. Ty Va We \"A\" 'A' (J) [j] f) r. y, AWAY\n"
             "CJK: 漢字かなカナ 한국어 ไทย ᐃᓄᒃᑎᑐᑦ עברית Ελληνικά ქართული Հայերեն\n")
      .toStdU16String();
}

void ShowInStyledMemo(TZorvaMemo& memo, const std::u16string& text, const char16_t* font) {
  memo.getFont().setName(font);
  memo.getFont().setSize(10);
  memo.setWordWrap(true);
  memo.setStaticFormat(true);
  TKeywordList& words = memo.getKeywords();
  words.AddKeyWord(u"the", {woWholeWordsOnly}, {fsBold}, 1, 0, clNone, clBlue);
  words.AddKeyWord(u"int", {woWholeWordsOnly}, {fsItalic}, 2, 0, RGB(255, 255, 200), clMaroon);
  words.AddKeyWord(u"define", {woWholeWordsOnly}, {fsUnderline, fsBold, fsItalic}, 3, 0, clNone, clNavy);
  words.AddKeyWord(u"Program", {woWholeWordsOnly}, {fsStrikeOut, fsBold}, 4, 0, clNone, clGreen);
  memo.setApplyKeyWords(true);
  memo.setText(text);
}

std::vector<std::u16string> LinesOf(const std::u16string& text) {
  std::vector<std::u16string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of(u"\r\n", start);
    // A last line without a break ends at the end of the text. For "a\r\n\nb" the loop yields "a"
    // and "b", as the breaks after the CR give empty pieces.
    if (end == std::u16string::npos) end = text.size();
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace zorva::qt::test
