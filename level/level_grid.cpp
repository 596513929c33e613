/*
 * Converts between a level record, where sprites are kept apart from the tiles, and a grid, where
 * they are cells of kind 8 and 9. ShownGrid flattens a record into a grid, and LevelText prints
 * that grid. LevelFromGrid goes the other way: it lets FindGridFault check the grid first, then
 * merges it into the record the caller already holds.
 */
#include "level/level_grid.h"

LevelGrid ShownGrid(const LevelSet& levels, int level) {
  LevelGrid grid{};
  // A level out of range gives a grid of zeros.
  if (level < 0 || level >= kLevelCount) return grid;
  // As GetCell shows each cell, the record read once: the tiles, the group sprites over them,
  // the single sprite over all.
  const LevelRecord& record = levels.Level(level);
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kColumns; ++x) grid[y][x] = record.cells[y][x];
  const int slots = record.groupCount < kMaxGroupSprites ? record.groupCount : kMaxGroupSprites;
  const auto show = [&grid](uint8_t x, uint8_t y, uint8_t kind) {
    if (x < kColumns && y < kRows) grid[y][x] = kind;  // only a damaged record holds others
  };
  for (int i = 0; i < slots; ++i) show(record.groupX[i], record.groupY[i], kKindGroupSprite);
  show(record.singleX, record.singleY, kKindSingleSprite);
  return grid;
}

std::string LevelText(const LevelSet& levels, int level) {
  const LevelGrid grid = ShownGrid(levels, level);
  std::string text = "Level " + std::to_string(level + 1) + "\n";
  for (const auto& row : grid) {
    for (const uint8_t kind : row) text += static_cast<char>('0' + kind);
    text += '\n';
  }
  return text;
}

GridFault FindGridFault(const LevelGrid& grid) {
  int singles = 0, groups = 0;
  // The cell is noted during the scan, but the text waits until the total is known.
  GridFault secondSingle, eighthGroup;
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < kColumns; ++x) {
      const int kind = grid[y][x];
      // Returned at once, so a kind above 9 is named before any wrong number of sprites.
      if (kind >= kCellKinds) {
        return {"cell (" + std::to_string(x) + ", " + std::to_string(y) + ") holds kind " + std::to_string(kind) +
                    ", not 0 to 9",
                x, y};
      }
      if (kind == kKindSingleSprite && ++singles == 2) secondSingle = {"", x, y};
      if (kind == kKindGroupSprite && ++groups == kMaxGroupSprites + 1) eighthGroup = {"", x, y};
    }
  }
  if (singles != 1) {
    if (singles == 0) return {"the level has no single sprite (kind 9); it needs exactly one"};
    secondSingle.text = "the level has " + std::to_string(singles) + " single sprites (kind 9); it needs exactly one";
    return secondSingle;
  }
  if (groups == 0) return {"the level has no group sprite (kind 8); it needs one to seven"};
  if (groups > kMaxGroupSprites) {
    eighthGroup.text = "the level has " + std::to_string(groups) + " group sprites (kind 8); it allows at most seven";
    return eighthGroup;
  }
  return {};
}

std::string DescribeGridFault(const LevelGrid& grid) { return FindGridFault(grid).text; }

std::string LevelFromGrid(const LevelGrid& grid, LevelRecord* record) {
  std::string fault = DescribeGridFault(grid);
  if (!fault.empty()) return fault;
  // All changes go into a copy that starts from the old record, which is how hidden tiles and free
  // slots keep their bytes.
  LevelRecord level = *record;
  bool placed[kRows][kColumns] = {};
  level.groupCount = 0;
  // placed lets each cell take one slot at most, and the check above allows at most seven group
  // cells, so groupCount cannot pass 7.
  const auto place = [&level, &placed](int x, int y) {
    level.groupX[level.groupCount] = static_cast<uint8_t>(x);
    level.groupY[level.groupCount] = static_cast<uint8_t>(y);
    ++level.groupCount;
    placed[y][x] = true;
  };
  // A count above 7 is not used to read slots; all group sprites are then placed as new.
  const int oldCount = record->groupCount <= kMaxGroupSprites ? record->groupCount : 0;
  for (int i = 0; i < oldCount; ++i) {
    const int x = record->groupX[i], y = record->groupY[i];
    // With old slots (5, 2), (1, 1) and a grid showing (0, 0), (1, 1) and (5, 2), this loop places
    // (5, 2) and (1, 1), and the scan below adds (0, 0).
    if (x < kColumns && y < kRows && grid[y][x] == kKindGroupSprite && !placed[y][x]) place(x, y);
  }
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < kColumns; ++x) {
      const uint8_t kind = grid[y][x];
      if (kind == kKindSingleSprite) {
        level.singleX = static_cast<uint8_t>(x);
        level.singleY = static_cast<uint8_t>(y);
      } else if (kind == kKindGroupSprite) {
        if (!placed[y][x]) place(x, y);
      } else {
        // Sprite cells never get here, so the tile beneath them is not overwritten with 8 or 9.
        level.cells[y][x] = kind;
      }
    }
  }
  *record = level;
  return "";
}
