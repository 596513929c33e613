#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "level/level_set.h"

// Our demo ROM: the "Original" layout (16-byte iNES header, one 16 KB PRG bank, one 8 KB CHR
// bank) holding our own program (demo/program.s), tiles, palette and 50 levels. Everything it
// holds is made by our code and is the same on every run.
constexpr std::size_t kDemoHeaderSize = 16;
constexpr std::size_t kDemoRomSize = kDemoHeaderSize + 16384 + 8192;  // 24,592

// The eight tile kinds as the demo's art draws them; 8 and 9 are the two sprite figures.
enum DemoTile : uint8_t {
  kDemoEmpty = 0,
  kDemoBrick = 1,
  kDemoStone = 2,
  kDemoLadder = 3,
  kDemoGrass = 4,
  kDemoGirder = 5,
  kDemoWater = 6,
  kDemoGold = 7,
};

// 40 tiles of 16 bytes in the NES two-plane format: block k is tiles 4k to 4k + 3.
void DrawDemoTiles(uint8_t chr[640]);
// 32 palette bytes: the common background and eight sub-palettes of four NES colours.
void MakeDemoPalette(uint8_t palette[32]);
// Fills all 50 levels with our level designs.
void MakeDemoLevels(LevelSet* levels);
// The whole ROM image, kDemoRomSize bytes. The levels' stream is checked against the level data
// region's size here, so an image that would not hold its levels is never made.
std::vector<uint8_t> MakeDemoRom();
