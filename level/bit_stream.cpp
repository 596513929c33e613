/*
 * Packs values bit by bit into a caller's buffer, keeping the write position as a byte index and a
 * bit index within that byte.
 */
#include "level/bit_stream.h"

BitStream::BitStream(uint8_t* bytes, int32_t size) : length(size), data(bytes) {}

void BitStream::Advance() {
  if (++bit > 7) {
    ++position;
    bit = 0;
  }
}

void BitStream::WriteBit(int value) {
  if (position < length) {
    const uint8_t mask = static_cast<uint8_t>(0x80 >> bit);
    // A 0 is written by clearing the bit, so the buffer need not be zeroed first.
    if (value != 0)
      data[position] = static_cast<uint8_t>(data[position] | mask);
    else
      data[position] = static_cast<uint8_t>(data[position] & ~mask);
  }
  Advance();
}

void BitStream::WriteBits(uint8_t value, int n) {
  for (int i = n - 1; i >= 0; --i) WriteBit((value >> i) & 1);
}

// After ten bits position is 1 and bit is 2: 1 * 8 + 2 = 10.
int32_t BitStream::BitCount() const { return position * 8 + bit; }
