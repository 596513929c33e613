#include "level/bit_stream.h"

#include <gtest/gtest.h>

TEST(BitStream, EmptyStreamReadsZerosDropsWritesAndCountsEverything) {
  BitStream stream(nullptr, 0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(stream.ReadBit(), 0);
  EXPECT_EQ(stream.ReadBits(5), 0);
  stream = BitStream(nullptr, 0);
  stream.WriteBit(1);
  stream.WriteBits(7, 3);
  stream.WriteBits(31, 5);
  stream.WriteBits(3, 2);
  stream.WriteBits(5, 2);
  EXPECT_EQ(stream.BitCount(), 13);
}

TEST(BitStream, ReadsFieldsAcrossByteBoundaries) {
  uint8_t bytes[] = {0xA5, 0x0F};
  BitStream stream(bytes, 2);
  EXPECT_EQ(stream.ReadBits(3), 5);
  EXPECT_EQ(stream.ReadBits(5), 5);
  EXPECT_EQ(stream.ReadBits(5), 1);
  EXPECT_EQ(stream.ReadBits(3), 7);
  EXPECT_EQ(stream.ReadBit(), 0);  // past the end
  EXPECT_EQ(stream.BitCount(), 17);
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
  EXPECT_EQ(stream.position, 1);
  EXPECT_EQ(stream.bit, 0);
  EXPECT_EQ(bytes[0], 0x1F);
}

TEST(BitStream, WritesPastTheEndAreDroppedButCounted) {
  uint8_t bytes[2] = {0, 0xAA};
  BitStream stream(bytes, 1);
  for (int i = 0; i < 12; ++i) stream.WriteBit(1);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xAA);
  EXPECT_EQ(stream.BitCount(), 12);
}
