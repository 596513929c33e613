// mirk import --text and mirk replace, run as a user runs them: a level's text round trip, texts
// refused with their line and column, and replaces saved as the editor would save the same
// painting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/rom_backup.h"
#include "demo/demo_rom.h"
#include "level/cell_edits.h"
#include "rom/rom_offsets.h"
#include "rom/rom_write.h"
#include "tests/support/files.h"
#include "tests/support/run_program.h"

namespace {

using Bytes = std::vector<unsigned char>;

const std::size_t kLevStrt = static_cast<std::size_t>(kOriginalOffsets.LevStrt);
// In bytes, with LevStop as the exclusive end; the tests multiply it by 8 to get the maximum in
// bits that the program prints.
const int32_t kRegionLength = kOriginalOffsets.LevStop - kOriginalOffsets.LevStrt;

// Gives each test its own folder with a fresh demo ROM in it. `rom` keeps the bytes as they were
// before any command ran, so a test can compare the file on disk with it, either unchanged or with
// expected levels put in by Saved.
class CellCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    rom = MakeDemoRom();
    romPath = scratch.Path("demo.nes");
    WriteFileBytes(romPath, rom);
  }

  std::unique_ptr<LevelSet> Levels() const {
    auto levels = std::make_unique<LevelSet>();
    // Decodes the copy in memory, not the file, so the levels are those from before the command
    // even when this is called after a run.
    levels->Decode(&rom[kLevStrt], kRegionLength);
    return levels;
  }

  // The ROM as the editor saves `levels` into it.
  Bytes Saved(LevelSet& levels, int32_t regionLength = kRegionLength) const {
    EncodedLevels encoded;
    // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
    EXPECT_TRUE(EncodeForSave(levels, regionLength, &encoded));
    Bytes expected = rom;
    // Only the encoded bytes are replaced; whatever follows them keeps its old value. Comparing
    // the whole file with this result therefore also fails if the program touches anything beyond
    // the encoded levels.
    std::copy(encoded.bytes.begin(), encoded.bytes.end(), expected.begin() + static_cast<std::ptrdiff_t>(kLevStrt));
    return expected;
  }

  // `level` counts from 1, as on the command line, while LevelSet counts from 0: Dump(3) shows
  // what the tests reach as level 2.
  std::string Dump(int level) const {
    const ProgramRun run = RunMirk({"dump", romPath, "--level", std::to_string(level)});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    return run.out;
  }

  // A refused run names the file and the fault, and leaves the ROM and its backups alone.
  void ExpectRefused(const std::vector<std::string>& args, const std::string& message,
                     const RunOptions& options = {}) const {
    const ProgramRun run = RunMirk(args, options);
    EXPECT_EQ(run.exitStatus, 1);
    // The whole error output is compared, so an extra line fails the test as a wrong message does.
    EXPECT_EQ(run.err, message);
    EXPECT_EQ(ReadFileBytes(romPath), rom);
    EXPECT_FALSE(FileExists(BackupFolderOf(romPath)));
  }

  ScratchFolder scratch;
  std::string romPath;
  Bytes rom;
};

// The rows of a dump, without its "Level N" line.
std::string Rows(const std::string& dump) { return dump.substr(dump.find('\n') + 1); }

TEST_F(CellCommands, ADumpImportedIntoAnotherLevelGivesTheSameDump) {
  const std::string level3 = Dump(3);
  const std::string text = scratch.Path("level 3.txt");
  WriteFileText(text, Rows(level3));
  const ProgramRun run = RunMirk({"import", romPath, "--level", "9", "--text", text});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out + run.err, "");
  // Only the rows are compared, since the first lines carry different level numbers.
  EXPECT_EQ(Rows(Dump(9)), Rows(level3));
  EXPECT_EQ(BackupEntries(BackupFolderOf(romPath)).size(), 1u);

  // The ROM holds what the editor's save of the same level gives.
  auto levels = Levels();
  LevelGrid grid;
  // ParseLevelText and LevelFromGrid return the fault as text; an empty string means that there is
  // none.
  ASSERT_EQ(ParseLevelText(Rows(level3), &grid), "");
  // Index 8 is the level that the command calls 9.
  ASSERT_EQ(LevelFromGrid(grid, &levels->Level(8)), "");
  EXPECT_EQ(ReadFileBytes(romPath), Saved(*levels));

  // Straight from a dump, its "Level N" line and all, on standard input.
  const std::string piped = scratch.Path("dump of 12.txt");
  WriteFileText(piped, Dump(12));
  RunOptions fromFile;
  fromFile.standardInput = piped;
  // A text file name of "-" makes the command read standard input, which the run options connect
  // to the dump file.
  const ProgramRun fromInput = RunMirk({"import", romPath, "--level", "40", "--text", "-", "--no-backup"}, fromFile);
  ASSERT_EQ(fromInput.exitStatus, 0) << fromInput.err;
  EXPECT_EQ(Rows(Dump(40)), Rows(Dump(12)));
}

struct RefusedText {
  std::string name;
  std::string text;
  std::string fault;  // after "mirk: FILE: "
};

// GoogleTest finds this by argument-dependent lookup and uses it to show a failing parameter by
// its name.
void PrintTo(const RefusedText& c, std::ostream* out) { *out << c.name; }

class RefusedTexts : public CellCommands, public ::testing::WithParamInterface<RefusedText> {};

// A level of the demo ROM as text, with one cell changed.
std::string LevelTextWith(int x, int y, char kind) {
  auto levels = std::make_unique<LevelSet>();
  const Bytes image = MakeDemoRom();
  levels->Decode(&image[kLevStrt], kRegionLength);
  std::string text;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column)
      text += column == x && row == y ? kind : static_cast<char>('0' + levels->GetCell(2, column, row));
    // With its line break each row takes 29 characters. The cases below count on this: substr(29)
    // drops the first line, and erase(30, 1) takes one cell out of the second, leaving it 27.
    text += '\n';
  }
  return text;
}

TEST_P(RefusedTexts, NameTheirLineAndColumnAndWriteNothing) {
  // The same text goes in by file name and then by standard input; only the source named before
  // the fault may differ.
  const std::string file = scratch.Path("level.txt");
  WriteFileText(file, GetParam().text);
  ExpectRefused({"import", romPath, "--level", "5", "--text", file}, "mirk: " + file + ": " + GetParam().fault + "\n");
  RunOptions piped;
  piped.standardInput = file;
  ExpectRefused({"import", romPath, "--level", "5", "--text", "-"}, "mirk: standard input: " + GetParam().fault + "\n",
                piped);
}

// The demo's level 3 has its single sprite at line 13, column 2: a 9 further up is the first,
// and that one the second.
INSTANTIATE_TEST_SUITE_P(
    Mirk, RefusedTexts,
    ::testing::Values(
        RefusedText{"NotACellKind", LevelTextWith(6, 1, '+'), "line 2, column 7: '+' is not a cell kind (0 to 9)"},
        RefusedText{"ASecondNine", LevelTextWith(20, 4, '9'),
                    "line 13, column 2: the level has 2 single sprites (kind 9); it needs exactly one"},
        RefusedText{"NoNine", LevelTextWith(1, 12, '0'), "the level has no single sprite (kind 9); it needs exactly one"},
        RefusedText{"AShortLine", LevelTextWith(0, 0, '0').erase(30, 1), "line 2, column 28: the line has 27 cells; line 1 has 28"},
        RefusedText{"TooFewLines", LevelTextWith(0, 0, '0').substr(29), "the text has 13 lines of cells; a level has 14"},
        RefusedText{"Empty", "", "the text holds no cells"}),
    [](const ::testing::TestParamInfo<RefusedText>& row) { return row.param.name; });

TEST_F(CellCommands, ATextThatCannotBeReadWritesNothing) {
  const std::string missing = scratch.Path("missing.txt");
  ExpectRefused({"import", romPath, "--level", "5", "--text", missing},
                "mirk: " + missing + ": cannot open (No such file or directory)\n");
}

TEST_F(CellCommands, ReplaceInOneLevelPrintsItAndSavesAsTheEditorWould) {
  auto levels = Levels();
  // The expected result comes from applying the same replacement directly to the decoded levels;
  // index 2 is the command's level 3.
  const PaintOutcome outcome = ApplyPaints(*levels, 2, ReplacePaints(ShownGrid(*levels, 2), 2, 5));
  // More than one cell must change, both for the test to mean something and because the expected
  // output below uses the plural "cells".
  ASSERT_GT(outcome.changedCells, 1);
  // The bits are counted on a copy, so that `levels` reaches Saved just as ApplyPaints left it.
  auto counted = std::make_unique<LevelSet>(*levels);
  const int32_t levelBits = counted->LevelBits(2);
  const int32_t total = CountLevelBits(*counted);

  const ProgramRun run = RunMirk({"replace", romPath, "--level", "3", "--from", "2", "--to", "5"});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  // The first line gives the bits of the one level, while "Maps compress to" gives the total of
  // the whole set.
  EXPECT_EQ(run.out, "Level 3: " + std::to_string(outcome.changedCells) + " cells, " + std::to_string(levelBits) +
                         " bits\nReplaced " + std::to_string(outcome.changedCells) + " cells in 1 level.\n" +
                         "Maps compress to " + std::to_string(total) + " bits.\nMaximum is " +
                         std::to_string(kRegionLength * 8) + " bits.\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ReadFileBytes(romPath), Saved(*levels));
  EXPECT_EQ(BackupEntries(BackupFolderOf(romPath)).size(), 1u);
}

TEST_F(CellCommands, ReplaceInAllLevelsKeepsTheSpriteRules) {
  auto levels = Levels();
  // Sums the `changed` result of each level, which gives the number of levels changed and not the
  // number of cells.
  int changed = 0;
  for (int level = 0; level < kLevelCount; ++level)
    changed += ApplyPaints(*levels, level, ReplacePaints(ShownGrid(*levels, level), 0, 8)).changed;
  // Without --level the replace runs over all the levels.
  const ProgramRun run = RunMirk({"replace", romPath, "--from", "0", "--to", "8", "--no-backup"});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_NE(run.out.find(" in " + std::to_string(changed) + " levels.\n"), std::string::npos) << run.out;
  EXPECT_EQ(ReadFileBytes(romPath), Saved(*levels));
  const auto saved = std::make_unique<LevelSet>();
  const Bytes image = ReadFileBytes(romPath);
  saved->Decode(&image[kLevStrt], kRegionLength);
  for (int level = 0; level < kLevelCount; ++level) {
    // The saved file is decoded again, so the rules are checked on what was really stored and not
    // just on the expected levels.
    EXPECT_EQ(DescribeGridFault(ShownGrid(*saved, level)), "") << level;
    EXPECT_EQ(saved->Level(level).groupCount, kMaxGroupSprites) << "zeros everywhere: seven group sprites";
  }
  EXPECT_FALSE(FileExists(BackupFolderOf(romPath)));
}

TEST_F(CellCommands, AReplaceThatChangesNothingOrNoLongerFitsWritesNothing) {
  const ProgramRun none = RunMirk({"replace", romPath, "--from", "6", "--to", "6"});
  EXPECT_EQ(none.exitStatus, 0) << none.err;
  // A search backwards from position 0 can match only at the start, so this tests for a prefix.
  // Replacing a kind with itself succeeds and still prints the summary.
  EXPECT_EQ(none.out.rfind("Replaced 0 cells in 0 levels.\n", 0), 0u) << none.out;
  EXPECT_EQ(ReadFileBytes(romPath), rom);
  EXPECT_FALSE(FileExists(BackupFolderOf(romPath)));

  // A level data region just long enough for the levels as they are: a replace that makes them
  // take more bits does not fit.
  auto levels = Levels();
  const int32_t bits = CountLevelBits(*levels);
  // Rounds up to whole bytes: 17 bits would need 3 bytes, which hold 24. Up to 7 bits can be left
  // over, so a replace must exceed `region * 8`, not just `bits`, to be refused.
  const int32_t region = (bits + 7) / 8;
  levels = Levels();
  int level = 0, from = 0, to = 1;
  // Each try paints a fresh copy, so that earlier tries do not add up and the command, which
  // starts from the ROM, meets the same growth.
  const auto grows = [&] {
    auto copy = std::make_unique<LevelSet>(*levels);
    ApplyPaints(*copy, level, ReplacePaints(ShownGrid(*copy, level), from, to));
    return CountLevelBits(*copy) > region * 8;
  };
  // Searches like a counter: `to` moves fastest, then `from`, then `level`, and each `continue`
  // goes back to test the new combination. The loop ends with the first one that outgrows the
  // region.
  while (!grows()) {
    if (++to < kTileKinds) continue;
    to = 0;
    if (++from < kTileKinds) continue;
    from = 0;
    ++level;
    // Stops the test before grows() could be called with a level past the last.
    ASSERT_LT(level, kLevelCount) << "no replace of one level makes the levels larger";
  }
  char offsets[64];
  // The offsets are written in hexadecimal, with only the end of the level data moved. Five
  // numbers of at most 8 digits, four commas and the final zero take 45 characters, so the buffer
  // is large enough.
  std::snprintf(offsets, sizeof offsets, "%X,%X,%X,%X,%X", static_cast<unsigned>(kOriginalOffsets.LevStrt),
                static_cast<unsigned>(kOriginalOffsets.LevStrt + region), static_cast<unsigned>(kOriginalOffsets.Graphic),
                static_cast<unsigned>(kOriginalOffsets.Palette), static_cast<unsigned>(kOriginalOffsets.TstLvlNum));
  const ProgramRun tooLarge = RunMirk({"replace", romPath, "--level", std::to_string(level + 1), "--from",
                                       std::to_string(from), "--to", std::to_string(to), "--offsets", offsets});
  EXPECT_EQ(tooLarge.exitStatus, 1);
  // The maximum must come from the shortened region, which also shows that --offsets was used.
  EXPECT_NE(tooLarge.err.find("Maximum is " + std::to_string(region * 8) + " bits."), std::string::npos)
      << tooLarge.err;
  EXPECT_EQ(ReadFileBytes(romPath), rom);
  EXPECT_FALSE(FileExists(BackupFolderOf(romPath)));
}

}  // namespace
