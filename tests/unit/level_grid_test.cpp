// A level as the cell kinds it shows: the sprite rules, and the level made of a grid.
#include "level/level_grid.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/support/level_sets.h"

namespace {

struct Cell {
  int x, y, kind;
};

// Unlisted cells are kind 0. If a cell is listed twice, the later entry wins.
LevelGrid GridWith(const std::vector<Cell>& cells) {
  LevelGrid grid{};
  for (const Cell& cell : cells) grid[cell.y][cell.x] = static_cast<uint8_t>(cell.kind);
  return grid;
}

struct GridCase {
  std::string name;
  std::vector<Cell> cells;
  std::string fault;  // "" for a grid that keeps the rules
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name for the parameter
// in its messages.
void PrintTo(const GridCase& c, std::ostream* out) { *out << c.name; }

class GridRules : public ::testing::TestWithParam<GridCase> {};

// DescribeGridFault and LevelFromGrid must give the same text for the same grid, so a caller may
// check first or just try.
TEST_P(GridRules, KeepsOrNamesTheFirstFault) {
  const LevelGrid grid = GridWith(GetParam().cells);
  EXPECT_EQ(DescribeGridFault(grid), GetParam().fault);
  LevelRecord record;
  // Every byte becomes 0x5A, so the old record claims 90 group sprites at places off the grid.
  // LevelFromGrid must cope with that and still build a level from a valid grid.
  std::memset(&record, 0x5A, sizeof record);
  const LevelRecord before = record;
  EXPECT_EQ(LevelFromGrid(grid, &record), GetParam().fault);
  if (!GetParam().fault.empty()) {
    EXPECT_TRUE(SameRecord(record, before)) << "a refused grid changes nothing";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Grids, GridRules,
    ::testing::Values(
        GridCase{"OneOfEach", {{0, 0, 9}, {1, 0, 8}}, ""},
        GridCase{"SevenGroupSprites", {{27, 13, 9}, {0, 1, 8}, {1, 1, 8}, {2, 1, 8}, {3, 1, 8}, {4, 1, 8}, {5, 1, 8}, {6, 1, 8}}, ""},
        GridCase{"NoSingleSprite", {{1, 0, 8}}, "the level has no single sprite (kind 9); it needs exactly one"},
        GridCase{"TwoSingleSprites", {{0, 0, 9}, {5, 5, 9}, {1, 0, 8}},
                 "the level has 2 single sprites (kind 9); it needs exactly one"},
        GridCase{"NoGroupSprite", {{0, 0, 9}}, "the level has no group sprite (kind 8); it needs one to seven"},
        GridCase{"EightGroupSprites",
                 {{27, 13, 9}, {0, 1, 8}, {1, 1, 8}, {2, 1, 8}, {3, 1, 8}, {4, 1, 8}, {5, 1, 8}, {6, 1, 8}, {7, 1, 8}},
                 "the level has 8 group sprites (kind 8); it allows at most seven"},
        GridCase{"KindAboveNine", {{0, 0, 9}, {1, 0, 8}, {4, 2, 10}}, "cell (4, 2) holds kind 10, not 0 to 9"}),
    [](const ::testing::TestParamInfo<GridCase>& row) { return row.param.name; });

TEST(LevelFromGrid, TheGridOfALevelGivesItsRecordBack) {
  LevelSet levels;
  MakeLevels(&levels, 7);
  for (int level = 0; level < kLevelCount; ++level) {
    // Starts as a copy because the grid shows neither the tiles hidden under sprites nor the slot
    // order; LevelFromGrid takes both from the record it is given.
    LevelRecord record = levels.Level(level);
    ASSERT_EQ(LevelFromGrid(ShownGrid(levels, level), &record), "");
    EXPECT_TRUE(SameRecord(record, levels.Level(level))) << "level " << level + 1;
  }
}

TEST(LevelFromGrid, KeptGroupSpritesKeepTheirSlotsAndNewOnesFollowInReadingOrder) {
  LevelRecord record;
  std::memset(&record, 0, sizeof record);
  record.groupCount = 3;
  const uint8_t xs[] = {20, 3, 9}, ys[] = {5, 8, 1};
  std::memcpy(record.groupX, xs, 3);
  std::memcpy(record.groupY, ys, 3);
  record.singleX = 0;
  record.singleY = 0;
  record.cells[8][3] = 6;  // hidden under the group sprite at (3, 8)
  record.cells[0][0] = 2;  // hidden under the single sprite, which leaves

  // (3, 8) stays, (20, 5) and (9, 1) go, (12, 2) and (4, 0) are new; the single sprite moves.
  LevelGrid grid{};
  // Writing (3, 8) again keeps that sprite, while the other two cells gain one each. Old sprites
  // that the grid does not show are dropped.
  grid[8][3] = grid[2][12] = grid[0][4] = kKindGroupSprite;
  grid[13][27] = kKindSingleSprite;
  ASSERT_EQ(LevelFromGrid(grid, &record), "");
  EXPECT_EQ(record.groupCount, 3);
  // The sprite kept from slot 1 closes up to slot 0, since the one before it left. The new ones
  // follow row by row, so (4, 0) comes before (12, 2) although its column is smaller only by
  // chance.
  EXPECT_EQ(std::vector<int>(record.groupX, record.groupX + 3), (std::vector<int>{3, 4, 12}));
  EXPECT_EQ(std::vector<int>(record.groupY, record.groupY + 3), (std::vector<int>{8, 0, 2}));
  EXPECT_EQ(record.singleX, 27);
  EXPECT_EQ(record.singleY, 13);
  EXPECT_EQ(record.cells[8][3], 6) << "the tile under a sprite that stays is kept";
  EXPECT_EQ(record.cells[0][0], 0) << "a cell the grid shows is the grid's";
}

}  // namespace

namespace {

// The grid shows what GetCell shows, cell by cell, for levels of every coding and for records
// of random bytes (counts above seven, coordinates off the grid).
TEST(ShownGrid, ShowsEachCellAsGetCellDoes) {
  // A fixed seed makes each run use the same levels, so a failing round can be repeated.
  std::mt19937 random(5);
  auto levels = std::make_unique<LevelSet>();
  for (int round = 0; round < 4; ++round) {
    if (round % 2 == 0) {
      MakeEveryCodingLevels(random, levels.get());
    } else {
      uint8_t* bytes = levels->Record(0);
      // Round 1 uses whole bytes, mostly off the grid. Round 3 keeps to 0 to 31, so many
      // coordinates land on the 28 by 14 grid while some still miss it and counts fall on both
      // sides of seven.
      for (std::size_t i = 0; i < kLevelSetSize; ++i) bytes[i] = static_cast<uint8_t>(random() % (round == 1 ? 256 : 32));
    }
    for (int level = 0; level < kLevelCount; ++level) {
      const LevelGrid grid = ShownGrid(*levels, level);
      for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x)
          ASSERT_EQ(grid[y][x], levels->GetCell(level, x, y)) << "round " << round << " level " << level;
    }
  }
  // Valid indexes end at kLevelCount - 1, so this is the first one past the end.
  EXPECT_EQ(ShownGrid(*levels, kLevelCount), LevelGrid{}) << "no such level shows kind 0";
}

}  // namespace
