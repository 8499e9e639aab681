/*
 * Builds the behaviour of a string list on a few element primitives (Get, GetCount, Insert,
 * Delete, Clear) that a subclass supplies. Searches, name=value access, whole text and delimited
 * text all reach the lines through them. Changes made of several steps run inside inUpdate, so
 * nested changes call SetUpdateState only at the outermost level. Loading turns stream bytes into
 * text through an encoding and hands it to SetTextStr; saving runs the other way from GetTextStr.
 */
#include "platform/core/Strings.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/Reader.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Writer.h"

namespace zorva {

namespace {

// Blanks separate delimited items and force quoting.
bool isBlank(char16_t c) { return c <= u' '; }

// Doubles each quote inside s so that extractQuoted can tell it from the closing one: say "hi"
// becomes "say ""hi""".
UnicodeString quoted(UnicodeView s, char16_t quote) {
  UnicodeString out(1, quote);
  for (char16_t c : s) {
    out += c;
    if (c == quote) out += quote;
  }
  out += quote;
  return out;
}

// Reads a quoted item starting at the quote at text[i]; a doubled quote stands for one.
// An unterminated item runs to the end.
UnicodeString extractQuoted(UnicodeView text, size_t& i, char16_t quote) {
  UnicodeString out;
  // On return i is just past the closing quote, or at text.size() if there is none. For "a""b" the
  // pair in the middle adds one quote, and the result is a"b with i at 6.
  for (++i; i < text.size(); ++i) {
    if (text[i] != quote) {
      out += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == quote) {
      out += quote;
      ++i;
    } else {
      ++i;
      break;
    }
  }
  return out;
}

// Grows the buffer by 64 KiB for each read and trims it to what arrived, so short reads are fine.
// A stream of 100000 bytes gives 65536, then 34464, and the next read returning 0 ends the loop; a
// negative count ends it too.
std::vector<uint8_t> readRest(TStream& stream) {
  constexpr size_t kBlock = 1 << 16;
  std::vector<uint8_t> bytes;
  for (;;) {
    const size_t used = bytes.size();
    bytes.resize(used + kBlock);
    const int64_t got = stream.Read(bytes.data() + used, static_cast<int64_t>(kBlock));
    bytes.resize(used + static_cast<size_t>(std::max<int64_t>(got, 0)));
    if (got <= 0) return bytes;
  }
}

}  // namespace

// ---- elements

void TStrings::Put(int index, const UnicodeString& s) {
  // The object must be fetched before Delete removes the line. When index is the last line, the
  // insertion then happens at index == GetCount(), so Insert has to accept that position.
  TObject* object = GetObject(index);
  inUpdate([&] {
    PutObject(index, nullptr);  // so that a list owning its objects keeps this one
    Delete(index);
    InsertObject(index, s, object);
  });
}

TObject* TStrings::GetObject(int) const { return nullptr; }

void TStrings::PutObject(int, TObject*) {}

void TStrings::InsertObject(int index, const UnicodeString& s, TObject* object) {
  inUpdate([&] {
    Insert(index, s);
    PutObject(index, object);
  });
}

int TStrings::Add(const UnicodeString& s) {
  const int index = GetCount();
  Insert(index, s);
  return index;
}

// Attaches the object at the index Add returned, not at the old count, so a subclass whose Add
// places the line elsewhere still gets the object on the right line.
int TStrings::AddObject(const UnicodeString& s, TObject* object) {
  int index = -1;
  inUpdate([&] {
    index = Add(s);
    PutObject(index, object);
  });
  return index;
}

void TStrings::AddStrings(const TStrings& strings) {
  // The lines are copied out first, so that adding a list to itself appends its original lines
  // once instead of chasing a growing end.
  std::vector<std::pair<UnicodeString, TObject*>> items;
  const int count = strings.GetCount();
  items.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) items.emplace_back(strings.Get(i), strings.GetObject(i));
  inUpdate([&] {
    for (auto& [s, object] : items) AddObject(s, object);
  });
}

void TStrings::Exchange(int index1, int index2) {
  // Line and object of index1 are kept aside because the first Put overwrites them before they are
  // stored at index2.
  const UnicodeString s = Get(index1);
  TObject* object = GetObject(index1);
  inUpdate([&] {
    Put(index1, Get(index2));
    PutObject(index1, GetObject(index2));
    Put(index2, s);
    PutObject(index2, object);
  });
}

// newIndex counts positions after the line has been taken out: moving 0 to 2 in A, B, C leaves B,
// C, and the insertion at 2 gives B, C, A.
void TStrings::Move(int curIndex, int newIndex) {
  if (curIndex == newIndex) return;
  const UnicodeString s = Get(curIndex);
  TObject* object = GetObject(curIndex);
  inUpdate([&] {
    PutObject(curIndex, nullptr);
    Delete(curIndex);
    InsertObject(newIndex, s, object);
  });
}

// Compares the strings with !=, not through CompareStrings, so case matters here although IndexOf
// may ignore it. Attached objects are not compared.
bool TStrings::Equals(const TStrings& strings) const {
  const int count = GetCount();
  if (count != strings.GetCount()) return false;
  for (int i = 0; i < count; ++i) {
    if (Get(i) != strings.Get(i)) return false;
  }
  return true;
}

// ---- search

int TStrings::IndexOf(UnicodeView s) const {
  const int count = GetCount();
  for (int i = 0; i < count; ++i) {
    if (CompareStrings(Get(i), s) == 0) return i;
  }
  return -1;
}

int TStrings::IndexOfName(UnicodeView name) const {
  const int count = GetCount();
  for (int i = 0; i < count; ++i) {
    const UnicodeString line = Get(i);
    const size_t separator = line.find(nameValueSeparator_);
    // Lines without a separator are skipped, while a line such as "=x" has the empty name.
    // Overriding CompareStrings changes how names match as well.
    if (separator != UnicodeString::npos && CompareStrings(UnicodeView(line).substr(0, separator), name) == 0) {
      return i;
    }
  }
  return -1;
}

int TStrings::IndexOfObject(const TObject* object) const {
  const int count = GetCount();
  for (int i = 0; i < count; ++i) {
    if (GetObject(i) == object) return i;
  }
  return -1;
}

int TStrings::CompareStrings(UnicodeView a, UnicodeView b) const { return CompareText(a, b); }

// ---- name=value lines

UnicodeString TStrings::Names(int index) const {
  UnicodeString line = Get(index);
  const size_t separator = line.find(nameValueSeparator_);
  return separator == UnicodeString::npos ? UnicodeString() : line.substr(0, separator);
}

UnicodeString TStrings::ValueFromIndex(int index) const {
  UnicodeString line = Get(index);
  const size_t separator = line.find(nameValueSeparator_);
  return separator == UnicodeString::npos ? UnicodeString() : line.substr(separator + 1);
}

// An absent name and a line "name=" both give an empty string; use IndexOfName to tell them apart.
// Since only the first separator counts, "a=b=c" has the value "b=c".
UnicodeString TStrings::getValue(UnicodeView name) const {
  const int index = IndexOfName(name);
  return index < 0 ? UnicodeString() : ValueFromIndex(index);
}

void TStrings::setValue(UnicodeView name, UnicodeView value) {
  const int index = IndexOfName(name);
  if (value.empty()) {
    if (index >= 0) Delete(index);
    return;
  }
  UnicodeString line(name);
  line += nameValueSeparator_;
  line += value;
  // Put replaces the first matching line in place and, by default, keeps its object.
  if (index < 0) Add(line);
  else Put(index, line);
}

// ---- whole text

UnicodeString TStrings::GetTextStr() const {
  UnicodeString text;
  const int count = GetCount();
  for (int i = 0; i < count; ++i) {
    text += Get(i);
    text += lineBreak_;
  }
  return text;
}

void TStrings::SetTextStr(UnicodeView text) {
  inUpdate([&] {
    Clear();
    size_t start = 0;
    // Stops once start reaches the end, so "a\n" is one line, while "a\r\n\nb" gives "a", an empty
    // line and "b".
    while (start < text.size()) {
      const size_t end = text.find_first_of(u"\r\n", start);
      if (end == UnicodeView::npos) {
        Add(UnicodeString(text.substr(start)));
        break;
      }
      Add(UnicodeString(text.substr(start, end - start)));
      // CR LF is taken as one break; LF CR counts as two and gives an empty line between them.
      const bool crlf = text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n';
      start = end + (crlf ? 2 : 1);
    }
  });
}

// ---- delimited text

UnicodeString TStrings::joinDelimited(char16_t delimiter, char16_t quote) const {
  const int count = GetCount();
  // A single empty string is written as two quotes, because an empty result already stands for an
  // empty list. Two empty strings need no such mark: they give just the delimiter.
  if (count == 1 && Get(0).empty()) return UnicodeString(2, quote);
  UnicodeString text;
  for (int i = 0; i < count; ++i) {
    const UnicodeString s = Get(i);
    const bool needsQuotes =
        std::any_of(s.begin(), s.end(), [&](char16_t c) { return isBlank(c) || c == delimiter || c == quote; });
    if (i > 0) text += delimiter;
    text += needsQuotes ? quoted(s, quote) : s;
  }
  return text;
}

void TStrings::splitDelimited(UnicodeView text, char16_t delimiter, char16_t quote) {
  inUpdate([&] {
    Clear();
    size_t i = 0;
    const auto skipBlanks = [&] {
      while (i < text.size() && isBlank(text[i])) ++i;
    };
    skipBlanks();
    // Each pass starts at a non-blank and consumes an item, a delimiter or both, so the loop
    // always advances. Blanks alone also separate: a b,c gives three items. A quote opens a quoted
    // item only at the item's start; later in an unquoted one it is an ordinary character.
    while (i < text.size()) {
      if (text[i] == quote) {
        Add(extractQuoted(text, i, quote));
      } else {
        const size_t start = i;
        while (i < text.size() && !isBlank(text[i]) && text[i] != delimiter) ++i;
        Add(UnicodeString(text.substr(start, i - start)));
      }
      skipBlanks();
      if (i < text.size() && text[i] == delimiter) {
        ++i;
        skipBlanks();
        if (i == text.size()) Add(UnicodeString());  // a final delimiter ends an empty item
      }
    }
  });
}

UnicodeString TStrings::getDelimitedText() const { return joinDelimited(delimiter_, quoteChar_); }
void TStrings::setDelimitedText(UnicodeView text) { splitDelimited(text, delimiter_, quoteChar_); }
UnicodeString TStrings::getCommaText() const { return joinDelimited(u',', u'"'); }
void TStrings::setCommaText(UnicodeView text) { splitDelimited(text, u',', u'"'); }

// ---- update nesting

void TStrings::BeginUpdate() {
  // The count goes up only after SetUpdateState returns, so an exception from it leaves the list
  // outside any update.
  if (updateCount_ == 0) SetUpdateState(true);
  ++updateCount_;
}

void TStrings::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate is ignored, which keeps the count from going
  // negative.
  if (updateCount_ == 0) return;
  --updateCount_;
  if (updateCount_ == 0) SetUpdateState(false);
}

void TStrings::SetUpdateState(bool) {}

// ---- streams and files

void TStrings::LoadFromStream(TStream& stream, TEncoding* encoding) {
  const std::vector<uint8_t> bytes = readRest(stream);
  // Settles which encoding to use when the caller passed none and returns the length of the mark,
  // which must not be decoded as text.
  const size_t mark = TEncoding::GetBufferEncoding(bytes.data(), bytes.size(), encoding, defaultEncoding_);
  // Decoding finishes before SetTextStr clears the list, so if GetChars throws, the old lines
  // remain.
  SetTextStr(encoding->GetChars(bytes.data() + mark, bytes.size() - mark));
  setEncoding(encoding);
}

void TStrings::SaveToStream(TStream& stream, TEncoding* encoding) const {
  if (encoding == nullptr) encoding = defaultEncoding_;
  if (writeBOM_) {
    const std::vector<uint8_t> preamble = encoding->GetPreamble();
    stream.WriteBuffer(preamble.data(), static_cast<int64_t>(preamble.size()));
  }
  const std::vector<uint8_t> bytes = encoding->GetBytes(GetTextStr());
  stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

void TStrings::LoadFromFile(const UnicodeString& fileName, TEncoding* encoding) {
  TFileStream stream(fileName, fmOpenRead);
  LoadFromStream(stream, encoding);
}

void TStrings::SaveToFile(const UnicodeString& fileName, TEncoding* encoding) const {
  TFileStream stream(fileName, fmCreate);
  SaveToStream(stream, encoding);
}

void TStrings::setDefaultEncoding(TEncoding* encoding) {
  // Never stores the null passed in, since SaveToStream falls back on this encoding without
  // checking it.
  defaultEncoding_ = encoding != nullptr ? encoding : TEncoding::Default();
}

// ---- assignment

void TStrings::Assign(TPersistent* source) {
  auto* strings = dynamic_cast<TStrings*>(source);
  if (strings == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  // Without this check Clear would empty the source before AddStrings reads it.
  if (strings == this) return;
  inUpdate([&] {
    Clear();
    // The encodings and the WriteBOM setting are not copied; they stay those of the target.
    lineBreak_ = strings->lineBreak_;
    delimiter_ = strings->delimiter_;
    quoteChar_ = strings->quoteChar_;
    nameValueSeparator_ = strings->nameValueSeparator_;
    AddStrings(*strings);
  });
}

void TStrings::DefineProperties(TFiler& filer) {
  filer.DefineProperty(
      "Strings", [this](TReader& reader) { ReadData(reader); }, [this](TWriter& writer) { WriteData(writer); },
      GetCount() > 0);
}

void TStrings::ReadData(TReader& reader) {
  reader.ReadListBegin();
  inUpdate([&] {
    Clear();
    while (!reader.EndOfList()) Add(reader.ReadString());
  });
  reader.ReadListEnd();
}

// Writes the strings only; attached objects are not stored, and ReadData brings the lines back
// through Add without them.
void TStrings::WriteData(TWriter& writer) {
  writer.WriteListBegin();
  for (int i = 0; i < GetCount(); ++i) writer.WriteString(Get(i));
  writer.WriteListEnd();
}

}  // namespace zorva
