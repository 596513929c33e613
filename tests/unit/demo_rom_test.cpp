#include <gtest/gtest.h>

#include <memory>

#include "demo/demo_rom.h"

namespace {

bool Standable(uint8_t kind) {
  return kind == kDemoBrick || kind == kDemoStone || kind == kDemoGrass || kind == kDemoGirder;
}

// Our designs as a player meets them: every figure on a free cell with ground beneath it.
TEST(DemoLevels, EveryFigureStandsAloneOnGround) {
  auto levels = std::make_unique<LevelSet>();
  MakeDemoLevels(levels.get());
  for (int l = 0; l < kLevelCount; ++l) {
    const LevelRecord& level = levels->Level(l);
    ASSERT_GE(level.groupCount, 1) << l;
    ASSERT_LE(level.groupCount, kMaxGroupSprites) << l;
    int figures[kRows][kColumns] = {};
    auto place = [&](int x, int y) {
      ASSERT_LT(x, kColumns);
      ASSERT_LT(y, kRows - 1);
      EXPECT_EQ(++figures[y][x], 1) << "level " << l + 1 << " cell " << x << "," << y;
      EXPECT_EQ(level.cells[y][x], kDemoEmpty) << "level " << l + 1;
      EXPECT_TRUE(Standable(level.cells[y + 1][x])) << "level " << l + 1 << " cell " << x << "," << y;
    };
    for (int s = 0; s < level.groupCount; ++s) place(level.groupX[s], level.groupY[s]);
    place(level.singleX, level.singleY);
    EXPECT_EQ(level.singleY, kRows - 2) << "the runner starts on the floor";
    for (const auto& row : level.cells)
      for (uint8_t kind : row) ASSERT_LT(kind, kTileKinds);
  }
}

}  // namespace
