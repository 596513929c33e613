#pragma once

#include <cstdint>

// Most-significant-bit-first writer over a caller's buffer of fixed length. It never fails:
// writes past the end are dropped and the position moves on, so BitCount() after a pass tells
// how long the whole stream is; over no buffer at all it only counts. Reading goes through
// BitReader (level/bit_reader.h).
class BitStream {
 public:
  BitStream(uint8_t* data, int32_t length);

  void WriteBit(int value);
  void WriteBits(uint8_t value, int n);  // the low n bits of value, highest first; n is 2, 3 or 5
  int32_t BitCount() const;

 private:
  void Advance();

  int32_t position = 0;  // current byte; grows past length when a pass runs beyond the buffer
  int32_t length;
  uint8_t* data;
  int32_t bit = 0;  // 0 is the most significant bit (mask 0x80)
};
