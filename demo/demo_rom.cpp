#include "demo/demo_rom.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "demo/program_bank.h"
#include "rom/rom_offsets.h"

namespace {

constexpr int kBlockSize = 16;

// The ten blocks, one string per pixel row, one digit (pixel value 0 to 3) per pixel. Value 0 is
// the common background; 1 to 3 take the block's sub-palette.
const char* const kBlockArt[kCellKinds][kBlockSize] = {
    // 0: empty space
    {"0000000000000000", "0000000000000000", "0000000000000000", "0000000000000000",
     "0000000000000000", "0000000000000000", "0000000000000000", "0000000000000000",
     "0000000000000000", "0000000000000000", "0000000000000000", "0000000000000000",
     "0000000000000000", "0000000000000000", "0000000000000000", "0000000000000000"},
    // 1: brick, two courses with staggered joints
    {"3333333333333333", "2222222322222223", "2222222322222223", "2222222322222223",
     "2222222322222223", "2222222322222223", "2222222322222223", "1111111311111113",
     "3333333333333333", "2223222222232222", "2223222222232222", "2223222222232222",
     "2223222222232222", "2223222222232222", "2223222222232222", "1113111111131111"},
    // 2: stone block with a dark edge and speckles
    {"3333333333333331", "3333333333333331", "3313333333333331", "3333333333133331",
     "3333333333333331", "3333331333333331", "3333333333333331", "3333333333333131",
     "3313333333333331", "3333333333333331", "3333333313333331", "3333333333333331",
     "3331333333333331", "3333333333313331", "3333333333333331", "1111111111111111"},
    // 3: ladder
    {"0011000000001100", "0011111111111100", "0011000000001100", "0011000000001100",
     "0011000000001100", "0011111111111100", "0011000000001100", "0011000000001100",
     "0011000000001100", "0011111111111100", "0011000000001100", "0011000000001100",
     "0011000000001100", "0011111111111100", "0011000000001100", "0011000000001100"},
    // 4: grass on earth
    {"0200002000020000", "2220022202222002", "2222222222222222", "2222222222222222",
     "1212221122121221", "1111111111111111", "1111011111110111", "1111111111111111",
     "1101111111011111", "1111111101111111", "1111111111111101", "1110111111111111",
     "1111111110111111", "1111011111111111", "1111111111110111", "1111111111111111"},
    // 5: steel girder, a truss between two flanges
    {"3323333333333233", "1111111111111111", "1100000110000011", "1010000110000101",
     "1001000110001001", "1000100110010001", "1000010110100001", "1000001111000001",
     "1000001111000001", "1000010110100001", "1000100110010001", "1001000110001001",
     "1010000110000101", "1100000110000011", "1111111111111111", "3323333333333233"},
    // 6: water with ripples
    {"0000330000003300", "0033333300333333", "3333333333333333", "3333333333333333",
     "3300333333300333", "3333333333333333", "3333333333333333", "3333330033333333",
     "3333333333333333", "3333333333333333", "3003333333330033", "3333333333333333",
     "3333333333333333", "3333333003333333", "3333333333333333", "3333333333333333"},
    // 7: treasure chest
    {"0000000000000000", "0000000000000000", "0000000000000000", "0000000000000000",
     "0011111111111100", "0123322222222210", "0132222222222210", "0122222222222210",
     "0111111331111110", "0122222332222210", "0122222112222210", "0122222222222210",
     "0122222222222210", "0122222222222210", "0111111111111110", "0000000000000000"},
    // 8: group sprite, a horned monster
    {"0000000000000000", "0200000000000020", "0220000000000220", "0022111111112200",
     "0011111111111100", "0113311111133110", "0113011111103110", "0113311111133110",
     "0111111111111110", "0110000000000110", "0113030303030110", "0111111111111110",
     "0011111111111100", "0001111111111000", "0002200000022000", "0022200000022200"},
    // 9: single sprite, the runner
    {"0000011111100000", "0000111111110000", "0000022222200000", "0000020220200000",
     "0000022222200000", "0000002222000000", "0003333333333000", "0023033333303200",
     "0020033333300200", "0000033333300000", "0000011111100000", "0000011001100000",
     "0000011001100000", "0000011001100000", "0000111001110000", "0001111001111000"},
};

// NES colour numbers.
constexpr uint8_t kBackground = 0x0F;  // black
// Sub-palettes 0 to 7; entry 0 of each mirrors the background.
constexpr uint8_t kPalette[32] = {
    kBackground, 0x00, 0x10, 0x30,  // 0: unused by the blocks
    kBackground, 0x2D, 0x16, 0x10,  // 1: empty, brick, stone, girder (dark grey, red, light grey)
    kBackground, 0x17, 0x1A, 0x12,  // 2: ladder, grass, water (brown, green, blue)
    kBackground, 0x18, 0x28, 0x30,  // 3: treasure (dark gold, gold, white)
    kBackground, 0x21, 0x27, 0x30,  // 4: single sprite (light blue, skin, white)
    kBackground, 0x14, 0x28, 0x30,  // 5: group sprite (magenta, gold, white)
    kBackground, 0x06, 0x16, 0x26,  // 6, 7: unused
    kBackground, 0x09, 0x19, 0x29,
};

// Tile q (0 to 3) of a block covers the left half for q 0 and 1, the right half for 2 and 3, the
// top for even q and the bottom for odd q.
void EncodeBlock(const char* const rows[kBlockSize], uint8_t* tiles64) {
  for (int q = 0; q < 4; ++q) {
    const int left = 8 * (q / 2);
    const int top = 8 * (q % 2);
    for (int r = 0; r < 8; ++r) {
      unsigned plane0 = 0;
      unsigned plane1 = 0;
      for (int c = 0; c < 8; ++c) {
        const unsigned value = static_cast<unsigned>(rows[top + r][left + c] - '0');
        plane0 |= (value & 1u) << (7 - c);
        plane1 |= (value >> 1) << (7 - c);
      }
      tiles64[16 * q + r] = static_cast<uint8_t>(plane0);
      tiles64[16 * q + 8 + r] = static_cast<uint8_t>(plane1);
    }
  }
}

// xorshift32: small, fast and the same everywhere.
class Random {
 public:
  explicit Random(uint32_t seed) : state(seed != 0 ? seed : 1u) {}
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }

 private:
  uint32_t state;
};

// Builds one level: a floor, tiers of platforms joined by ladders, treasure, the monsters on
// platforms and the runner on the floor.
class LevelDesigner {
 public:
  LevelDesigner(int levelIndex, LevelRecord* record)
      : index(levelIndex),
        level(record),
        random(0x9E3779B9u ^ (2654435761u * static_cast<uint32_t>(levelIndex + 1))) {}

  void Design() {
    std::memset(level, 0, sizeof *level);
    const bool framed = index % 3 != 2;
    left = framed ? 1 : 0;
    right = framed ? kColumns - 2 : kColumns - 1;

    static const uint8_t kFloors[] = {kDemoBrick, kDemoGrass, kDemoStone, kDemoGrass};
    const uint8_t floorKind = kFloors[random.Below(4)];
    Fill(kFloorRow, 0, kColumns - 1, floorKind);
    if (index % 4 == 1) Fill(0, 0, kColumns - 1, kDemoStone);
    if (framed) {
      for (int y = 0; y < kRows; ++y) {
        Cell(0, y) = kDemoStone;
        Cell(kColumns - 1, y) = kDemoStone;
      }
    }
    if (index > 0 && random.Below(3) == 0) {
      const int start = 6 + random.Below(12);
      Fill(kFloorRow, start, start + 2 + random.Below(3), kDemoWater);
    }

    static const int kTierSets[4][4] = {{3, 6, 9, 0}, {4, 8, 0, 0}, {3, 7, 10, 0}, {2, 5, 8, 11}};
    const int* tierSet = kTierSets[(index + random.Below(2)) % 4];
    tiers.clear();
    for (int k = 0; k < 4 && tierSet[k] != 0; ++k) tiers.push_back(tierSet[k]);

    static const uint8_t kPlatforms[4][2] = {{kDemoBrick, kDemoGirder},
                                             {kDemoStone, kDemoBrick},
                                             {kDemoGirder, kDemoGrass},
                                             {kDemoBrick, kDemoGrass}};
    const uint8_t* platforms = kPlatforms[random.Below(4)];
    // Every platform gets a ladder down to the tier below it, where one fits.
    std::vector<std::vector<Segment>> segments;
    for (int tier : tiers) segments.push_back(LayPlatforms(tier, platforms));
    for (std::size_t k = 0; k < tiers.size(); ++k) {
      for (const Segment& segment : segments[k]) PlaceLadder(tiers[k], segment);
    }
    if (index % 5 == 3) RaisePillar();

    for (int n = 1 + random.Below(3); n > 0; --n) PlaceTreasure();
    PlaceRunner();
    const int monsters = 1 + std::min(kMaxGroupSprites - 1, index / 8 + random.Below(2));
    for (int n = 0; n < monsters; ++n) PlaceMonster();
  }

 private:
  static constexpr int kFloorRow = kRows - 1;

  uint8_t& Cell(int x, int y) { return level->cells[y][x]; }

  void Fill(int y, int x0, int x1, uint8_t kind) {
    for (int x = x0; x <= x1; ++x) Cell(x, y) = kind;
  }

  // Something a figure can stand on.
  bool Solid(int x, int y) {
    const uint8_t kind = Cell(x, y);
    return kind != kDemoEmpty && kind != kDemoLadder && kind != kDemoWater && kind != kDemoGold;
  }

  bool Taken(int x, int y) {
    for (int s = 0; s < level->groupCount; ++s) {
      if (level->groupX[s] == x && level->groupY[s] == y) return true;
    }
    return runnerPlaced && level->singleX == x && level->singleY == y;
  }

  // A free cell on top of a platform or the floor, or false after enough tries.
  bool FindStandingPlace(int* x, int* y) {
    for (int attempt = 0; attempt < 200; ++attempt) {
      const std::size_t pick = static_cast<std::size_t>(random.Below(static_cast<int>(tiers.size()) + 1));
      const int ground = pick < tiers.size() ? tiers[pick] : kFloorRow;
      const int cx = left + random.Below(right - left + 1);
      const bool nearRunner = runnerPlaced && ground - 1 == level->singleY &&
                              std::abs(cx - level->singleX) < 5;
      if (Solid(cx, ground) && Cell(cx, ground - 1) == kDemoEmpty && !Taken(cx, ground - 1) &&
          !nearRunner) {
        *x = cx;
        *y = ground - 1;
        return true;
      }
    }
    return false;
  }

  struct Segment {
    int first;
    int last;
  };

  // Platforms along row y with gaps between them, left to right.
  std::vector<Segment> LayPlatforms(int y, const uint8_t platforms[2]) {
    std::vector<Segment> segments;
    int x = left + random.Below(3);
    while (x <= right - 3) {
      const int end = std::min(x + 3 + random.Below(9), right);
      Fill(y, x, end, platforms[random.Below(2)]);
      segments.push_back({x, end});
      x = end + 3 + random.Below(4);
    }
    return segments;
  }

  // A ladder through a platform segment at row top, down to the first thing below it that a
  // figure can stand on (not water, not a gap to the bottom of the level).
  void PlaceLadder(int top, const Segment& segment) {
    const int first = std::max(segment.first, left + 1);
    const int last = std::min(segment.last, right - 1);
    if (first > last) return;
    for (int attempt = 0; attempt < 20; ++attempt) {
      const int x = first + random.Below(last - first + 1);
      if (Cell(x - 1, top) == kDemoLadder || Cell(x + 1, top) == kDemoLadder) continue;
      int ground = top + 1;
      while (ground < kRows && Cell(x, ground) == kDemoEmpty) ++ground;
      if (ground == kRows || !Solid(x, ground)) continue;
      for (int y = top; y < ground; ++y) Cell(x, y) = kDemoLadder;
      return;
    }
  }

  // A brick column from the lowest tier down to the floor, beside no ladder.
  void RaisePillar() {
    const int top = tiers.back() + 1;
    for (int attempt = 0; attempt < 100; ++attempt) {
      const int x = left + 2 + random.Below(right - left - 3);
      bool clear = Solid(x, kFloorRow);
      for (int y = top; y < kFloorRow && clear; ++y) {
        clear = Cell(x - 1, y) == kDemoEmpty && Cell(x, y) == kDemoEmpty && Cell(x + 1, y) == kDemoEmpty;
      }
      if (!clear) continue;
      for (int y = top; y < kFloorRow; ++y) Cell(x, y) = kDemoBrick;
      return;
    }
  }

  void PlaceTreasure() {
    int x = 0;
    int y = 0;
    if (FindStandingPlace(&x, &y)) Cell(x, y) = kDemoGold;
  }

  void PlaceRunner() {
    int x = left + 1;
    while (x < right && !(Solid(x, kFloorRow) && Cell(x, kFloorRow - 1) == kDemoEmpty)) ++x;
    level->singleX = static_cast<uint8_t>(x);
    level->singleY = static_cast<uint8_t>(kFloorRow - 1);
    runnerPlaced = true;
  }

  void PlaceMonster() {
    int x = 0;
    int y = 0;
    if (!FindStandingPlace(&x, &y)) return;
    level->groupX[level->groupCount] = static_cast<uint8_t>(x);
    level->groupY[level->groupCount] = static_cast<uint8_t>(y);
    ++level->groupCount;
  }

  int index;
  LevelRecord* level;
  Random random;
  int left = 0;
  int right = 0;
  bool runnerPlaced = false;
  std::vector<int> tiers;
};

}  // namespace

void DrawDemoTiles(uint8_t chr[640]) {
  for (int kind = 0; kind < kCellKinds; ++kind) EncodeBlock(kBlockArt[kind], chr + 64 * kind);
}

void MakeDemoPalette(uint8_t palette[32]) { std::memcpy(palette, kPalette, sizeof kPalette); }

void MakeDemoLevels(LevelSet* levels) {
  for (int i = 0; i < kLevelCount; ++i) {
    LevelDesigner designer(i, &levels->Level(i));
    designer.Design();
    if (levels->Level(i).groupCount == 0) {
      // No free place for a monster (never so with our designs): keep the level valid anyway.
      levels->Level(i).groupCount = 1;
    }
  }
}

std::vector<uint8_t> MakeDemoRom() {
  std::vector<uint8_t> rom(kDemoRomSize, 0);
  // 1 PRG bank, 1 CHR bank, mapper 0, vertical mirroring (the level spans two nametables side by
  // side).
  const uint8_t header[8] = {'N', 'E', 'S', 0x1A, 1, 1, 0x01, 0};
  std::memcpy(rom.data(), header, sizeof header);
  std::memcpy(&rom[kDemoHeaderSize], kDemoProgramBank, kDemoProgramBankSize);

  const RomOffsets& at = kOriginalOffsets;
  MakeDemoPalette(&rom[static_cast<std::size_t>(at.Palette)]);
  DrawDemoTiles(&rom[static_cast<std::size_t>(at.Graphic)]);
  rom[static_cast<std::size_t>(at.TstLvlNum)] = 1;

  LevelSet levels;
  MakeDemoLevels(&levels);
  const int32_t length = at.LevStop - at.LevStrt;
  const int32_t bits = levels.Encode(&rom[static_cast<std::size_t>(at.LevStrt)], length);
  if (bits > length * 8) {
    throw std::logic_error("demo levels take " + std::to_string(bits) + " bits, more than " +
                           std::to_string(length * 8));
  }
  return rom;
}
