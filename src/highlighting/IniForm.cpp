/*
 * Turns list entries into text lines of the form key=numbers and back, handing each parsed line to
 * a callback.
 */
#include "highlighting/IniForm.h"

#include "platform/core/SysUtils.h"

namespace zorva {

std::optional<IniLine> SplitIniLine(UnicodeView line) {
  // The last equals sign splits the line, so a key may contain one: "a=b=1,2," gives key "a=b" and
  // numbers "1,2,".
  const size_t equals = line.rfind(u'=');
  if (equals == UnicodeView::npos || equals == 0) return std::nullopt;
  return IniLine{line.substr(0, equals), line.substr(equals + 1)};
}

std::vector<int32_t> ReadIniNumbers(UnicodeView text, int count) {
  std::vector<int32_t> numbers;
  numbers.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const size_t comma = text.find(u',');
    numbers.push_back(StrToInt(text.substr(0, comma)));
    text = comma == UnicodeView::npos ? UnicodeView() : text.substr(comma + 1);
  }
  return numbers;
}

UnicodeString IniNumbers(std::initializer_list<int64_t> values) {
  UnicodeString out;
  // Every number gets a comma, even the last; ReadIniNumbers stops after count numbers, so the
  // empty tail is not read.
  for (int64_t v : values) out += IntToStr(v) + u',';
  return out;
}

void ForEachIniEntry(const TStrings* iniStrings, int count,
                     const std::function<void(UnicodeView key, const std::vector<int32_t>& numbers)>& add) {
  if (iniStrings == nullptr) return;
  for (int i = 0; i < iniStrings->GetCount(); ++i) {
    const UnicodeString line = iniStrings->Get(i);
    const auto parts = SplitIniLine(line);
    // The key is a view valid only during the call, so add must copy it to keep it.
    if (parts) add(parts->Key, ReadIniNumbers(parts->Numbers, count));
  }
}

}  // namespace zorva
