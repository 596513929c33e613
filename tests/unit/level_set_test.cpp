/*
 * Tests painting into a level and the rules that keep it playable: one single sprite, and one to
 * seven group sprites held in slots without holes. Each test gets a fresh, reset set and works on
 * level 0 through Paint, then checks what GetCell shows, what the slots hold and which other cell
 * was reported. Some tests write to the record directly to reach states that painting would not
 * produce.
 */
#include "level/level_set.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {

using Cell = std::pair<int, int>;

class LevelSetEditing : public ::testing::Test {
 protected:
  void SetUp() override { levels.Reset(); }

  LevelRecord& level() { return levels.Level(0); }

  // Paints one cell and returns the other cell the paint reports, (-1, -1) when none.
  Cell Paint(int x, int y, int kind) {
    // Starting from -1 makes a paint that reports no other cell compare equal to kNone.
    int oldX = -1, oldY = -1;
    levels.SetCell(0, x, y, kind, &oldX, &oldY);
    return {oldX, oldY};
  }

  // Keeps slot order, as the tests depend on which slot a sprite ends up in, not just on its
  // place.
  std::vector<Cell> Groups() {
    std::vector<Cell> slots;
    for (int i = 0; i < level().groupCount; ++i) slots.emplace_back(level().groupX[i], level().groupY[i]);
    return slots;
  }

  LevelSet levels;
};

const Cell kNone{-1, -1};

TEST_F(LevelSetEditing, ResetGivesOneGroupSpriteTheSingleSpriteAndZeros) {
  for (int l = 0; l < kLevelCount; ++l) {
    for (int y = 0; y < kRows; ++y) {
      for (int x = 0; x < kColumns; ++x) {
        const int expected = (x == 0 && y == 0) ? 8 : (x == 0 && y == 1) ? 9 : 0;
        ASSERT_EQ(levels.GetCell(l, x, y), expected) << l << " " << x << "," << y;
      }
    }
  }
}

TEST_F(LevelSetEditing, RecordsLieBackToBack) {
  EXPECT_EQ(levels.Record(49), levels.Record(0) + 409 * 49);
  EXPECT_EQ(levels.Record(49) + 409, levels.Record(0) + kLevelSetSize);
  // The 17 bytes before the cells are the count, seven x, seven y and the single sprite's x and y.
  // Cell (5, 2) is then byte 17 + 56 + 5 = 78.
  levels.Record(3)[17 + 28 * 2 + 5] = 6;  // cell (5, 2) by its byte offset
  EXPECT_EQ(levels.GetCell(3, 5, 2), 6);
}

TEST_F(LevelSetEditing, SingleSpriteShowsBeforeAGroupSpriteOnTheSameCell) {
  // Written directly, because painting the single sprite here would make the two trade places
  // instead of sharing the cell.
  level().singleX = 0;
  level().singleY = 0;
  EXPECT_EQ(levels.GetCell(0, 0, 0), 9);
}

TEST_F(LevelSetEditing, GroupSpriteOnASpriteCellChangesNothing) {
  EXPECT_EQ(Paint(0, 0, 8), kNone);
  EXPECT_EQ(Paint(0, 1, 8), kNone);
  EXPECT_EQ(Groups(), (std::vector<Cell>{{0, 0}}));
}

TEST_F(LevelSetEditing, EighthGroupSpriteReplacesTheOneInSlotSix) {
  for (int x = 1; x <= 6; ++x) EXPECT_EQ(Paint(x, 5, 8), kNone);
  EXPECT_EQ(level().groupCount, 7);
  // Six paints have filled the seven slots. The next one reuses the last slot and reports (6, 5),
  // the cell its former sprite left, so that a caller can redraw it.
  EXPECT_EQ(Paint(10, 5, 8), Cell(6, 5));
  EXPECT_EQ(Groups(), (std::vector<Cell>{{0, 0}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {10, 5}}));
  EXPECT_EQ(levels.GetCell(0, 6, 5), 0);
}

TEST_F(LevelSetEditing, RemovingAGroupSpriteMovesTheLastSlotIntoTheGap) {
  const Cell s{0, 0}, a{1, 3}, b{2, 3}, c{3, 3}, d{4, 3}, e{5, 3}, f{6, 3}, g{7, 3}, h{8, 3};
  for (Cell sprite : {a, b, c, d, e, f}) Paint(sprite.first, sprite.second, 8);
  EXPECT_EQ(Groups(), (std::vector<Cell>{s, a, b, c, d, e, f}));
  // Painting a tile over b empties slot 2, and f comes down from slot 6 to fill it. Slot 6 is then
  // free for g, and h later replaces g there. Removal therefore changes which sprite the next
  // overflow replaces.
  EXPECT_EQ(Paint(b.first, b.second, 4), kNone);
  EXPECT_EQ(Groups(), (std::vector<Cell>{s, a, f, c, d, e}));
  EXPECT_EQ(levels.GetCell(0, b.first, b.second), 4);
  EXPECT_EQ(Paint(g.first, g.second, 8), kNone);
  EXPECT_EQ(Groups(), (std::vector<Cell>{s, a, f, c, d, e, g}));
  EXPECT_EQ(Paint(h.first, h.second, 8), g);
  EXPECT_EQ(Groups(), (std::vector<Cell>{s, a, f, c, d, e, h}));
}

TEST_F(LevelSetEditing, TileOnTheOnlyGroupSpriteGoesUnderIt) {
  // A level needs a group sprite, so the last one stays and the tile is stored beneath it.
  EXPECT_EQ(Paint(0, 0, 3), kNone);
  EXPECT_EQ(levels.GetCell(0, 0, 0), 8);
  EXPECT_EQ(level().cells[0][0], 3);
}

TEST_F(LevelSetEditing, TileOnTheSingleSpriteChangesOnlyItsHiddenTile) {
  EXPECT_EQ(Paint(0, 1, 7), kNone);
  EXPECT_EQ(levels.GetCell(0, 0, 1), 9);
  EXPECT_EQ(level().cells[1][0], 7);
}

TEST_F(LevelSetEditing, SingleSpriteOnTheOnlyGroupSpriteTradesPlaces) {
  // Removing the only group sprite would break the minimum of one, so it goes to (0, 1), the cell
  // the single sprite left.
  EXPECT_EQ(Paint(0, 0, 9), Cell(0, 1));
  EXPECT_EQ(levels.GetCell(0, 0, 0), 9);
  EXPECT_EQ(levels.GetCell(0, 0, 1), 8);
  EXPECT_EQ(Groups(), (std::vector<Cell>{{0, 1}}));
}

TEST_F(LevelSetEditing, SingleSpriteOnOneOfSeveralGroupSpritesRemovesIt) {
  level().cells[1][0] = 5;
  Paint(4, 4, 8);
  Paint(5, 5, 8);
  // With three group sprites, the covered one in slot 0 can go, and (5, 5) moves from the last
  // slot into its place. The single sprite's old cell then shows its hidden tile, 5.
  EXPECT_EQ(Paint(0, 0, 9), Cell(0, 1));
  EXPECT_EQ(Groups(), (std::vector<Cell>{{5, 5}, {4, 4}}));
  EXPECT_EQ(levels.GetCell(0, 0, 1), 5);
  EXPECT_EQ(levels.GetCell(0, 0, 0), 9);
}

TEST_F(LevelSetEditing, SingleSpriteOnItsOwnCellReportsThatCell) {
  EXPECT_EQ(Paint(0, 1, 9), Cell(0, 1));
  EXPECT_EQ(levels.GetCell(0, 0, 1), 9);
}

TEST_F(LevelSetEditing, KindsOutsideTheTenChangeNothing) {
  const LevelRecord before = level();
  for (int kind : {-1, 10}) {
    EXPECT_EQ(Paint(0, 0, kind), kNone);
    EXPECT_EQ(Paint(5, 5, kind), kNone);
  }
  // Compares the whole record, so a change in a free slot or a hidden tile would show as well.
  EXPECT_EQ(std::memcmp(&before, &level(), sizeof before), 0);
}

TEST_F(LevelSetEditing, TileOnSharedSingleAndGroupCellRemovesTheGroupSprite) {
  Paint(9, 9, 8);
  level().singleX = 9;  // as a decoded level may hold it
  level().singleY = 9;
  EXPECT_EQ(levels.GetCell(0, 9, 9), 9);
  // The tile is stored and the group sprite removed, which is allowed as another remains. The
  // single sprite stays and still covers the cell.
  Paint(9, 9, 2);
  EXPECT_EQ(Groups(), (std::vector<Cell>{{0, 0}}));
  EXPECT_EQ(level().cells[9][9], 2);
  EXPECT_EQ(levels.GetCell(0, 9, 9), 9);
}

TEST_F(LevelSetEditing, RemoveGroupSpriteRefusesOnlyTheLastOne) {
  // 1 means refused because it is the last group sprite. An unused or negative slot returns 0, the
  // same as a successful removal.
  EXPECT_EQ(levels.RemoveGroupSprite(0, 0), 1);
  EXPECT_EQ(levels.RemoveGroupSprite(0, 1), 0);  // not in use: nothing happens
  EXPECT_EQ(levels.RemoveGroupSprite(0, -1), 0);
  EXPECT_EQ(level().groupCount, 1);
  Paint(3, 3, 8);
  EXPECT_EQ(levels.RemoveGroupSprite(0, 1), 0);
  EXPECT_EQ(Groups(), (std::vector<Cell>{{0, 0}}));
}

}  // namespace
