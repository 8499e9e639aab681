// The keyword list's stream and ini forms.
#include <vector>

#include "highlighting/IniForm.h"
#include "highlighting/KeyLimits.h"
#include "highlighting/KeywordList.h"
#include "highlighting/StreamForm.h"
#include "platform/core/Reader.h"
#include "platform/core/Writer.h"

namespace zorva {

namespace {

// Bit 7 of the first integer marks the ten-value entry.
constexpr int32_t kTenValueMark = 0x80;

// Reads one entry: the keyword string, six integers, then two or three more, or none. Fields with
// no value in the stream keep what TKeyInfoLen starts with.
TKeyInfoLen readEntry(TReader& reader) {
  TKeyInfoLen entry;
  entry.KeywordOrg = reader.ReadString();
  // Options and mark share this integer: 0x85 gives options 0x05 and promises three closing
  // integers, while 0x05 gives the same options and promises nothing.
  const int32_t first = reader.ReadInteger();
  TKeywordInfo& info = entry.BasicPart;
  info.Options = TWordOptions::fromBits(static_cast<uint8_t>(first & 0x7F));
  info.Style = TFontStyles::fromBits(static_cast<uint8_t>(reader.ReadInteger()));
  info.ContextNumber = reader.ReadInteger();
  info.Cursor = static_cast<int16_t>(reader.ReadInteger());
  info.Backgnd = reader.ReadInteger();
  info.Foregnd = reader.ReadInteger();
  // Without the mark, the type of the next value decides. This works because an entry begins with
  // a string, so an integer here must still belong to this one.
  if ((first & kTenValueMark) != 0) {
    entry.Scope = reader.ReadInteger();
    entry.Priority = reader.ReadInteger();
    entry.Extra = reader.ReadInteger();
  } else if (NextIsInteger(reader)) {  // the nine-value form
    entry.Scope = reader.ReadInteger();
    entry.Priority = reader.ReadInteger();
  }
  return entry;
}

}  // namespace

void TKeywordList::ReadData(TReader& reader) {
  reader.ReadListBegin();
  LoadWithinLimits(*this, [&] {
    inUpdate([&] {
      // Clearing and refilling share one update. Entries are appended in stream order, which must
      // be kept because earlier keywords win overlaps.
      Clear();
      while (!reader.EndOfList()) insertEntry(GetCount(), readEntry(reader));
    });
  });
  reader.ReadListEnd();
}

void TKeywordList::WriteData(TWriter& writer) {
  writer.WriteListBegin();
  for (int i = 0; i < GetCount(); ++i) {
    const TKeyInfoLen& entry = getKeyEntry(i);
    const TKeywordInfo& info = entry.BasicPart;
    writer.WriteString(entry.KeywordOrg);
    // The mark is always set, so readEntry takes its ten-value branch. Masking with 0x7F keeps the
    // option bits out of bit 7.
    writer.WriteInteger((info.Options.bits() & 0x7F) | kTenValueMark);
    // The order must stay that of the reads in readEntry, since the stream carries no field names.
    for (int64_t value : {int64_t{info.Style.bits()}, int64_t{info.ContextNumber}, int64_t{info.Cursor},
                          int64_t{info.Backgnd}, int64_t{info.Foregnd}, int64_t{entry.Scope},
                          int64_t{entry.Priority}, int64_t{entry.Extra}}) {
      writer.WriteInteger(value);
    }
  }
  writer.WriteListEnd();
}

void TKeywordList::LoadFromIniStrings(const TStrings* iniStrings) {
  LoadWithinLimits(*this, [&] {
    inUpdate([&] {
      Clear();
      // The 6 passed here covers the highest index used, n[5]; using a further number means
      // raising it too.
      ForEachIniEntry(iniStrings, 6, [&](UnicodeView key, const std::vector<int32_t>& n) {
        AddKeyWord(UnicodeString(key), TWordOptions::fromBits(static_cast<uint8_t>(n[0])),
                   TFontStyles::fromBits(static_cast<uint8_t>(n[1])), n[2], static_cast<int16_t>(n[3]), n[4], n[5]);
      });
    });
  });
}

void TKeywordList::SetTextStr(UnicodeView text) {
  LoadWithinLimits(*this, [&] { TStrings::SetTextStr(text); });
}

// Does nothing for a null target; otherwise the old lines are dropped first, even when there are
// no keywords to save.
void TKeywordList::SaveToIniStrings(TStrings* iniStrings) const {
  if (iniStrings == nullptr) return;
  iniStrings->Clear();
  for (const TKeyInfoLen& entry : fKeyList) {
    const TKeywordInfo& info = entry.BasicPart;
    iniStrings->Add(entry.KeywordOrg + u'=' +
                    IniNumbers({info.Options.bits(), info.Style.bits(), info.ContextNumber, info.Cursor,
                                info.Backgnd, info.Foregnd, entry.Scope, entry.Priority}));
  }
}

}  // namespace zorva
