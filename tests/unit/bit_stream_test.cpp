#include "level/bit_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "level/bit_reader.h"

namespace {

// A buffer handed out `piece` bytes at a time, as a file region is read.
class PieceSource : public ByteSource {
 public:
  PieceSource(const std::vector<uint8_t>& bytes, std::size_t piece) : bytes_(bytes), piece_(piece) {}
  const uint8_t* NextBytes(std::size_t* size) override {
    *size = std::min(piece_, bytes_.size() - next_);
    const uint8_t* data = bytes_.data() + next_;
    next_ += *size;
    return data;
  }

 private:
  const std::vector<uint8_t>& bytes_;
  std::size_t piece_;
  std::size_t next_ = 0;
};

}  // namespace

TEST(BitStream, EmptyStreamDropsWritesAndCountsEverything) {
  BitStream stream(nullptr, 0);
  stream.WriteBit(1);
  stream.WriteBits(7, 3);
  stream.WriteBits(31, 5);
  stream.WriteBits(3, 2);
  stream.WriteBits(5, 2);
  EXPECT_EQ(stream.BitCount(), 13);
}

TEST(BitStream, WritesClearAndSetSingleBitsAndKeepTheRestOfTheByte) {
  uint8_t byte = 0xFF;
  BitStream stream(&byte, 1);
  stream.WriteBit(1);
  stream.WriteBits(6, 3);
  stream.WriteBits(0, 2);
  EXPECT_EQ(byte, 0xE3);
}

TEST(BitStream, WritesOnlyTheLowBitsOfAValue) {
  uint8_t byte = 0xFF;
  BitStream stream(&byte, 1);
  stream.WriteBits(9, 3);
  EXPECT_EQ(byte & 0xE0, 0x20);
}

TEST(BitStream, EightBitsMoveToTheNextByte) {
  uint8_t bytes[2] = {};
  BitStream stream(bytes, 2);
  stream.WriteBits(3, 5);
  stream.WriteBits(7, 3);
  EXPECT_EQ(stream.BitCount(), 8);
  EXPECT_EQ(bytes[0], 0x1F);
  stream.WriteBit(1);  // the first bit of the next byte
  EXPECT_EQ(bytes[1], 0x80);
}

TEST(BitStream, WritesPastTheEndAreDroppedButCounted) {
  uint8_t bytes[2] = {0, 0xAA};
  BitStream stream(bytes, 1);
  for (int i = 0; i < 12; ++i) stream.WriteBit(1);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xAA);
  EXPECT_EQ(stream.BitCount(), 12);
}

TEST(BitReader, EmptySourceReadsZeros) {
  MemorySource source(nullptr, 0);
  BitReader reader(source);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(reader.ReadBit(), 0);
  EXPECT_EQ(reader.ReadBits(5), 0);
}

// Whole, and in pieces that put byte boundaries between a field's bits and the next piece.
TEST(BitReader, ReadsFieldsAcrossByteBoundariesThenZeros) {
  const std::vector<uint8_t> bytes = {0xA5, 0x0F};
  for (std::size_t piece : {std::size_t{1}, std::size_t{2}}) {
    SCOPED_TRACE(piece);
    PieceSource source(bytes, piece);
    BitReader reader(source);
    EXPECT_EQ(reader.ReadBits(3), 5);
    EXPECT_EQ(reader.ReadBits(5), 5);
    EXPECT_EQ(reader.ReadBits(5), 1);
    EXPECT_EQ(reader.ReadBits(3), 7);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(reader.ReadBit(), 0) << "bit " << 16 + i << ", past the end";
    EXPECT_EQ(reader.ReadBits(5), 0);
  }
}

// The reader gives back every field the writer wrote, at every bit position, however the bytes
// come in pieces; past the last byte it reads zeros, as the writer's count said.
TEST(BitReader, ReadsBackWhatTheWriterWrote) {
  struct Field {
    uint8_t value;
    int width;
  };
  // Eleven bits a round of the four widths: the fields start at every bit of a byte.
  constexpr int kWidths[] = {1, 2, 3, 5};
  std::vector<Field> fields;
  for (int i = 0; i < 120; ++i) {
    const int width = kWidths[i % 4];
    fields.push_back({static_cast<uint8_t>((i * 37 + 11) & ((1 << width) - 1)), width});
  }
  BitStream counter(nullptr, 0);
  for (const Field& f : fields) counter.WriteBits(f.value, f.width);
  std::vector<uint8_t> bytes(static_cast<std::size_t>(counter.BitCount() + 7) / 8, 0);
  BitStream writer(bytes.data(), static_cast<int32_t>(bytes.size()));
  for (const Field& f : fields) f.width == 1 ? writer.WriteBit(f.value) : writer.WriteBits(f.value, f.width);
  ASSERT_EQ(writer.BitCount(), counter.BitCount());

  for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}, bytes.size()}) {
    SCOPED_TRACE(piece);
    PieceSource source(bytes, piece);
    BitReader reader(source);
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const uint8_t read = fields[i].width == 1 ? reader.ReadBit() : reader.ReadBits(fields[i].width);
      ASSERT_EQ(read, fields[i].value) << "field " << i;
    }
    for (int i = 0; i < 16; ++i) ASSERT_EQ(reader.ReadBits(5), 0);
  }
}
