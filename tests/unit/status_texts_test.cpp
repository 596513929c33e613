// The status line's texts, and the tiles the next save leaves under the sprites.
#include <algorithm>
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "document/status_texts.h"
#include "level/record_as_saved.h"
#include "rom/rom_write.h"
#include "tests/support/level_sets.h"

namespace {

// Tile kind 3 everywhere, cell (7, 4) kind 5; group sprites at (3, 2), (20, 9) and (0, 13), the
// single sprite at (12, 5).
LevelRecord SpriteLevel() {
  LevelRecord record;
  ResetLevelRecord(record);
  for (auto& row : record.cells) std::fill(std::begin(row), std::end(row), uint8_t{3});
  record.cells[4][7] = 5;
  record.groupCount = 3;
  record.groupX[0] = 3, record.groupY[0] = 2;
  record.groupX[1] = 20, record.groupY[1] = 9;
  record.groupX[2] = 0, record.groupY[2] = 13;
  record.singleX = 12, record.singleY = 5;
  return record;
}

TEST(StatusTexts, CellNamesItsPlaceKindAndSprite) {
  const LevelRecord record = SpriteLevel();
  struct Case { int x, y; const char* text; };
  for (const Case c : {Case{7, 4, "Cell 7, 4 \u00B7 kind 5"}, Case{0, 0, "Cell 0, 0 \u00B7 kind 3"},
                       Case{27, 13, "Cell 27, 13 \u00B7 kind 3"},
                       Case{3, 2, "Cell 3, 2 \u00B7 kind 8 \u00B7 group sprite 1 of 3"},
                       Case{0, 13, "Cell 0, 13 \u00B7 kind 8 \u00B7 group sprite 3 of 3"},
                       Case{12, 5, "Cell 12, 5 \u00B7 kind 9 \u00B7 single sprite"}}) {
    EXPECT_EQ(CellStatusText(record, c.x, c.y), c.text);
  }
  // The single sprite shows over a group sprite on the same cell; slots beyond the count are no sprites.
  LevelRecord shared = record;
  shared.singleX = 20, shared.singleY = 9;
  shared.groupX[3] = 7, shared.groupY[3] = 4;
  EXPECT_EQ(CellStatusText(shared, 20, 9), "Cell 20, 9 \u00B7 kind 9 \u00B7 single sprite");
  EXPECT_EQ(CellStatusText(shared, 7, 4), "Cell 7, 4 \u00B7 kind 5");
}

TEST(StatusTexts, SavedAndOverTheBudget) {
  EXPECT_EQ(SavedStatusText("demo.nes"), "Saved demo.nes");
  EXPECT_EQ(OverBudgetStatusText(312), "312 bits over the budget");
  EXPECT_EQ(OverBudgetStatusText(12345), "12,345 bits over the budget");
}

// What the view shows under a sprite is what a save of the whole set writes there, and looking
// changes nothing.
TEST(RecordAsSaved, GivesTheTilesASaveOfTheWholeSetLeavesUnderTheSprites) {
  auto levels = std::make_unique<LevelSet>();
  MakeLevels(levels.get(), 9);
  levels->Level(4) = SpriteLevel();
  levels->Level(4).cells[2][3] = 6;  // under a group sprite, beside a run of 3s: a save writes 3
  const auto before = std::make_unique<LevelSet>(*levels);
  std::vector<LevelRecord> shown;
  for (int level = 0; level < kLevelCount; ++level) shown.push_back(RecordAsSaved(levels->Level(level)));
  EXPECT_EQ(std::memcmp(before.get(), levels.get(), sizeof(LevelSet)), 0);
  EXPECT_EQ(shown[4].cells[2][3], 3);

  EncodedLevels encoded;
  EncodeForSave(*levels, kLongestStreamBytes, &encoded);  // the save's count and encoding
  for (int level = 0; level < kLevelCount; ++level) {
    EXPECT_EQ(std::memcmp(&shown[static_cast<std::size_t>(level)], &levels->Level(level), sizeof(LevelRecord)), 0)
        << "level " << level;
  }
}

}  // namespace
