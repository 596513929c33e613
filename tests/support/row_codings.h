#pragma once
// Walks a level data stream the encoder wrote and tells how each row was coded, so that a test
// can tell the one known loss of a round trip from a fault. Standard library only: the fuzz
// targets use it too.

#include <cstdint>
#include <vector>

#include "level/level_set.h"

// How one row of a stream was written: the table a two-value or four-value row carries.
struct RowCoding {
  int entries = 0;  // 2 for a two-value row, 4 for a four-value row, 0 otherwise
  uint8_t table[4] = {};
};

// The codings of the 50 levels' rows, level by level, top row first (kLevelCount * kRows).
std::vector<RowCoding> ReadRowCodings(const std::vector<uint8_t>& stream);

bool IsSpriteCell(const LevelRecord& level, int x, int y);

// The kind that decoding must give for cell (x, y) of `written`, a level the encoder wrote with
// `row` as the coding of row y: the cell's own kind, except a sprite's cell whose kind the row's
// table does not hold, which comes back as entry 0.
uint8_t KindAfterRoundTrip(const LevelRecord& written, const RowCoding& row, int x, int y);
