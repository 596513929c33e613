#pragma once

#include <cstddef>
#include <cstdint>

class BitStream;
class ByteSource;
class DecodeEvents;

constexpr int kLevelCount = 50;
constexpr int kColumns = 28;
constexpr int kRows = 14;
constexpr int kMaxGroupSprites = 7;

// Cell kinds 0 to 7 are tile kinds stored in the cell; 8 and 9 are the sprites.
constexpr int kTileKinds = 8;
constexpr int kKindGroupSprite = 8;
constexpr int kKindSingleSprite = 9;
constexpr int kCellKinds = 10;

// One level exactly as it lies in memory and in the editor's level set files.
struct LevelRecord {
  uint8_t groupCount;  // 1 to 7 slots in use
  uint8_t groupX[kMaxGroupSprites];
  uint8_t groupY[kMaxGroupSprites];
  uint8_t singleX;
  uint8_t singleY;
  uint8_t cells[kRows][kColumns];  // tile kinds 0 to 7, also under sprites
};

constexpr std::size_t kLevelRecordSize = 409;
constexpr std::size_t kLevelSetSize = kLevelRecordSize * kLevelCount;  // 20,450
static_assert(sizeof(LevelRecord) == kLevelRecordSize, "LevelRecord must have no padding");

// The longest stream the encoder can write: every row a raw row of 87 bits, and a sprite section
// of seven group sprites (count, seven positions, the single sprite). No buffer for a stream to
// save needs to be larger. The decoder accepts longer streams (repeated sparse entries, overlong
// runs), so reading a region is not bounded by it.
constexpr int32_t kLongestStreamBits = kLevelCount * (kRows * 87 + 3 + (kMaxGroupSprites + 1) * 10);
constexpr int32_t kLongestStreamBytes = (kLongestStreamBits + 7) / 8;
static_assert(kLongestStreamBits == 65050 && kLongestStreamBytes == 8132, "longest possible stream");

// Sets a record to the default of an empty level: tile kind 0 in every cell, one group sprite at
// (0, 0), the single sprite at (0, 1), every other byte 0.
void ResetLevelRecord(LevelRecord& record);

// The 50 levels and their editing rules, decoder and encoder.
class LevelSet {
 public:
  void Reset();

  uint8_t* Record(int index);
  const uint8_t* Record(int index) const;
  LevelRecord& Level(int index) { return records[index]; }
  const LevelRecord& Level(int index) const { return records[index]; }

  // Cells outside the grid and levels outside 0 to 49 read as 0 and are never painted.
  uint8_t GetCell(int level, int x, int y) const;
  void SetCell(int level, int x, int y, int kind, int* oldX, int* oldY);
  int RemoveGroupSprite(int level, int i);

  void Decode(const uint8_t* data, int32_t length);
  // Decodes the bytes the source gives, as far as they reach; after level 49 the source is
  // asked for nothing more, so a region's length costs no time beyond its 50 levels.
  // `events`, when given, hears of everything the decoder evens out (level/decode_events.h).
  void Decode(ByteSource& source, DecodeEvents* events = nullptr);
  // levelEnds, when given, receives for each of the 50 levels the stream position just past it.
  int32_t Encode(uint8_t* buffer, int32_t length, int32_t* levelEnds = nullptr);
  // The bits level `level` takes in the stream Encode would write now. Every row's coding depends
  // on that row alone (the table that one encoding carries from row to row changes the values a
  // row writes, never its length), so a level's share is the same wherever it stands and the
  // whole stream is the sum of the fifty. Like Encode, it rewrites the level's hidden tiles.
  int32_t LevelBits(int level);
  int ChooseRowMode(int level, int row, uint8_t values[4]);
  void MaskSprites(int level, int row, int fill);

 private:
  void EncodeLevel(BitStream& stream, int level, uint8_t values[4]);

  LevelRecord records[kLevelCount];
};
static_assert(sizeof(LevelSet) == kLevelSetSize, "LevelSet is the 50 records back to back");
