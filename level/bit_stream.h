#pragma once

#include <cstdint>

// Most-significant-bit-first reader and writer over a caller's buffer of fixed length. It never
// fails: reads past the end give 0 bits, writes past the end are dropped, and the position moves
// on either way, so BitCount() after a pass tells how long the whole stream is.
struct BitStream {
  BitStream(uint8_t* data, int32_t length);

  uint8_t ReadBit();
  uint8_t ReadBits(int n);  // n is 2, 3 or 5
  void WriteBit(int value);
  void WriteBits(uint8_t value, int n);  // the low n bits of value, highest first
  int32_t BitCount() const;

  int32_t position;  // current byte; grows past length when a pass runs beyond the buffer
  int32_t length;
  uint8_t* data;
  int32_t bit;  // 0 is the most significant bit (mask 0x80)

 private:
  void Advance();
};
