// The start-stop list's stream and ini forms.
#include <optional>
#include <utility>
#include <vector>

#include "highlighting/IniForm.h"
#include "highlighting/KeyLimits.h"
#include "highlighting/StartStopKeyList.h"
#include "highlighting/StreamForm.h"
#include "platform/core/Reader.h"
#include "platform/core/Writer.h"

namespace zorva {

namespace {

// Bit 7 of the first integer marks the twelve-value entry.
constexpr int32_t kTwelveValueMark = 0x80;
// Packing and unpacking both build on this width, so changing it alters how the last value of
// stored twelve-value entries is read.
constexpr int kOptionBits = 4;
constexpr int64_t kOptionMask = (1 << kOptionBits) - 1;

// Extra above the low four bits, ssOptions in them. Kept 64-bit so that every Extra,
// negative ones too, comes back as it was.
int64_t packExtra(int32_t extra, TssOptions options) {
  // With Extra -3 and option bits 1 this gives -3 * 16 + 1 = -47. Reading takes -47 & 15 = 1 for
  // the options and -47 >> 4 = -3 for Extra.
  return int64_t{extra} * (1 << kOptionBits) + (options.bits() & kOptionMask);
}

struct StreamEntry {
  UnicodeString start;
  UnicodeString stop;
  TKeywordInfo info;
  bool endAtPar = false;
  // Present in the newer forms; packed only in the twelve-value one.
  std::optional<std::pair<int32_t, int32_t>> scopeAndPriority;
  // Stays 0 in the form that has Scope and Priority but no mark, so its option bits and Extra come
  // out as 0.
  int64_t packed = 0;
};

// Reads one entry in any of three layouts. All begin with two strings and six integers; then come
// the Boolean alone, or Scope, Priority and the Boolean, or, with the mark set, the Boolean,
// Scope, Priority and the packed value. The reads must stay in stored order.
StreamEntry readEntry(TReader& reader) {
  StreamEntry e;
  e.start = reader.ReadString();
  e.stop = reader.ReadString();
  const int32_t first = reader.ReadInteger();
  // The mask keeps the form mark out of the word options: 0x83 gives options 3 and a marked entry.
  e.info.Options = TWordOptions::fromBits(static_cast<uint8_t>(first & 0x7F));
  e.info.Style = TFontStyles::fromBits(static_cast<uint8_t>(reader.ReadInteger()));
  e.info.ContextNumber = reader.ReadInteger();
  e.info.Cursor = static_cast<int16_t>(reader.ReadInteger());
  e.info.Backgnd = reader.ReadInteger();
  e.info.Foregnd = reader.ReadInteger();
  if (NextIsInteger(reader)) {  // an older form: Scope and Priority before the Boolean
    const int32_t scope = reader.ReadInteger();
    e.scopeAndPriority = {scope, reader.ReadInteger()};
  }
  e.endAtPar = reader.ReadBoolean();
  if ((first & kTwelveValueMark) != 0) {
    const int32_t scope = reader.ReadInteger();
    e.scopeAndPriority = {scope, reader.ReadInteger()};
    e.packed = reader.ReadInt64();
  }
  return e;
}

}  // namespace

void TStartStopKeyList::DefineProperties(TFiler& filer) {
  // The last argument tells whether there is anything to store, so an empty list writes no
  // property.
  filer.DefineProperty(
      "Keys", [this](TReader& reader) { ReadData(reader); }, [this](TWriter& writer) { WriteData(writer); },
      getCount() > 0);
}

void TStartStopKeyList::ReadData(TReader& reader) {
  reader.ReadListBegin();
  LoadWithinLimits(*this, [&] { readEntries(reader); });
  reader.ReadListEnd();
  // The section parser's constructor runs CheckDelimiters while this is false, so the loaded keys
  // are checked before they are used for parsing.
  fDelChecked = false;
}

void TStartStopKeyList::readEntries(TReader& reader) {
  Clear();
  while (!reader.EndOfList()) {
    const StreamEntry e = readEntry(reader);
    TssOptions ssOptions;
    if (e.scopeAndPriority) ssOptions = TssOptions::fromBits(static_cast<uint8_t>(e.packed & kOptionMask));
    // The Boolean can only add the paragraph stop; it doesn't remove one set in the packed bits.
    if (e.endAtPar) ssOptions.include(ssoParStop);
    const TKeywordInfo& info = e.info;
    StartStopInfo* entry =
        GetPointer(AddStartStopKey(e.start, e.stop, info.Options, info.Style, info.ContextNumber, info.Cursor,
                                   info.Backgnd, info.Foregnd, ssOptions.contains(ssoParStop)));
    // The call above passes on only the paragraph stop, so the full option set is stored here.
    entry->ssOptions = ssOptions;
    // Entries without these values keep what AddStartStopKey gave them.
    if (e.scopeAndPriority) {
      entry->Scope = e.scopeAndPriority->first;
      entry->Priority = e.scopeAndPriority->second;
      entry->Extra = static_cast<int32_t>(e.packed >> kOptionBits);
    }
  }
}

// Writes only the twelve-value form, in the order readEntry expects; a change to either must be
// matched in the other.
void TStartStopKeyList::WriteData(TWriter& writer) {
  writer.WriteListBegin();
  for (int32_t i = 0; i < getCount(); ++i) {
    const StartStopInfo& entry = at(i);
    const TKeywordInfo& info = entry.Attributes;
    writer.WriteString(entry.StartKeyStr);
    writer.WriteString(entry.StopKeyStr);
    writer.WriteInteger((info.Options.bits() & 0x7F) | kTwelveValueMark);
    for (int64_t value : {int64_t{info.Style.bits()}, int64_t{info.ContextNumber}, int64_t{info.Cursor},
                          int64_t{info.Backgnd}, int64_t{info.Foregnd}}) {
      writer.WriteInteger(value);
    }
    writer.WriteBoolean(entry.ssOptions.contains(ssoParStop));
    writer.WriteInteger(entry.Scope);
    writer.WriteInteger(entry.Priority);
    writer.WriteInteger(packExtra(entry.Extra, entry.ssOptions));
  }
  writer.WriteListEnd();
}

void TStartStopKeyList::LoadFromIniStrings(const TStrings* iniStrings) {
  LoadWithinLimits(*this, [&] {
    Clear();
    ForEachIniEntry(iniStrings, 7, [&](UnicodeView key, const std::vector<int32_t>& n) {
      // The first bar splits the key: "a|b|c" gives start "a" and stop "b|c". Without a bar the
      // whole key is the start and the stop is empty.
      const size_t bar = key.find(u'|');
      const UnicodeView start = key.substr(0, bar);
      const UnicodeView stop = bar == UnicodeView::npos ? UnicodeView() : key.substr(bar + 1);
      // The callback reads n[0] to n[6]. Of the seventh number only bit 0 counts, as the paragraph
      // stop: 3 sets it, 2 doesn't.
      AddStartStopKey(UnicodeString(start), UnicodeString(stop), TWordOptions::fromBits(static_cast<uint8_t>(n[0])),
                      TFontStyles::fromBits(static_cast<uint8_t>(n[1])), n[2], static_cast<int16_t>(n[3]), n[4],
                      n[5], (n[6] & 1) != 0);
    });
  });
}

void TStartStopKeyList::SaveToIniStrings(TStrings* iniStrings) const {
  if (iniStrings == nullptr) return;
  // Earlier lines are dropped, so the result holds this list alone, in list order.
  iniStrings->Clear();
  for (int32_t i = 0; i < getCount(); ++i) {
    const StartStopInfo& entry = at(i);
    const TKeywordInfo& info = entry.Attributes;
    // Unlike the stream form, the word options go out without a mark, and the section options are
    // a number of their own.
    iniStrings->Add(entry.StartKeyStr + u'|' + entry.StopKeyStr + u'=' +
                    IniNumbers({info.Options.bits(), info.Style.bits(), info.ContextNumber, info.Cursor,
                                info.Backgnd, info.Foregnd, entry.ssOptions.bits(), entry.Scope, entry.Priority}));
  }
}

}  // namespace zorva
