#pragma once

// What the decoder reads and quietly evens out on its way through a level data stream: data it
// drops, overrides or limits, which the encoder never writes. The checks of a ROM's stored levels
// listen for it; a load passes no listener.

#include <cstdint>

class DecodeEvents {
 public:
  virtual ~DecodeEvents() = default;

  // A run row's run reaches past column 27 from column `column` (28 when the row was already
  // full): `dropped` of its cells are not stored.
  virtual void RunPastRow(int level, int row, int column, int dropped) = 0;
  // A sparse row's entry names column 28 to 31: dropped.
  virtual void SparseColumnOffGrid(int level, int row, int column) = 0;
  // A sparse row's entry names a column an earlier entry of the row named: the later one wins.
  virtual void SparseColumnRepeated(int level, int row, int column) = 0;
  // The stored group count is 0, read as 1.
  virtual void GroupCountZero(int level) = 0;
  // A sprite's stored column above 27 or row above 13, read as 27 or 13. `slot` is the group
  // sprite's slot, or -1 for the single sprite.
  virtual void SpriteOffGrid(int level, int slot, int storedX, int storedY) = 0;
  // Level `level` ends `bits` bits into the stream.
  virtual void LevelEnd(int level, int64_t bits) = 0;
};
