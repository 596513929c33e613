#include "level/bit_reader.h"

const uint8_t* MemorySource::NextBytes(std::size_t* size) {
  *size = size_;
  size_ = 0;
  return data_;
}

bool BitReader::NextPiece() {
  if (ended_) return false;
  before_ += static_cast<int64_t>(size_);
  next_ = 0;
  bytes_ = source_.NextBytes(&size_);
  ended_ = size_ == 0;
  return !ended_;
}

uint8_t BitReader::ReadBit() {
  if (next_ >= size_ && !NextPiece()) {
    // Past the end: zero bits, counted all the same.
    if (++bit_ > 7) {
      bit_ = 0;
      ++before_;
    }
    return 0;
  }
  const bool set = (bytes_[next_] & (0x80 >> bit_)) != 0;
  if (++bit_ > 7) {
    bit_ = 0;
    ++next_;
  }
  return set ? 1 : 0;
}

uint8_t BitReader::ReadBits(int n) {
  // At most 5 bits from bit 7 at the latest lie in this byte and the next: when both are in the
  // current buffer, take them at once; across buffers and at the end, bit by bit.
  if (next_ + 1 < size_) {
    const unsigned window = static_cast<unsigned>(bytes_[next_]) << 8 | bytes_[next_ + 1];
    const unsigned value = window >> (16 - bit_ - n) & ((1u << n) - 1);
    bit_ += n;
    next_ += static_cast<std::size_t>(bit_ >> 3);
    bit_ &= 7;
    return static_cast<uint8_t>(value);
  }
  uint8_t value = 0;
  for (int i = 0; i < n; ++i) value = static_cast<uint8_t>((value << 1) | ReadBit());
  return value;
}

int64_t BitReader::BitsRead() const {
  return (before_ + static_cast<int64_t>(next_)) * 8 + bit_;
}
