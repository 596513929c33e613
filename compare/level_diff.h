#pragma once

// What differs between two level sets, level by level: the cells as the editor shows them (a
// sprite's cell shows the sprite), the sprites that moved, came or went, and the bits each side's
// level takes in a save.

#include <cstdint>
#include <vector>

#include "level/cell_edits.h"
#include "level/level_set.h"

struct CellChange {
  CellPoint cell;
  uint8_t before;  // cell kind 0 to 9, as GetCell reads it
  uint8_t after;
};

struct SpriteChange {
  enum class Kind { SingleMoved, GroupMoved, GroupAdded, GroupRemoved };
  Kind kind;
  CellPoint from;  // meaningful for every kind but GroupAdded
  CellPoint to;    // meaningful for every kind but GroupRemoved
};

struct LevelChange {
  int level = 0;                      // 0 to 49
  std::vector<CellChange> cells;      // row by row, left to right
  std::vector<SpriteChange> sprites;  // the single sprite first, then group sprites
  int32_t bitsBefore = 0;
  int32_t bitsAfter = 0;
};

// The levels of `after` that differ from those of `before` in a cell or a sprite, in level order.
// Group sprites are compared as places: the slots' order does not count, and a group sprite that
// left one place while another came to a new one is reported as moved. With `countBits`, each
// change carries the bits both levels take (counted on copies: the sets are left as they are).
std::vector<LevelChange> DiffLevels(const LevelSet& before, const LevelSet& after, bool countBits = true);

// Only the cells that differ on one level: what the editor frames, after every edit.
std::vector<CellPoint> ChangedCells(const LevelSet& before, const LevelSet& after, int level);

// The cells of all the changes together.
std::size_t CellCount(const std::vector<LevelChange>& changes);
