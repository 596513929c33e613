#include "level/bit_stream.h"

BitStream::BitStream(uint8_t* bytes, int32_t size) : position(0), length(size), data(bytes), bit(0) {}

void BitStream::Advance() {
  if (++bit > 7) {
    ++position;
    bit = 0;
  }
}

uint8_t BitStream::ReadBit() {
  if (position >= length) {
    Advance();
    return 0;
  }
  const bool set = (data[position] & (0x80 >> bit)) != 0;
  Advance();
  return set ? 1 : 0;
}

uint8_t BitStream::ReadBits(int n) {
  uint8_t value = 0;
  for (int i = 0; i < n; ++i) value = static_cast<uint8_t>((value << 1) | ReadBit());
  return value;
}

void BitStream::WriteBit(int value) {
  if (position < length) {
    const uint8_t mask = static_cast<uint8_t>(0x80 >> bit);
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

int32_t BitStream::BitCount() const { return position * 8 + bit; }
