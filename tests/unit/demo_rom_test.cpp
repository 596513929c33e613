#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "demo/demo_rom.h"
#include "rom/rom_offsets.h"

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

// The program finds the levels through two immediate operands (LDA #low, LDA #high) at file
// offsets 1,834 and 1,838, the bytes an expander rewrites to $8000: they must hold the CPU
// address of the level data region, which the one PRG bank maps at $C000.
TEST(DemoRom, LevelAddressOperandsPointAtTheLevelDataRegion) {
  const std::vector<uint8_t> rom = MakeDemoRom();
  ASSERT_EQ(rom.size(), kDemoRomSize);
  const int address = 0xC000 + kOriginalOffsets.LevStrt - static_cast<int>(kDemoHeaderSize);
  constexpr uint8_t kLoadImmediate = 0xA9;
  EXPECT_EQ(rom[1833], kLoadImmediate);
  EXPECT_EQ(rom[1834], address & 0xFF);
  EXPECT_EQ(rom[1837], kLoadImmediate);
  EXPECT_EQ(rom[1838], address >> 8);
  EXPECT_EQ(rom[6] & 0x01, 1) << "vertical mirroring";
  // The reset vector points into the program, below the level data region.
  const int reset = rom[kDemoHeaderSize + 0x3FFC] | rom[kDemoHeaderSize + 0x3FFD] << 8;
  EXPECT_GE(reset, 0xC000);
  EXPECT_LT(reset, 0xC000 + kOriginalOffsets.LevStrt - static_cast<int>(kDemoHeaderSize));
}

}  // namespace
