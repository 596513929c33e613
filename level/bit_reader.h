#pragma once

#include <cstddef>
#include <cstdint>

// Where a decoder's bytes come from: a buffer in memory, or a file read piece by piece while the
// decoder goes on, so that a level data region of any length costs no more memory than a piece.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The next bytes of the region, in a buffer that stays valid until the next call; *size 0 at
  // its end (and from then on).
  virtual const uint8_t* NextBytes(std::size_t* size) = 0;
};

// The bytes of one buffer, handed out at once.
class MemorySource : public ByteSource {
 public:
  MemorySource(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  const uint8_t* NextBytes(std::size_t* size) override;

 private:
  const uint8_t* data_;
  std::size_t size_;
};

// Most-significant-bit-first reader over a ByteSource, the one way level data is read. Past the
// source's end it reads 0 bits without end, as if the region were followed by zeros.
class BitReader {
 public:
  explicit BitReader(ByteSource& source) : source_(source) {}

  uint8_t ReadBit();
  uint8_t ReadBits(int n);  // n is 2, 3 or 5
  // The bits read so far, also those read as zeros past the source's end.
  int64_t BitsRead() const;

 private:
  // Takes the source's next piece; false at its end.
  bool NextPiece();

  ByteSource& source_;
  const uint8_t* bytes_ = nullptr;
  std::size_t size_ = 0;
  std::size_t next_ = 0;  // the byte being read
  int64_t before_ = 0;    // the bytes of the pieces before this one, and past the end
  int bit_ = 0;           // 0 is the most significant bit (mask 0x80)
  bool ended_ = false;
};
