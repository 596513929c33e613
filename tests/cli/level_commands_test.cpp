// mirk level and mirk render --all, run as a user runs them, against the model's operations and
// the editor's save in process.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "demo/demo_rom.h"
#include "level/level_file.h"
#include "level/level_ops.h"
#include "render/tile_pixels.h"
#include "core/rom_backup.h"
#include "rom/rom_offsets.h"
#include "rom/rom_write.h"
#include "tests/support/files.h"
#include "tests/support/png_reader.h"
#include "tests/support/run_program.h"

namespace {

using Bytes = std::vector<unsigned char>;

// LevStrt is the first byte of the level data and LevStop the byte after its last, so the
// difference is the region's whole length.
const std::size_t kLevStrt = static_cast<std::size_t>(kOriginalOffsets.LevStrt);
const int32_t kRegionLength = kOriginalOffsets.LevStop - kOriginalOffsets.LevStrt;

// Each test gets its own folder holding a freshly written demo ROM. The file at romPath is what
// mirk changes, while the member rom stays as written there at first and serves as the "before"
// state that results are compared with.
class LevelCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    rom = MakeDemoRom();
    rom[kOriginalOffsets.TstLvlNum] = 9;  // a save must leave the test level number alone
    romPath = folder + "/demo.nes";
    WriteFileBytes(romPath, rom.data(), rom.size());
  }

  // Decodes from the bytes in memory, not from the file, so it gives the levels before the run
  // even when called after it. A shorter regionLength stands for a ROM with less room for levels.
  std::unique_ptr<LevelSet> Levels(int32_t regionLength = kRegionLength) const {
    auto levels = std::make_unique<LevelSet>();
    levels->Decode(&rom[kLevStrt], regionLength);
    return levels;
  }

  // The ROM as the editor would save it after the operation.
  Bytes SavedAfter(const LevelOp& op) const {
    // Only the bytes of the encoded stream are replaced in a copy of the whole ROM. Comparing a
    // saved file with the result therefore also proves that nothing outside the stream changed,
    // the test level number included.
    auto levels = Levels();
    op.Apply(*levels);
    EncodedLevels encoded;
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot stand in
    // a function that returns Bytes.
    EXPECT_TRUE(EncodeForSave(*levels, kRegionLength, &encoded));
    Bytes expected = rom;
    std::copy(encoded.bytes.begin(), encoded.bytes.end(), expected.begin() + static_cast<std::ptrdiff_t>(kLevStrt));
    return expected;
  }

  // Must stay declared before folder, whose initialiser calls scratch.path(); members are
  // initialised in order of declaration.
  ScratchFolder scratch;
  const std::string folder = scratch.path();
  std::string romPath;
  Bytes rom;
};

// One command line and the model operation it must equal. The words count levels from 1, as users
// do, and the operation counts from 0, so "copy 3 10" goes with Copy(2, 9).
struct LevelRun {
  std::string name;
  std::vector<std::string> words;  // after "level", the ROM going in second place
  LevelOp op;
  bool backup = true;  // a write is preceded by a backup of the ROM as it was
};

class LevelRuns : public LevelCommands, public ::testing::WithParamInterface<LevelRun> {};

TEST_P(LevelRuns, SaveTheLevelsAsTheModelOperationLeavesThem) {
  // The ROM goes in after the subcommand and the remaining words follow it: {"swap", "2", "3",
  // "--no-backup"} runs as level swap <rom> 2 3 --no-backup.
  std::vector<std::string> args{"level", GetParam().words[0], romPath};
  args.insert(args.end(), GetParam().words.begin() + 1, GetParam().words.end());
  const ProgramRun run = RunMirk(args);
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out + run.err, "");
  const Bytes saved = ReadFileBytes(romPath);
  // The operation itself tells whether a write is due, so rows that change nothing need no flag of
  // their own.
  const bool written = !GetParam().op.Touched().Empty();
  if (written) {
    EXPECT_EQ(saved, SavedAfter(GetParam().op));
    // Guards the comparison above: if the operation happened to leave the demo ROM as it was, a
    // mirk that wrote nothing would pass too.
    EXPECT_NE(saved, rom);
  } else {
    EXPECT_EQ(saved, rom) << "an operation that changes nothing writes nothing";
  }
  const std::string backups = BackupFolderOf(romPath);
  // Exactly one backup, equal to the ROM before the run. In the other case not even an empty
  // backups folder may appear.
  if (written && GetParam().backup) {
    const std::vector<std::string> entries = BackupEntries(backups);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(ReadFileBytes(backups + "/" + entries[0]), rom);
  } else {
    EXPECT_FALSE(FileExists(backups));
  }
}

// The row's name becomes the end of the test's name, so it must be unique among the rows and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Mirk, LevelRuns,
    ::testing::Values(LevelRun{"CopyForward", {"copy", "3", "10"}, LevelOp::Copy(2, 9)},
                      LevelRun{"CopyLastOverFirst", {"copy", "50", "1"}, LevelOp::Copy(49, 0)},
                      LevelRun{"SwapFirstAndLast", {"swap", "1", "50"}, LevelOp::Swap(0, 49)},
                      LevelRun{"MoveForward", {"move", "2", "9"}, LevelOp::Move(1, 8)},
                      LevelRun{"MoveBack", {"move", "40", "5"}, LevelOp::Move(39, 4)},
                      LevelRun{"Clear", {"clear", "7"}, LevelOp::Clear(6)},
                      LevelRun{"OptionsAnywhere", {"clear", "--preset", "original", "12"}, LevelOp::Clear(11)},
                      LevelRun{"NoBackup", {"swap", "2", "3", "--no-backup"}, LevelOp::Swap(1, 2), false},
                      LevelRun{"CopyOntoItself", {"copy", "4", "4"}, LevelOp::Copy(3, 3)},
                      LevelRun{"MoveToItself", {"move", "50", "50"}, LevelOp::Move(49, 49)}),
    [](const ::testing::TestParamInfo<LevelRun>& row) { return row.param.name; });

TEST_F(LevelCommands, ACopyThatNoLongerFitsIsRefusedWithBothNumbers) {
  // A region exactly as long as the demo's stream, and the level of most bits over that of fewest.
  auto levels = Levels();
  // ends[i] is the bit at which level i ends in the stream, so a level's size is its end less the
  // end of the level before; level 0 has none before it and starts at 0. With ends of 100, 250 and
  // 300 the sizes are 100, 150 and 50, which makes level 1 the largest and level 2 the smallest.
  int32_t ends[kLevelCount];
  const int32_t total = levels->Encode(nullptr, 0, ends);
  int largest = 0, smallest = 0;
  for (int i = 1; i < kLevelCount; ++i) {
    const int32_t bits = ends[i] - ends[i - 1];
    if (bits > ends[largest] - (largest == 0 ? 0 : ends[largest - 1])) largest = i;
    if (bits < ends[smallest] - (smallest == 0 ? 0 : ends[smallest - 1])) smallest = i;
  }
  // Bits rounded up to whole bytes: 801 bits need 101 bytes. At most 7 bits are left spare.
  const int32_t region = (total + 7) / 8;
  auto copied = Levels(region);
  LevelOp::Copy(largest, smallest).Apply(*copied);
  EncodedLevels encoded;
  // The model has to refuse the copy as well, or the run below would test nothing. encoded.bits is
  // still used after the refusal, for the number expected in the message.
  ASSERT_FALSE(EncodeForSave(*copied, region, &encoded));

  char offsets[64];
  // Five hexadecimal numbers without a prefix. Only the second, the end of the level data, differs
  // from the original offsets; it is what makes the region too short for the copy.
  std::snprintf(offsets, sizeof offsets, "%X,%X,%X,%X,%X", kOriginalOffsets.LevStrt,
                kOriginalOffsets.LevStrt + region, kOriginalOffsets.Graphic, kOriginalOffsets.Palette,
                kOriginalOffsets.TstLvlNum);
  const ProgramRun run = RunMirk({"level", "copy", romPath, std::to_string(largest + 1), std::to_string(smallest + 1),
                               "--offsets", offsets});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err, "mirk: " + romPath + ": Maps cannot be compressed to a small enough size. Maps compress to " +
                         std::to_string(encoded.bits) + " bits. Maximum is " + std::to_string(region * 8) + " bits.\n");
  EXPECT_EQ(ReadFileBytes(romPath), rom);
}

TEST_F(LevelCommands, UnreadableAndTooShortRomsAreReportedAndKept) {
  const std::string missing = folder + "/missing.nes";
  const ProgramRun none = RunMirk({"level", "swap", missing, "1", "1"});
  EXPECT_EQ(none.exitStatus, 1);
  EXPECT_EQ(none.err, "mirk: " + missing + ": cannot open (No such file or directory)\n")
      << "also an operation that changes nothing reads the ROM";

  const std::string tiny = folder + "/tiny.nes";
  WriteFileBytes(tiny, "abcde", 5);
  const ProgramRun run = RunMirk({"level", "clear", tiny, "1", "--preset", "original"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err, "mirk: " + tiny + ": The level data region lies beyond the end of the ROM file. "
                     "The ROM file was not changed.\n");
  EXPECT_EQ(ReadFileBytes(tiny), (Bytes{'a', 'b', 'c', 'd', 'e'}));
}

// The names and bytes of the files in a folder.
std::vector<std::pair<std::string, Bytes>> FolderFiles(const std::string& path) {
  // Names are kept with contents, so comparing two results shows a file added, removed, renamed or
  // rewritten.
  std::vector<std::pair<std::string, Bytes>> files;
  for (const std::string& name : FolderEntries(path)) files.emplace_back(name, ReadFileBytes(path + "/" + name));
  return files;
}

// A run that cannot write the ROM finds so before it makes a backup: ten of them leave the
// backups of earlier runs as they were, none pushed out by copies of one state.
TEST_F(LevelCommands, FailedRunsLeaveTheBackupsAsTheyWere) {
  const std::string backups = BackupFolderOf(romPath);
  // Clearing two different levels changes the ROM each time, so each run leaves a backup of its
  // own.
  for (const char* level : {"3", "4"}) ASSERT_EQ(RunMirk({"level", "clear", romPath, level}).exitStatus, 0);
  ASSERT_EQ(BackupEntries(backups).size(), 2u);
  const auto before = FolderFiles(backups);  // the two backups and their record of the order made
  const Bytes saved = ReadFileBytes(romPath);

  // Read-only: as root, permissions would not stop the write, so mirk runs as nobody, who may
  // read the ROM and write its backups folder but not the ROM.
  ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
  // Anyone may write here, so a backup made before the ROM was found unwritable would succeed and
  // show up in the comparison below.
  ASSERT_EQ(::chmod(backups.c_str(), 0777), 0);
  ASSERT_EQ(::chmod(romPath.c_str(), 0444), 0);
  Bytes level(kLevelFileSize);
  ExportLevelRecord(Levels()->Level(9), level.data());
  WriteFileBytes(folder + "/ten.mirk", level.data(), level.size());
  const std::string mirk = BuiltProgram("mirk");
  for (int run = 0; run < 10; ++run) {
    std::vector<std::string> args{"level", "copy", romPath, "7", "12"};
    // Odd runs import and even runs copy, so both commands that write levels are tried five times
    // each.
    if (run % 2 == 1) args = {"import", romPath, "--level", "2", folder + "/ten.mirk"};
    args.insert(args.begin(), mirk);
    // Without root the 0444 mode already binds the user running the tests, and mirk is started
    // directly. RunProgram takes the program apart from its arguments, hence the begin() + 1.
    const ProgramRun failed =
        ::geteuid() == 0
            ? RunProgram("setpriv", [&] {
                std::vector<std::string> asNobody{"--reuid=65534", "--regid=65534", "--clear-groups"};
                asNobody.insert(asNobody.end(), args.begin(), args.end());
                return asNobody;
              }())
            : RunProgram(mirk, std::vector<std::string>(args.begin() + 1, args.end()));
    EXPECT_EQ(failed.exitStatus, 1);
    EXPECT_EQ(failed.err, "mirk: " + romPath +
                              ": Unable to open ROM for writing. Make sure ROM is not marked as read-only. "
                              "(Permission denied)\n");
  }
  EXPECT_EQ(FolderFiles(backups), before);
  EXPECT_EQ(ReadFileBytes(romPath), saved);

  // Too short for its level data region.
  ASSERT_EQ(::chmod(romPath.c_str(), 0644), 0);
  // The file now ends 100 bytes into the level data. It can be opened for writing again, so this
  // run fails for its length and not for its permissions.
  ASSERT_EQ(::truncate(romPath.c_str(), kOriginalOffsets.LevStrt + 100), 0);
  const Bytes cut = ReadFileBytes(romPath);
  for (int run = 0; run < 10; ++run) {
    const ProgramRun failed = RunMirk({"level", "copy", romPath, "7", "12", "--preset", "original"});
    EXPECT_EQ(failed.exitStatus, 1);
    EXPECT_NE(failed.err.find("lies beyond the end of the ROM file"), std::string::npos) << failed.err;
  }
  EXPECT_EQ(FolderFiles(backups), before);
  EXPECT_EQ(ReadFileBytes(romPath), cut);
}

// Two writers at once: each holds the ROM's lock from its read to its write, so both changes
// are in the file, or one run is refused with a message; never is one lost.
TEST_F(LevelCommands, TwoWritersAtOnceLoseNoChange) {
  // Whether the two runs overlap depends on timing, so the race is tried several times, each from
  // the unedited ROM with no backups.
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    WriteFileBytes(romPath, rom.data(), rom.size());
    RemoveAll(BackupFolderOf(romPath));
    // launch::async starts each run on its own thread at once; a deferred one would only start at
    // get(), after the other, and there would be no race.
    auto copy = std::async(std::launch::async, [&] { return RunMirk({"level", "copy", romPath, "7", "12"}); });
    auto clear = std::async(std::launch::async, [&] { return RunMirk({"level", "clear", romPath, "40"}); });
    const ProgramRun copied = copy.get();
    const ProgramRun cleared = clear.get();
    const Bytes now = ReadFileBytes(romPath);
    auto levels = std::make_unique<LevelSet>();
    levels->Decode(&now[kLevStrt], kRegionLength);
    // A cleared level taken from a reset set, so the expected cells do not depend on the ROM's
    // contents.
    auto cleanLevel = std::make_unique<LevelSet>();
    cleanLevel->Reset();
    LevelOp::Clear(39).Apply(*cleanLevel);
    const auto busy = [](const ProgramRun& run) {
      return run.exitStatus == 1 && run.err.find("Another program is writing the ROM.") != std::string::npos;
    };
    EXPECT_TRUE(copied.exitStatus == 0 || busy(copied)) << copied.err;
    EXPECT_TRUE(cleared.exitStatus == 0 || busy(cleared)) << cleared.err;
    const auto original = Levels();
    if (copied.exitStatus == 0) {
      // The copy writes level 12 and the clear level 40, so neither hides the other's result and
      // each can be checked alone.
      EXPECT_EQ(std::memcmp(levels->Level(11).cells, original->Level(6).cells, sizeof original->Level(6).cells), 0)
          << "the copy is in the file";
    }
    if (cleared.exitStatus == 0) {
      EXPECT_EQ(std::memcmp(levels->Level(39).cells, cleanLevel->Level(39).cells, sizeof cleanLevel->Level(39).cells), 0)
          << "the clear is in the file";
    }
  }
}

// A writer that holds the ROM's lock longer than mirk waits: mirk says so and changes nothing.
TEST_F(LevelCommands, ALockHeldByAnotherWriterRefusesTheRun) {
  const int other = ::open(romPath.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  // flock ties the lock to this open of the file, so it conflicts with mirk's own open and lasts
  // until the close after the run.
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  const ProgramRun run = RunMirk({"level", "clear", romPath, "40"});
  ::close(other);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err, "mirk: " + romPath +
                         ": Another program is writing the ROM. Try again when it has finished. "
                         "The ROM file was not changed.\n");
  EXPECT_EQ(ReadFileBytes(romPath), rom);
  EXPECT_FALSE(FileExists(BackupFolderOf(romPath)));
}

// The thumbnail of a block's 4 x 4 square: the colour met most often, the earlier on a tie.
uint32_t ThumbnailColour(const Bytes& sheet, int kind, int squareX, int squareY) {
  std::map<uint32_t, int> counts;
  uint32_t most = 0;
  // The sheet is 160 pixels wide with 3 bytes each, and the 16-pixel blocks lie side by side. For
  // kind 3 and square (2, 1), x runs from 56 to 59 and y from 4 to 7, starting at byte 3 * (160 *
  // 4 + 56) = 2088.
  for (int y = 4 * squareY; y < 4 * squareY + 4; ++y) {
    for (int x = 16 * kind + 4 * squareX; x < 16 * kind + 4 * squareX + 4; ++x) {
      const unsigned char* p = &sheet[static_cast<std::size_t>(3 * (160 * y + x))];
      const uint32_t colour = uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
      // Seeds the choice with a colour that is really in the square, instead of the 0 it was
      // initialised with.
      if (counts.empty()) most = colour;
      // Strictly greater, so a tie goes to the colour that reached the count first: A B B A gives
      // B.
      if (++counts[colour] > counts[most]) most = colour;
    }
  }
  return most;
}

struct OverviewRun {
  std::vector<std::string> options;
  int columns;
};

class RenderAll : public LevelCommands, public ::testing::WithParamInterface<OverviewRun> {};

TEST_P(RenderAll, DrawsEveryLevelAsAThumbnailInItsPlaceOfTheGrid) {
  const int columns = GetParam().columns;
  // Rounded up, so a partly filled last row counts: 50 levels in 7 columns take 8 rows and leave 6
  // places empty.
  const int rows = (kLevelCount + columns - 1) / columns;
  std::vector<std::string> args{"render", romPath, "--all", "--out", folder + "/all.png"};
  args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
  const ProgramRun run = RunMirk(args);
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out + run.err, "");
  const Picture picture = ReadPng(folder + "/all.png");
  EXPECT_TRUE(picture.palette);
  // A thumbnail is 28 by 14 cells at 4 pixels a cell, with 2 pixels between neighbours and none at
  // the outer edge. Five columns give 5 * 112 + 4 * 2 = 568.
  ASSERT_EQ(picture.width, columns * 112 + (columns - 1) * 2);
  ASSERT_EQ(picture.height, rows * 56 + (rows - 1) * 2);
  ASSERT_EQ(picture.pixels.size(), std::size_t(3) * picture.width * picture.height);

  Bytes sheet(kSheetPixelBytes);
  DecodeSheetPixels(&rom[kOriginalOffsets.Graphic], &rom[kOriginalOffsets.Palette], sheet.data());
  auto levels = Levels();
  for (int py = 0; py < picture.height; ++py) {
    for (int px = 0; px < picture.width; ++px) {
      // 114 and 58 are a thumbnail plus its gap. Pixel column 230 is in grid column 2 at x = 2; an
      // x of 112 or 113 is in the gap.
      const int column = px / 114, row = py / 58, x = px % 114, y = py % 58;
      const int level = row * columns + column;
      uint32_t expected = 0x606060;  // gaps and the empty places after level 50
      // The level test must come before GetCell, since the empty places of the last row have
      // indexes past the last level.
      if (x < 112 && y < 56 && level < kLevelCount) {
        expected = ThumbnailColour(sheet, levels->GetCell(level, x / 4, y / 4), x % 4, y % 4);
      }
      const unsigned char* p = &picture.pixels[3 * (std::size_t(py) * picture.width + px)];
      ASSERT_EQ(uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2], expected)
          << "pixel " << px << "," << py << " of level index " << level;
    }
  }
}

// Covers the default of 5, both ways of writing the option, a single column and a single row.
// Seven does not divide 50, so that row also checks the empty places.
INSTANTIATE_TEST_SUITE_P(Mirk, RenderAll,
                         ::testing::Values(OverviewRun{{}, 5}, OverviewRun{{"--columns", "1"}, 1},
                                           OverviewRun{{"--columns=7"}, 7}, OverviewRun{{"--columns", "50"}, 50}));

}  // namespace
