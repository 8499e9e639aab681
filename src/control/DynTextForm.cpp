/*
 * Converts dynamic runs and their text to one UTF-16 string and back. Encoding packs each run into
 * bytes, stores these two per unit in a fixed-size slot and appends the text. Decoding checks the
 * count against the string's size before it reads a slot, then undoes the same steps. The two
 * directions share the byte offsets and unit positions, so a change to one must be matched in the
 * other.
 */
#include "control/DynTextForm.h"

#include <algorithm>

#include "control/LittleEndian.h"
#include "platform/core/Exceptions.h"

namespace zorva {

namespace {

constexpr size_t kRunBytes = 58;
// The packed run fills units 0 to 28 of the slot and the position units 58 and 59; the other units
// stay zero.
constexpr size_t kPositionUnit = 58;  // within a record's slot

// Fields are written one by one at fixed offsets, so the form does not depend on the struct's
// padding or the machine's byte order.
void packRun(const DynInfoRec& r, uint8_t* b) {
  PutLE32(b, static_cast<uint32_t>(r.DynOffset));
  b[4] = r.DynStyle;
  b[5] = static_cast<uint8_t>(r.Level);
  b[6] = static_cast<uint8_t>(r.CollpsLevel);
  b[7] = r.CollpsState;
  PutLE32(b + 8, static_cast<uint32_t>(r.Backgnd));
  PutLE32(b + 12, static_cast<uint32_t>(r.Foregnd));
  PutLE32(b + 16, static_cast<uint32_t>(r.Context));
  PutLE16(b + 20, static_cast<uint16_t>(r.Cursor));
  for (int i = 0; i < 16; ++i) PutLE16(b + 22 + 2 * i, static_cast<uint16_t>(r.KeyIndex[i]));
  PutLE16(b + 54, r.StartKlen);
  PutLE16(b + 56, r.StopKLen);
}

DynInfoRec unpackRun(const uint8_t* b) {
  DynInfoRec r;
  r.DynOffset = GetLE32Signed(b);
  r.DynStyle = b[4];
  r.Level = static_cast<int8_t>(b[5]);
  r.CollpsLevel = static_cast<int8_t>(b[6]);
  r.CollpsState = b[7];
  r.Backgnd = GetLE32Signed(b + 8);
  r.Foregnd = GetLE32Signed(b + 12);
  r.Context = GetLE32Signed(b + 16);
  r.Cursor = static_cast<int16_t>(GetLE16(b + 20));
  for (int i = 0; i < 16; ++i) r.KeyIndex[i] = static_cast<int16_t>(GetLE16(b + 22 + 2 * i));
  r.StartKlen = GetLE16(b + 54);
  r.StopKLen = GetLE16(b + 56);
  return r;
}

// The low half comes first: 70000 (0x11170) is stored as 0x1170, then 0x0001.
void putInt32(char16_t* at, int32_t value) {
  at[0] = static_cast<char16_t>(static_cast<uint32_t>(value) & 0xFFFF);
  at[1] = static_cast<char16_t>(static_cast<uint32_t>(value) >> 16);
}
int32_t getInt32(const char16_t* at) { return static_cast<int32_t>(uint32_t{at[0]} | uint32_t{at[1]} << 16); }

}  // namespace

UnicodeString EncodeDynText(const std::vector<TDynTextRecord>& records, UnicodeView text) {
  UnicodeString form(kDynTextHeaderUnits + kDynTextRecordUnits * records.size(), u'\0');
  putInt32(form.data(), static_cast<int32_t>(records.size()));
  uint8_t bytes[kRunBytes];
  for (size_t k = 0; k < records.size(); ++k) {
    char16_t* slot = form.data() + kDynTextHeaderUnits + kDynTextRecordUnits * k;
    packRun(records[k].Run, bytes);
    for (size_t u = 0; u < kRunBytes / 2; ++u) slot[u] = GetLE16(bytes + 2 * u);
    putInt32(slot + kPositionUnit, records[k].Position);
  }
  form.append(text);
  return form;
}

TDynTextContent DecodeDynText(UnicodeView form) {
  // Without this check the unsigned subtraction below would wrap for a string shorter than the
  // header.
  if (form.size() < kDynTextHeaderUnits) throw EConvertError("Invalid dynamic text");
  const int32_t count = getInt32(form.data());
  // Dividing the available room avoids a product that could overflow: 130 units leave 126 after
  // the header, so two records fit and a count of 3 is refused.
  if (count < 0 || static_cast<size_t>(count) > (form.size() - kDynTextHeaderUnits) / kDynTextRecordUnits)
    throw EConvertError("Invalid dynamic text");
  TDynTextContent content;
  const size_t textStart = kDynTextHeaderUnits + kDynTextRecordUnits * static_cast<size_t>(count);
  content.Text = form.substr(textStart);
  const auto length = static_cast<int32_t>(std::min<size_t>(content.Text.size(), INT32_MAX));
  content.Records.reserve(static_cast<size_t>(count));
  uint8_t bytes[kRunBytes];
  for (int32_t k = 0; k < count; ++k) {
    const char16_t* slot = form.data() + kDynTextHeaderUnits + kDynTextRecordUnits * static_cast<size_t>(k);
    for (size_t u = 0; u < kRunBytes / 2; ++u) PutLE16(bytes + 2 * u, slot[u]);
    content.Records.push_back({unpackRun(bytes), std::clamp(getInt32(slot + kPositionUnit), 0, length)});
  }
  return content;
}

}  // namespace zorva
