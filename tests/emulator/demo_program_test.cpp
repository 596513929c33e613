// The demo program run in a real NES emulator: what it draws must be the levels our decoder reads
// from the same ROM file, drawn as the tile sheet builds the blocks.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/run_program.h"
#include "core/file_io.h"
#include "demo/demo_rom.h"
#include "fceux_run.h"
#include "level/bit_stream.h"
#include "level/level_set.h"
#include "render/tile_pixels.h"
#include "rom/rom_offsets.h"
#include "rom/rom_read.h"
#include "rom/rom_write.h"

namespace fs = std::filesystem;

namespace {

const std::string kBrimmer = std::string(MIRK_BUILD_DIR) + "/Brimmer";
const std::string kScreenshots = std::string(MIRK_BUILD_DIR) + "/screenshots";

constexpr int kHiddenY = 0xEF;  // sprites at or below this line are off the screen
constexpr int kScrollXMax = 192;
constexpr int kScrollYMax = 15;
constexpr int kScrollYStart = 8;

using Sprite = std::array<uint8_t, 4>;  // y, tile, attributes, x as OAM holds them

// A ROM written for one case and the layout to read it with.
struct RomUnderTest {
  std::string path;
  RomOffsets offsets;
};

std::unique_ptr<LevelSet> DecodeRom(const RomUnderTest& rom) {
  RomRegions regions;
  std::string error;
  auto levels = std::make_unique<LevelSet>();
  EXPECT_TRUE(ReadRomRegions(rom.path, rom.offsets, &regions, levels.get(), &error)) << error;
  return levels;
}

// The hardware sprites of the figures that lie on the screen at this scroll, sorted.
std::vector<Sprite> ExpectedSprites(const LevelRecord& level, int scrollX, int scrollY) {
  std::vector<Sprite> sprites;
  auto add = [&](int cx, int cy, int kind, int palette) {
    for (int half = 0; half < 2; ++half) {
      const int x = 16 * cx + 8 * half - scrollX;
      if (x < 0 || x > 255) continue;
      // 8 x 16 sprites from pattern table 1: the left column of the block, then the right.
      const int tile = kFirstTile + 4 * kind + 2 * half + 1;
      const int y = 16 * cy + 8 * kTopTileRows - 1 - scrollY;
      sprites.push_back({static_cast<uint8_t>(y), static_cast<uint8_t>(tile),
                         static_cast<uint8_t>(palette), static_cast<uint8_t>(x)});
    }
  };
  for (int s = 0; s < level.groupCount; ++s) add(level.groupX[s], level.groupY[s], kKindGroupSprite, 1);
  add(level.singleX, level.singleY, kKindSingleSprite, 0);
  std::sort(sprites.begin(), sprites.end());
  return sprites;
}

std::vector<Sprite> ShownSprites(const std::vector<uint8_t>& oam) {
  std::vector<Sprite> sprites;
  for (std::size_t i = 0; i + 3 < oam.size(); i += 4) {
    if (oam[i] < kHiddenY) sprites.push_back({oam[i], oam[i + 1], oam[i + 2], oam[i + 3]});
  }
  std::sort(sprites.begin(), sprites.end());
  return sprites;
}

// The PPU draws only the first eight sprites of each line, in OAM order.
bool DrawnOnEveryLine(const std::vector<uint8_t>& oam, const Sprite& sprite) {
  for (int line = sprite[0] + 1; line <= sprite[0] + 16; ++line) {
    int before = 0;
    for (std::size_t i = 0; i + 3 < oam.size(); i += 4) {
      if (Sprite{oam[i], oam[i + 1], oam[i + 2], oam[i + 3]} == sprite) break;
      if (oam[i] < kHiddenY && oam[i] + 1 <= line && line <= oam[i] + 16) ++before;
    }
    if (before >= 8) return false;
  }
  return true;
}

// Palette entries the program's picture uses: the common background and colours 1 to 3 of the
// eight sub-palettes.
void ExpectPalette(const std::vector<uint8_t>& rom, const RomOffsets& offsets,
                   const std::vector<uint8_t>& shown) {
  ASSERT_EQ(shown.size(), 32u);
  const uint8_t* palette = &rom[static_cast<std::size_t>(offsets.Palette)];
  EXPECT_EQ(shown[0], palette[0] & 0x3F);
  for (int i = 0; i < 32; ++i) {
    if (i % 4 != 0) {
      EXPECT_EQ(shown[i], palette[i] & 0x3F) << "palette entry " << i;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The ROMs.

void WriteRom(const std::string& path, const std::vector<uint8_t>& rom) {
  std::string error;
  ASSERT_EQ(ReplaceFile(path, rom.data(), rom.size(), &error), ReplaceResult::Written) << error;
}

std::vector<uint8_t> DemoRom(int testLevelNumber) {
  std::vector<uint8_t> rom = MakeDemoRom();
  rom[kOriginalOffsets.TstLvlNum] = static_cast<uint8_t>(testLevelNumber);
  return rom;
}

RomUnderTest WriteDemo(const fs::path& folder, int testLevelNumber) {
  const std::string path = (folder / "demo.nes").string();
  WriteRom(path, DemoRom(testLevelNumber));
  return {path, kOriginalOffsets};
}

RomUnderTest Expand(const RomUnderTest& source) {
  const ProgramRun run = RunProgram(kBrimmer, {source.path});
  EXPECT_EQ(run.exitStatus, 0) << run.out;
  return {source.path.substr(0, source.path.size() - 4) + "_expanded.nes", kExpandedOffsets};
}

// Level 3 made to need every row coding, with figures at the grid's edges and all seven group
// sprites on one row, then saved the way the editor and `mirk import` save.
void EditAndSave(const RomUnderTest& rom) {
  std::unique_ptr<LevelSet> levels = DecodeRom(rom);
  LevelRecord& level = levels->Level(2);
  for (int x = 0; x < kColumns; ++x) {
    level.cells[0][x] = x < 9 ? 1 : x < 20 ? 2 : 5;   // a few runs
    level.cells[1][x] = x % 2 == 0 ? 0 : 3;           // two kinds
    level.cells[2][x] = x == 5 ? 7 : 0;               // one kind in an empty row
    level.cells[3][x] = static_cast<uint8_t>(1 + x % 4);  // four kinds
    level.cells[4][x] = static_cast<uint8_t>((x * 5 + x / 8) % 8);  // all eight kinds
  }
  level.groupCount = kMaxGroupSprites;
  for (int s = 0; s < kMaxGroupSprites; ++s) {
    level.groupX[s] = static_cast<uint8_t>(2 * s);  // columns 0 to 12 of the bottom row
    level.groupY[s] = kRows - 1;
  }
  level.singleX = kColumns - 1;
  level.singleY = 0;

  int codings[5] = {};
  LevelSet copy = *levels;
  for (int y = 0; y < kRows; ++y) {
    uint8_t values[4];
    ++codings[copy.ChooseRowMode(2, y, values)];
  }
  for (int coding = 0; coding < 5; ++coding) ASSERT_GT(codings[coding], 0) << "coding " << coding;

  EncodedLevels encoded;
  ASSERT_TRUE(EncodeForSave(*levels, rom.offsets.LevStop - rom.offsets.LevStrt, &encoded));
  ASSERT_EQ(WriteRomBytes(rom.path, rom.offsets.LevStrt, encoded.bytes.data(), encoded.bytes.size()),
            RomWriteError::None);
}

// Level 1 written bit by bit with what the decoder accepts beyond what the encoder writes; the
// rest of the region is zero, so levels 2 to 50 are empty.
RomUnderTest WriteCraftedStream(const fs::path& folder) {
  std::vector<uint8_t> rom = DemoRom(1);
  const RomOffsets& at = kOriginalOffsets;
  uint8_t* region = &rom[static_cast<std::size_t>(at.LevStrt)];
  std::fill(region, region + (at.LevStop - at.LevStrt), 0);
  BitStream bits(region, at.LevStop - at.LevStrt);
  auto put = [&bits](std::initializer_list<std::pair<int, int>> fields) {
    for (const auto& [value, width] : fields) {
      for (int b = width - 1; b >= 0; --b) bits.WriteBit((value >> b) & 1);
    }
  };
  put({{0, 2}, {1, 1}, {0, 5}, {3, 3}, {0, 1}, {5, 3}});  // run length 0: a whole row of 3
  put({{0, 2}, {1, 1}, {31, 5}, {1, 3}, {1, 1}, {5, 5}, {2, 3}, {0, 1}, {6, 3}});  // overlong runs
  put({{0, 2}, {1, 1}, {10, 5}, {4, 3}, {0, 1}, {2, 3}});  // a run, then the fill kind
  // Sparse: column 7 twice (the later entry wins), column 30 (dropped), a 0 stored.
  put({{2, 2}, {1, 1}, {3, 3}, {7, 5}, {1, 1}, {5, 3}, {7, 5}, {1, 1}, {6, 3}, {30, 5},
       {1, 1}, {0, 3}, {3, 5}, {1, 1}, {6, 3}, {27, 5}, {0, 1}});
  put({{1, 2}, {1, 3}, {3, 3}});  // two kinds
  for (int x = 0; x < kColumns; ++x) put({{x % 2, 1}});
  put({{3, 2}, {0, 1}, {5, 3}, {2, 3}, {7, 3}, {4, 3}});  // four kinds
  for (int x = 0; x < kColumns; ++x) put({{x % 4, 2}});
  put({{3, 2}, {1, 1}});  // raw
  for (int x = 0; x < kColumns; ++x) put({{(x * 3) % 8, 3}});
  for (int y = 7; y < kRows; ++y) put({{2, 2}, {0, 1}});  // empty sparse rows
  // A group count of 0 reads one group sprite; positions off the grid are pulled onto it.
  put({{0, 3}, {31, 5}, {31, 5}, {5, 5}, {20, 5}});
  const std::string path = (folder / "crafted.nes").string();
  WriteRom(path, rom);
  return {path, at};
}

// A level data region of ones only: raw rows of kind 7 and seven sprites at (27, 13), 1,301
// bits a level, so level 34 runs past the region's end and the levels after it read zeros.
RomUnderTest WriteRegionOfOnes(const fs::path& folder, int testLevelNumber) {
  std::vector<uint8_t> rom = DemoRom(testLevelNumber);
  const RomOffsets& at = kOriginalOffsets;
  std::fill(&rom[static_cast<std::size_t>(at.LevStrt)], &rom[static_cast<std::size_t>(at.LevStop)], 0xFF);
  const std::string path = (folder / "ones.nes").string();
  WriteRom(path, rom);
  return {path, at};
}

// ---------------------------------------------------------------------------------------------

// What one dump must show: the level and the view's scroll.
struct View {
  int level;
  int scrollX;
  int scrollY;
};

struct EmulatorCase {
  const char* name;
  std::function<RomUnderTest(const fs::path& folder)> makeRom;
  std::string steps;
  std::vector<View> views;  // one per dump, in order
};

void PrintTo(const EmulatorCase& c, std::ostream* os) { *os << c.name; }

class DemoProgram : public testing::TestWithParam<EmulatorCase> {
 protected:
  void SetUp() override { fs::create_directories(kScreenshots); }

  ScratchFolder scratch_;
  const fs::path folder_ = scratch_.path();
};

std::vector<View> Repeat(const View& view, int frames) { return std::vector<View>(frames, view); }

std::vector<View> Join(std::initializer_list<std::vector<View>> parts) {
  std::vector<View> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST_P(DemoProgram, DrawsTheLevelsOurDecoderReads) {
  const EmulatorCase& c = GetParam();
  const RomUnderTest rom = c.makeRom(folder_);
  if (HasFatalFailure()) return;
  std::vector<uint8_t> romBytes;
  std::string error;
  ASSERT_EQ(ReadWholeFile(rom.path, 1 << 20, &romBytes, &error), ReadResult::Ok) << error;
  const std::unique_ptr<LevelSet> levels = DecodeRom(rom);

  const EmulatorRun run = RunInEmulator(rom.path, c.steps, folder_.string(), kScreenshots);
  ASSERT_EQ(run.error, "") << run.log;
  ASSERT_EQ(run.dumps.size(), c.views.size());

  for (std::size_t d = 0; d < run.dumps.size(); ++d) {
    const ProgramDump& dump = run.dumps[d];
    const View& view = c.views[d];
    SCOPED_TRACE("dump " + std::to_string(d) + ", level " + std::to_string(view.level + 1));
    ASSERT_EQ(dump.level, view.level);
    EXPECT_EQ(dump.scrollX, view.scrollX);
    EXPECT_EQ(dump.scrollY, view.scrollY);
    const LevelRecord& level = levels->Level(view.level);
    const std::vector<uint8_t> expected = ExpectedNametables(level);
    ASSERT_EQ(dump.nametables.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      ASSERT_EQ(dump.nametables[i], expected[i]) << "nametable byte " << i;
    }
    EXPECT_EQ(ShownSprites(dump.oam), ExpectedSprites(level, dump.scrollX, dump.scrollY));
    ExpectPalette(romBytes, rom.offsets, dump.palette);
  }

  // Every figure is drawn whole in at least one of the frames dumped in a row with one view,
  // also where more than eight sprites share a line.
  for (std::size_t first = 0; first < run.dumps.size();) {
    std::size_t end = first + 1;
    while (end < run.dumps.size() && c.views[end].level == c.views[first].level &&
           c.views[end].scrollX == c.views[first].scrollX && c.views[end].scrollY == c.views[first].scrollY) {
      ++end;
    }
    const View& view = c.views[first];
    for (const Sprite& sprite : ExpectedSprites(levels->Level(view.level), view.scrollX, view.scrollY)) {
      bool drawn = false;
      for (std::size_t d = first; d < end && !drawn; ++d) drawn = DrawnOnEveryLine(run.dumps[d].oam, sprite);
      EXPECT_TRUE(drawn) << "dumps " << first << " to " << end - 1 << ": the sprite at x "
                         << int{sprite[3]} << ", y " << int{sprite[0]} << " never shows whole";
    }
    first = end;
  }
}

View At(int level, int scrollX = 0, int scrollY = kScrollYStart) { return {level, scrollX, scrollY}; }

INSTANTIATE_TEST_SUITE_P(
    Emulator, DemoProgram,
    testing::Values(
        EmulatorCase{"DemoLevel1ScrolledAllWays",
                     [](const fs::path& f) { return WriteDemo(f, 1); },
                     "dump shot=emulator-demo-level-1.png right dump shot=emulator-demo-level-1-right.png "
                     "down dump up dump left dump",
                     {At(0), At(0, kScrollXMax), At(0, kScrollXMax, kScrollYMax), At(0, kScrollXMax, 0),
                      At(0, 0, 0)}},
        EmulatorCase{"DemoLevel50NextWrapsToLevel1",
                     [](const fs::path& f) { return WriteDemo(f, 50); },
                     "dump next dump prev dump prev dump",
                     {At(49), At(0), At(49), At(48)}},
        EmulatorCase{"TestLevelNumber0ShowsLevel1",
                     [](const fs::path& f) { return WriteDemo(f, 0); }, "dump", {At(0)}},
        EmulatorCase{"TestLevelNumber51ShowsLevel1",
                     [](const fs::path& f) { return WriteDemo(f, 51); }, "dump", {At(0)}},
        EmulatorCase{"ExpandedDemoLevel7",
                     [](const fs::path& f) { return Expand(WriteDemo(f, 7)); },
                     "dump shot=emulator-expanded-level-7.png next dump right dump",
                     {At(6), At(7), At(7, kScrollXMax)}},
        EmulatorCase{"EditedLevelSaved",
                     [](const fs::path& f) {
                       RomUnderTest rom = WriteDemo(f, 3);
                       EditAndSave(rom);
                       return rom;
                     },
                     "dump=8 shot=emulator-edited-level-3.png right dump=8",
                     Join({Repeat(At(2), 8), Repeat(At(2, kScrollXMax), 8)})},
        EmulatorCase{"EditedLevelSavedIntoExpandedImage",
                     [](const fs::path& f) {
                       RomUnderTest rom = Expand(WriteDemo(f, 3));
                       EditAndSave(rom);
                       return rom;
                     },
                     "dump=8 right dump=8 prev dump",
                     Join({Repeat(At(2), 8), Repeat(At(2, kScrollXMax), 8), {At(1, kScrollXMax)}})},
        EmulatorCase{"CraftedStreamBeyondTheEncoder",
                     [](const fs::path& f) { return WriteCraftedStream(f); },
                     "dump right dump next dump",
                     {At(0), At(0, kScrollXMax), At(1, kScrollXMax)}},
        EmulatorCase{"RegionReadPastItsEnd",
                     [](const fs::path& f) { return WriteRegionOfOnes(f, 34); },
                     "dump right dump=8 next dump",
                     Join({{At(33)}, Repeat(At(33, kScrollXMax), 8), {At(34, kScrollXMax)}})}),
    [](const testing::TestParamInfo<EmulatorCase>& param) { return std::string(param.param.name); });

}  // namespace
