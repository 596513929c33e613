#pragma once

// Bit strings written the way the level format is read: "00 1 00101", most significant bit
// first, blanks between fields for the reader only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline std::string StripBlanks(const std::string& text) {
  std::string bits;
  for (char c : text)
    if (c == '0' || c == '1') bits += c;
  return bits;
}

// The bits packed into whole bytes, zero bits after the last one.
inline std::vector<uint8_t> BytesFromBits(const std::string& text) {
  const std::string bits = StripBlanks(text);
  std::vector<uint8_t> bytes((bits.size() + 7) / 8, 0);
  for (std::size_t i = 0; i < bits.size(); ++i)
    if (bits[i] == '1') bytes[i / 8] = static_cast<uint8_t>(bytes[i / 8] | (0x80 >> (i % 8)));
  return bytes;
}

// The first `count` bits of the bytes, as '0' and '1'.
inline std::string BitsFromBytes(const std::vector<uint8_t>& bytes, std::size_t count) {
  std::string bits;
  for (std::size_t i = 0; i < count && i / 8 < bytes.size(); ++i)
    bits += (bytes[i / 8] & (0x80 >> (i % 8))) != 0 ? '1' : '0';
  return bits;
}
