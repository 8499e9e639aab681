// Sets of enumeration members and of 8-bit characters.
#pragma once

#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace zorva {

// A set of enumerators stored as a bit field; Bits fixes the storage width so that
// sets kept inside binary records have the width the record declares.
template <typename E, typename Bits = uint32_t>
class TSet {
  static_assert(std::is_enum_v<E>);
  static_assert(std::is_unsigned_v<Bits>);

 public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> members) {
    for (E m : members) bits_ |= bit(m);
  }
  // Takes the bits as they are: one that matches no enumerator stays in the set and counts in
  // empty() and ==.
  static constexpr TSet fromBits(Bits bits) {
    TSet s;
    s.bits_ = bits;
    return s;
  }

  constexpr Bits bits() const { return bits_; }
  constexpr bool contains(E m) const { return (bits_ & bit(m)) != 0; }
  constexpr bool empty() const { return bits_ == 0; }

  constexpr TSet& include(E m) { bits_ |= bit(m); return *this; }
  // When Bits is narrower than int, ~ works on an int and also sets the bits above; the cast cuts
  // them off. With uint8_t and member 3, ~0x08 becomes 0xF7.
  constexpr TSet& exclude(E m) { bits_ &= static_cast<Bits>(~bit(m)); return *this; }
  constexpr TSet& toggle(E m) { bits_ ^= bit(m); return *this; }
  constexpr TSet& set(E m, bool on) { return on ? include(m) : exclude(m); }

  // Union, difference and intersection: for 0b0110 and 0b0011 the three operators give 0b0111,
  // 0b0100 and 0b0010.
  constexpr TSet operator+(TSet o) const { return fromBits(bits_ | o.bits_); }
  constexpr TSet operator-(TSet o) const { return fromBits(bits_ & static_cast<Bits>(~o.bits_)); }
  constexpr TSet operator*(TSet o) const { return fromBits(bits_ & o.bits_); }
  constexpr TSet& operator+=(TSet o) { bits_ |= o.bits_; return *this; }
  constexpr TSet& operator-=(TSet o) { bits_ &= static_cast<Bits>(~o.bits_); return *this; }
  constexpr TSet& operator*=(TSet o) { bits_ &= o.bits_; return *this; }
  constexpr bool operator==(const TSet&) const = default;

 private:
  // The enumerator's value is its bit position, so it must be below the width of Bits: member 3
  // gives 8, and a uint8_t set holds members 0 to 7.
  static constexpr Bits bit(E m) { return static_cast<Bits>(Bits{1} << static_cast<unsigned>(m)); }
  Bits bits_ = 0;
};

// A set of 8-bit characters (delimiters, word characters).
class TSysCharSet {
 public:
  TSysCharSet() = default;
  TSysCharSet(std::initializer_list<unsigned char> chars) {
    for (unsigned char c : chars) bits_.set(c);
  }
  static TSysCharSet range(unsigned char first, unsigned char last) {
    TSysCharSet s;
    // The counter is wider than unsigned char: with last = 255 an 8-bit counter would wrap to 0
    // and the loop would not end. When first is above last, the set stays empty.
    for (unsigned c = first; c <= last; ++c) s.bits_.set(c);
    return s;
  }

  bool contains(unsigned char c) const { return bits_.test(c); }
  bool empty() const { return bits_.none(); }
  TSysCharSet& include(unsigned char c) { bits_.set(c); return *this; }
  TSysCharSet& exclude(unsigned char c) { bits_.reset(c); return *this; }

  TSysCharSet operator+(const TSysCharSet& o) const { TSysCharSet s; s.bits_ = bits_ | o.bits_; return s; }
  TSysCharSet operator-(const TSysCharSet& o) const { TSysCharSet s; s.bits_ = bits_ & ~o.bits_; return s; }
  TSysCharSet operator*(const TSysCharSet& o) const { TSysCharSet s; s.bits_ = bits_ & o.bits_; return s; }
  bool operator==(const TSysCharSet&) const = default;

 private:
  // One bit for each unsigned char value, 0 to 255, so no argument can be out of range for set,
  // reset or test.
  std::bitset<256> bits_;
};

}  // namespace zorva
