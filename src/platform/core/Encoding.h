// Text encodings: conversion between UTF-16 text and bytes, byte-order marks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Types.h"

namespace zorva {

// An encoding converts UTF-16 text to bytes and back. The instances returned by the static
// accessors are shared by the whole process and are never freed by their users.
class TEncoding : public TObject {
 public:
  const char* ClassName() const override { return "TEncoding"; }

  virtual std::vector<uint8_t> GetBytes(UnicodeView chars) const = 0;
  virtual UnicodeString GetChars(const uint8_t* bytes, size_t count) const = 0;
  // The byte-order mark written in front of encoded text; may be empty.
  virtual std::vector<uint8_t> GetPreamble() const = 0;
  virtual size_t GetByteCount(UnicodeView chars) const;
  virtual size_t GetCharCount(const uint8_t* bytes, size_t count) const;
  virtual uint32_t CodePage() const = 0;
  virtual UnicodeString EncodingName() const = 0;
  virtual bool IsSingleByte() const = 0;

  // UTF-8 with the mark EF BB BF.
  static TEncoding* UTF8();
  // UTF-16 little-endian, mark FF FE.
  static TEncoding* Unicode();
  // UTF-16 big-endian, mark FE FF.
  static TEncoding* BigEndianUnicode();
  // 7-bit ASCII without a mark; characters it cannot hold become '?'.
  static TEncoding* ASCII();
  // The default 8-bit encoding: UTF-8 without a mark, so that no character is lost.
  static TEncoding* ANSI();
  static TEncoding* Default() { return ANSI(); }
  // The shared instance for 65001 (UTF-8), 1200, 1201, 20127 (ASCII) or 28591 (Latin-1);
  // EEncodingError for any other code page.
  static TEncoding* GetEncoding(uint32_t codePage);
  // True for the shared instances above.
  static bool IsStandardEncoding(const TEncoding* encoding);

  // Without an encoding given, the byte-order mark at the start of buf chooses it and its
  // length is returned; without a mark, encoding = defaultEncoding and 0 is returned.
  // With an encoding given, returns the length of its mark when buf starts with it, else 0.
  static size_t GetBufferEncoding(const uint8_t* buf, size_t len, TEncoding*& encoding,
                                  TEncoding* defaultEncoding = Default());
};

}  // namespace zorva
