// mirk export --tmx and mirk import --tmx, run as a user runs them: round trips through the
// files, refusals that write nothing, and the save as import saves.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "demo/demo_rom.h"
#include "level/level_grid.h"
#include "core/rom_backup.h"
#include "rom/rom_offsets.h"
#include "tests/support/files.h"
#include "tests/support/run_program.h"
#include "tiled/tiled_export.h"

namespace {

using Bytes = std::vector<unsigned char>;

// These tests run the mirk program on a demo ROM in a scratch folder and judge it by exit status,
// error text, folder listings and ROM bytes. The fixture prepares the ROM and an empty maps
// folder, and most tests then export into that folder, alter a map or a file there, and import.
// Level contents are decoded straight from the ROM image, so the commands' own reading is not what
// vouches for them. The in-memory copy of the ROM stays unchanged and is the reference for every
// "nothing was written" check.
const std::size_t kLevStrt = static_cast<std::size_t>(kOriginalOffsets.LevStrt);
const int32_t kRegionLength = kOriginalOffsets.LevStop - kOriginalOffsets.LevStrt;

std::string ReadText(const std::string& path) {
  const Bytes bytes = ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

class TiledCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    rom = MakeDemoRom();
    romPath = scratch.Path("demo.nes");
    WriteFileBytes(romPath, rom);
    maps = scratch.Path("maps");
    ASSERT_EQ(::mkdir(maps.c_str(), 0777), 0);
  }

  // Decode takes a bare pointer and a length, so the image must reach at least as far as LevStop.
  std::unique_ptr<LevelSet> LevelsIn(const Bytes& image) const {
    auto levels = std::make_unique<LevelSet>();
    levels->Decode(&image[kLevStrt], kRegionLength);
    return levels;
  }

  // Returns void because ASSERT_ macros leave a function by a plain return.
  void ExportAll() {
    const ProgramRun run = RunMirk({"export", romPath, "--tmx", maps});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    // Joining the two streams checks with one comparison that both are silent.
    ASSERT_EQ(run.out + run.err, "");
  }

  // Replaces the map of level `index` with one that shows `grid`.
  void WriteMap(int index, const LevelGrid& grid) const {
    // The index counts from 0 and the file name from 1: index 19 replaces "Level 20.tmx".
    WriteFileText(maps + "/" + TmxFileName(index), TmxMapText(grid, index));
  }

  // A failed import names the file and the reason, and leaves the ROM and its backups alone.
  void ExpectRefused(const std::vector<std::string>& args, const std::string& message) const {
    // Call this only while the ROM on disk still equals `rom` and no import has made a backup, or
    // the last two checks fail for the wrong reason.
    const ProgramRun run = RunMirk(args);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, message);
    EXPECT_EQ(ReadFileBytes(romPath), rom);
    EXPECT_FALSE(FileExists(BackupFolderOf(romPath)));
  }

  ScratchFolder scratch;
  std::string romPath, maps;
  Bytes rom;
};

TEST_F(TiledCommands, ExportWritesTheSheetTilesetMapsAndWorldAndImportGivesTheRomBack) {
  ExportAll();
  std::vector<std::string> expected{"cells.png", "cells.tsx", "levels.world"};
  for (int i = 0; i < kLevelCount; ++i) expected.push_back(TmxFileName(i));
  // Plain string order puts "Level 10.tmx" before "Level 2.tmx" and both before "cells.png", so
  // the names are sorted rather than listed in level order.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FolderEntries(maps), expected);
  auto levels = LevelsIn(rom);
  EXPECT_EQ(ReadText(maps + "/Level 13.tmx"), TmxMapText(ShownGrid(*levels, 12), 12));

  // Maps of the levels as they stand give every record back: the ROM keeps every byte.
  const ProgramRun run = RunMirk({"import", romPath, "--all", "--tmx", maps});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out + run.err, "");
  EXPECT_EQ(ReadFileBytes(romPath), rom);
  // The backup is made even though the import changes no byte.
  EXPECT_EQ(BackupEntries(BackupFolderOf(romPath)).size(), 1u) << "saved as import saves: after a backup";
}

TEST_F(TiledCommands, OneLevelGoesOutWithItsTilesetAndComesBackIntoAnother) {
  const std::string map = maps + "/seven.tmx";
  ProgramRun run = RunMirk({"export", romPath, "--level", "7", "--out", map});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  // A single-level export brings the tileset and its picture along, but no world file.
  EXPECT_EQ(FolderEntries(maps), (std::vector<std::string>{"cells.png", "cells.tsx", "seven.tmx"}));

  // The map came from level 7 and goes into level 3: the option picks the target, not the map.
  run = RunMirk({"import", romPath, "--level", "3", "--tmx", map, "--no-backup"});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const auto before = LevelsIn(rom);
  const auto after = LevelsIn(ReadFileBytes(romPath));
  for (int i = 0; i < kLevelCount; ++i) {
    // Indexes count from 0, so level 3 (index 2) must now show old level 7 (index 6), and each
    // other level must show what it showed before.
    EXPECT_EQ(ShownGrid(*after, i), ShownGrid(*before, i == 2 ? 6 : i)) << "level " << i + 1;
  }
  EXPECT_FALSE(FileExists(BackupFolderOf(romPath)));
}

TEST_F(TiledCommands, AMapThatBreaksARuleStopsTheWholeImport) {
  ExportAll();
  auto levels = LevelsIn(rom);
  LevelGrid twoRunners = ShownGrid(*levels, 19);
  // Clearing every single sprite first makes the count exactly two after the next statement,
  // wherever the level had its own.
  for (auto& row : twoRunners)
    for (uint8_t& kind : row) kind = kind == kKindSingleSprite ? 0 : kind;
  twoRunners[0][0] = twoRunners[0][1] = kKindSingleSprite;
  WriteMap(19, twoRunners);
  ExpectRefused({"import", romPath, "--all", "--tmx", maps},
                "mirk: " + maps + "/Level 20.tmx: the level has 2 single sprites (kind 9); it needs exactly one\n");
  // The target is level 1, yet the message names the file that holds the fault.
  ExpectRefused({"import", romPath, "--level", "1", "--tmx", maps + "/Level 20.tmx"},
                "mirk: " + maps + "/Level 20.tmx: the level has 2 single sprites (kind 9); it needs exactly one\n");

  // Level 20 is still broken here, but the missing tileset already stops the import at Level 1, so
  // that is the error expected.
  RemoveAll(maps + "/cells.tsx");
  ExpectRefused({"import", romPath, "--all", "--tmx", maps},
                "mirk: " + maps + "/Level 1.tmx: tileset \"cells.tsx\": cannot open (No such file or directory); "
                "an external tileset must stay where the map names it, beside the map\n");
  ExpectRefused({"import", romPath, "--all", "--tmx", scratch.Path("none")},
                "mirk: " + scratch.Path("none") + ": No such file or directory\n");
}

TEST_F(TiledCommands, MapsWhoseLevelsDoNotFitAreRefusedAndWriteNothing) {
  ExportAll();
  // Every row a raw row: 50 such levels need far more than the shipped region's 44,048 bits.
  auto levels = LevelsIn(rom);
  for (int i = 0; i < kLevelCount; ++i) {
    LevelGrid grid = ShownGrid(*levels, i);
    // Tiles that are neighbours in a row get different kinds (at y = 0, x = 0 gives 0 and x = 1
    // gives 1), so no runs form. Kinds from kTileKinds up stay where they are.
    for (int y = 0; y < kRows; ++y)
      for (int x = 0; x < kColumns; ++x)
        if (grid[y][x] < kTileKinds) grid[y][x] = static_cast<uint8_t>((x + y) % kTileKinds);
    WriteMap(i, grid);
  }
  const ProgramRun run = RunMirk({"import", romPath, "--all", "--tmx", maps});
  EXPECT_EQ(run.exitStatus, 1);
  // Only the fixed part of the message is searched for, since the compressed size follows it.
  EXPECT_NE(run.err.find(": Maps cannot be compressed to a small enough size. Maps compress to "), std::string::npos)
      << run.err;
  EXPECT_EQ(ReadFileBytes(romPath), rom);
}

TEST_F(TiledCommands, AnExportThatCannotWriteEveryFileWritesNone) {
  // A folder where one map goes: nothing is replaced, no temporary file is left.
  ASSERT_EQ(::mkdir((maps + "/Level 30.tmx").c_str(), 0777), 0);
  // The old text shows whether the tileset was replaced before the export failed.
  WriteFileText(maps + "/cells.tsx", "old");
  const ProgramRun run = RunMirk({"export", romPath, "--tmx", maps});
  EXPECT_EQ(run.exitStatus, 1);
  // rfind with position 0 matches only at the start; the system's reason after it is left open.
  EXPECT_EQ(run.err.rfind("mirk: " + maps + "/Level 30.tmx: ", 0), 0u) << run.err;
  // The listing also proves that no picture, world or other map was left behind.
  EXPECT_EQ(FolderEntries(maps), (std::vector<std::string>{"Level 30.tmx", "cells.tsx"}));
  EXPECT_EQ(ReadText(maps + "/cells.tsx"), "old");

  const ProgramRun missing = RunMirk({"export", romPath, "--tmx", scratch.Path("none")});
  EXPECT_EQ(missing.exitStatus, 1);
  EXPECT_EQ(missing.err, "mirk: " + scratch.Path("none") + ": No such file or directory\n");
}

}  // namespace
