// The document of the open ROM: steps, undo and redo, unsaved changes, and the bit budget.
#include "document/level_document.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "document/cell_painting.h"
#include "level/level_file.h"
#include "render/tile_pixels.h"
#include "tests/support/files.h"
#include "tests/support/level_sets.h"
#include "tests/support/rom_image.h"

namespace {

// A ROM in the Expanded layout holding `levels`, in a folder of the test's own.
class DocumentTest : public ::testing::Test {
 protected:
  void OpenWith(LevelSet levels) {
    WriteFileBytes(rom, MakeRomImage(levels, std::vector<uint8_t>(kChrBytes, 0),
                                     std::vector<uint8_t>(kPaletteBytes, 0), kExpandedOffsets));
    std::string error;
    ASSERT_TRUE(document.Open(rom, kExpandedOffsets, &error)) << error;
  }

  void Paint(int level, int x, int y, int kind) { PaintCells(document, level, {{x, y, kind}}, "Paint"); }

  ScratchFolder scratch;
  const std::string rom = scratch.Path("game.nes");
  LevelDocument document;
};

// Level 3: a row of kind 1 with the single sprite at column 4, so that every encoding fills the
// tile hidden under it with 1.
LevelSet PlainLevels() {
  LevelSet levels;
  levels.Reset();
  LevelRecord& record = levels.Level(3);
  std::memset(record.cells[6], 1, kColumns);
  record.singleX = 4, record.singleY = 6;
  record.groupX[0] = 20, record.groupY[0] = 10;
  return levels;
}

TEST(LevelBits, EachLevelsShareIsTheSameAsInTheWholeStream) {
  auto levels = std::make_unique<LevelSet>();
  for (unsigned seed = 1; seed <= 20; ++seed) {
    std::mt19937 random(seed);
    MakeEveryCodingLevels(random, levels.get());
    auto whole = std::make_unique<LevelSet>(*levels);
    int32_t ends[kLevelCount];
    const int32_t total = whole->Encode(nullptr, 0, ends);
    int32_t sum = 0;
    for (int l = 0; l < kLevelCount; ++l) {
      auto alone = std::make_unique<LevelSet>(*levels);
      const int32_t bits = alone->LevelBits(l);
      EXPECT_EQ(bits, ends[l] - (l == 0 ? 0 : ends[l - 1])) << "seed " << seed << " level " << l;
      EXPECT_TRUE(SameRecord(alone->Level(l), whole->Level(l))) << "the same hidden tiles rewritten";
      sum += bits;
    }
    EXPECT_EQ(sum, total) << "seed " << seed;
  }
}

TEST_F(DocumentTest, AStrokeIsOneStepUndoneAndRedoneExactly) {
  OpenWith(PlainLevels());
  const LevelRecord before = document.Levels().Level(3);
  document.BeginStep("Paint");
  Paint(3, 4, 6, 6);    // the tile hidden under the single sprite
  Paint(3, 10, 2, 9);   // the single sprite moves away: the hidden 6 comes to light
  Paint(3, 11, 2, 2);
  document.EndStep();
  const LevelRecord after = document.Levels().Level(3);
  ASSERT_EQ(document.Levels().GetCell(3, 4, 6), 6);
  EXPECT_EQ(document.History().Size(), 1u);
  EXPECT_EQ(document.UndoName(), "Paint");
  EXPECT_TRUE(document.IsModified());

  EXPECT_EQ(document.Undo(0), 3) << "shows the level the step changed";
  EXPECT_TRUE(SameRecord(document.Levels().Level(3), before));
  EXPECT_FALSE(document.IsModified()) << "back at the state loaded";
  EXPECT_EQ(document.RedoName(), "Paint");
  EXPECT_EQ(document.Redo(3), 3);
  EXPECT_TRUE(SameRecord(document.Levels().Level(3), after));
  EXPECT_TRUE(document.IsModified());
  EXPECT_EQ(document.Undo(0), 3);
  EXPECT_EQ(document.Undo(0), -1) << "nothing more to undo";
}

TEST_F(DocumentTest, NestedStepsAreOneNamedByTheOuterAndEmptyStepsLeaveNoTrace) {
  LevelSet levels = PlainLevels();
  levels.Level(0).cells[0][3] = 5;
  OpenWith(levels);
  document.BeginStep("Paint");
  Paint(0, 5, 5, 0);  // already 0
  document.EndStep();
  EXPECT_FALSE(document.CanUndo());

  // Levels 0 to 3 imported; level 0 already holds the file, so the step changes 1 to 3. No level
  // is recorded as shown: an undo or redo shows the level shown when the step changed it, else
  // the first level it changed.
  uint8_t file[408] = {};
  ExportLevelRecord(document.Levels().Level(0), file);
  document.BeginStep("Import All Levels");
  for (int level = 0; level < 4; ++level) document.ImportLevel(level, file, sizeof file);
  EXPECT_TRUE(document.IsModified()) << "a step under way counts";
  document.EndStep();
  EXPECT_EQ(document.History().Size(), 1u);
  EXPECT_EQ(document.UndoName(), "Import All Levels");
  EXPECT_EQ(document.Undo(2), 2) << "the level shown when the step changed it";
  EXPECT_EQ(document.Levels().Level(3).cells[6][0], 1);
  EXPECT_EQ(document.Redo(7), 1) << "the first level the step changed";
  EXPECT_EQ(document.Levels().Level(3).cells[6][0], 0);
  EXPECT_EQ(document.Undo(0), 1);
  EXPECT_EQ(document.Redo(3), 3);
}

TEST_F(DocumentTest, ANewStepAfterUndoDropsTheRedoneAndTheSavedStateWithThem) {
  OpenWith(PlainLevels());
  Paint(0, 1, 1, 2);
  document.Undo(0);
  ASSERT_FALSE(document.IsModified());
  Paint(0, 1, 1, 3);
  EXPECT_FALSE(document.CanRedo());
  EXPECT_EQ(document.Undo(0), 0);
  EXPECT_FALSE(document.IsModified());

  Paint(0, 1, 1, 2);
  ASSERT_EQ(document.SaveLevels().status, SaveStatus::Saved);
  document.Undo(0);
  Paint(0, 2, 2, 4);  // the saved state lay on the branch dropped now
  document.Undo(0);
  EXPECT_TRUE(document.IsModified()) << "no undo reaches the file's state any more";
}

// Steps that, taken together, bring the levels back to the file's state leave nothing unsaved,
// whichever way the history is walked; a save in between moves the state compared with.
TEST_F(DocumentTest, StepsThatCancelOutLeaveNothingUnsaved) {
  OpenWith(PlainLevels());
  Paint(0, 1, 1, 2);
  Paint(5, 1, 1, 3);
  Paint(0, 1, 1, 0);
  EXPECT_TRUE(document.IsModified());
  Paint(5, 1, 1, 0);
  EXPECT_FALSE(document.IsModified()) << "four steps, no change";
  EXPECT_TRUE(document.CanUndo());
  document.Undo(0);
  EXPECT_TRUE(document.IsModified());
  document.Redo(0);
  EXPECT_FALSE(document.IsModified());

  Paint(0, 1, 1, 4);
  ASSERT_EQ(document.SaveLevels().status, SaveStatus::Saved);
  Paint(0, 1, 1, 0);
  EXPECT_TRUE(document.IsModified()) << "the loaded state is no longer the file's";
  for (int i = 0; i < 4; ++i) document.Undo(0);
  EXPECT_TRUE(document.IsModified());
  for (int i = 0; i < 3; ++i) document.Redo(0);
  EXPECT_FALSE(document.IsModified()) << "back at the state saved";
}

// Every encoding rewrites hidden tiles; the history takes the rewrite in, so that undo still
// returns to the records exactly as they were before each step, and redo to what was saved.
TEST_F(DocumentTest, UndoPastASaveRestoresTheTilesTheSaveRewrote) {
  OpenWith(PlainLevels());
  document.BeginStep("Paint");
  Paint(3, 4, 6, 6);  // hidden tile 6 under the single sprite
  document.EndStep();
  Paint(3, 0, 0, 2);
  ASSERT_EQ(document.SaveLevels().status, SaveStatus::Saved);
  EXPECT_EQ(document.Levels().Level(3).cells[6][4], 1) << "the save filled the hidden tile";
  EXPECT_FALSE(document.IsModified());

  document.Undo(3);
  EXPECT_EQ(document.Levels().Level(3).cells[6][4], 6) << "as before the step undone";
  EXPECT_TRUE(document.IsModified());
  document.Redo(3);
  EXPECT_EQ(document.Levels().Level(3).cells[6][4], 1) << "as saved";
  EXPECT_FALSE(document.IsModified());
  document.Undo(3);
  document.Undo(3);
  EXPECT_EQ(document.Levels().Level(3).cells[6][4], 1) << "as loaded";
}

TEST_F(DocumentTest, ARewriteBeforeAnUndoneStepBecomesWhatUndoingItReturnsTo) {
  OpenWith(PlainLevels());
  LevelRecord& record = document.EditLevel(3);
  record.cells[6][4] = 5;  // under the single sprite: the next count fills it with 1
  record.cells[0][0] = 3;
  document.EndStep();
  Paint(3, 4, 6, 2);
  document.Undo(3);
  document.CountBits();  // Calculate Bits Used, with the paint waiting to be redone
  ASSERT_EQ(document.Levels().Level(3).cells[6][4], 1);
  document.Redo(3);
  EXPECT_EQ(document.Levels().Level(3).cells[6][4], 2);
  document.Undo(3);
  EXPECT_EQ(document.Levels().Level(3).cells[6][4], 1) << "as the count left it, not as before it";
  document.Undo(3);
  EXPECT_EQ(document.Levels().Level(3).cells[0][0], 0);
  EXPECT_EQ(document.Levels().Level(3).cells[6][4], 1) << "as loaded";
}

TEST_F(DocumentTest, TheBudgetCountsCopiesAndFollowsEveryChange) {
  LevelSet levels;
  std::mt19937 random(4);
  MakeEveryCodingLevels(random, &levels);
  OpenWith(levels);
  document.EditLevel(3).cells[6][4] = 6;
  document.EditLevel(3).singleX = 4, document.EditLevel(3).singleY = 6;
  document.EndStep();
  const LevelRecord shown = document.Levels().Level(3);

  BudgetFigures figures = document.Budget(3);
  EXPECT_TRUE(SameRecord(document.Levels().Level(3), shown)) << "looking rewrites no hidden tile";
  auto copy = std::make_unique<LevelSet>(document.Levels());
  EXPECT_EQ(figures.level, copy->LevelBits(3));
  copy = std::make_unique<LevelSet>(document.Levels());
  EXPECT_EQ(figures.total, CountLevelBits(*copy));
  EXPECT_EQ(figures.budget, 16384 * 8);

  Paint(3, 0, 0, 7);
  Paint(3, 1, 0, 6);
  Paint(9, 27, 13, 5);
  copy = std::make_unique<LevelSet>(document.Levels());
  EXPECT_EQ(document.Budget(3).total, CountLevelBits(*copy));
  document.Undo(3);
  document.Undo(3);
  copy = std::make_unique<LevelSet>(document.Levels());
  EXPECT_EQ(document.Budget(3).total, CountLevelBits(*copy));
  EXPECT_EQ(document.CountBits(), document.Budget(3).total) << "the same counting as a save";
}

// The write check is asked before each write with the ROM's path; a refusal writes nothing and
// keeps the unsaved state and the test level number as they were, so that the next save retries.
TEST_F(DocumentTest, ARefusedWriteLeavesTheFileAndTheStateAsTheyWere) {
  OpenWith(PlainLevels());
  std::vector<std::string> asked;
  bool allow = false;
  document.SetWriteCheck([&](const std::string& path, std::string* reason) {
    asked.push_back(path);
    if (!allow) *reason = "no backup";
    return allow;
  });
  const std::vector<uint8_t> before = ReadFileBytes(rom);

  Paint(0, 1, 1, 2);
  const SaveOutcome levels = document.SaveLevels();
  EXPECT_EQ(levels.status, SaveStatus::NoBackup);
  EXPECT_EQ(levels.reason, "no backup");
  EXPECT_TRUE(document.IsModified());
  const SaveOutcome number = document.WriteTestLevelNumber(7);
  EXPECT_EQ(number.status, SaveStatus::NoBackup);
  EXPECT_EQ(document.LastTestLevel(), 1);
  EXPECT_EQ(ReadFileBytes(rom), before);
  EXPECT_EQ(asked, std::vector<std::string>(2, rom));

  document.Reset();  // the check belongs to the run and stays
  OpenWith(PlainLevels());
  allow = true;
  Paint(0, 1, 1, 2);
  EXPECT_EQ(document.SaveLevels().status, SaveStatus::Saved);
  EXPECT_EQ(document.WriteTestLevelNumber(7).status, SaveStatus::Saved);
  EXPECT_EQ(document.WriteTestLevelNumber(7).status, SaveStatus::NothingToSave) << "not asked";
  EXPECT_EQ(asked.size(), 4u);
}

// Moves the file's modification time `seconds` on.
void MoveModificationTime(const std::string& path, int seconds) {
  struct stat info;
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  timespec times[2] = {info.st_atim, info.st_mtim};
  times[1].tv_sec += seconds;
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// The editor's own writes keep the file its own; another program's change stays noticed until the
// user accepts it, also across a write of the editor's.
TEST_F(DocumentTest, ChangesOnDiskAreThoseOfOtherPrograms) {
  OpenWith(PlainLevels());
  EXPECT_FALSE(document.ChangedOnDisk());
  Paint(3, 0, 0, 7);
  ASSERT_EQ(document.SaveLevels().status, SaveStatus::Saved);
  ASSERT_EQ(document.WriteTestLevelNumber(5).status, SaveStatus::Saved);
  EXPECT_FALSE(document.ChangedOnDisk()) << "the editor's own writes";

  const auto overwrite = [this](std::streamoff at, char byte) {
    std::fstream file(rom, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(at);
    file.put(byte);
  };
  overwrite(kExpandedOffsets.Palette + 3, 'X');  // the same size, another byte of a region
  EXPECT_TRUE(document.ChangedOnDisk());
  document.AcceptDiskState();
  // A byte outside the regions shows through the modification time, which a write moves on (by
  // the next tick of the file system's clock: set here, so as not to wait for it).
  overwrite(1, 'X');
  MoveModificationTime(rom, 1);
  EXPECT_TRUE(document.ChangedOnDisk()) << "outside the regions";
  EXPECT_TRUE(document.ChangedSinceOwnAccess()) << "accepted, but not the editor's own";
  ASSERT_EQ(document.WriteTestLevelNumber(6).status, SaveStatus::Saved);
  EXPECT_TRUE(document.ChangedOnDisk()) << "a write of the editor's does not hide it";
  EXPECT_FALSE(document.ChangedSinceOwnAccess()) << "the file as the editor last wrote it";
  document.AcceptDiskState();
  EXPECT_FALSE(document.ChangedOnDisk());

  std::filesystem::rename(rom, rom + ".away");
  EXPECT_TRUE(document.ChangedOnDisk()) << "removed";
  std::filesystem::create_directory(rom);
  EXPECT_TRUE(document.ChangedOnDisk()) << "a folder in its place";
  std::filesystem::remove(rom);
  std::filesystem::rename(rom + ".away", rom);
  EXPECT_FALSE(document.ChangedOnDisk()) << "back as it was";
  // Another file put in its place, byte for byte the same, its times included.
  const std::string copy = rom + ".copy";
  std::filesystem::copy_file(rom, copy);
  struct stat info;
  ASSERT_EQ(::stat(rom.c_str(), &info), 0);
  const timespec times[2] = {info.st_atim, info.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, copy.c_str(), times, 0), 0);
  std::filesystem::rename(copy, rom);
  EXPECT_TRUE(document.ChangedOnDisk()) << "another file";
  document.AcceptDiskState();

  std::string error;
  ASSERT_TRUE(document.Open(rom, kExpandedOffsets, &error));
  overwrite(2, 'Y');
  ASSERT_TRUE(document.Open(rom, kExpandedOffsets, &error));
  EXPECT_FALSE(document.ChangedOnDisk()) << "a load takes the file as it is";
}

// The check for changes on disk reads what a load reads and no more: a ROM of gigabytes (sparse,
// its regions at the start) costs no more to watch than a real one. What lies outside the regions
// shows through size, time and identity.
TEST_F(DocumentTest, TheDiskCheckOfAHugeRomReadsOnlyItsRegions) {
  OpenWith(PlainLevels());
  constexpr off_t kHuge = off_t{5} << 30;  // 5 GB, beyond 32 bits
  ASSERT_EQ(::truncate(rom.c_str(), kHuge), 0);
  std::string error;
  ASSERT_TRUE(document.Open(rom, kExpandedOffsets, &error)) << error;
  EXPECT_FALSE(document.ChangedOnDisk());

  uint64_t read = 0;
  const std::vector<ByteRange> regions = {{kExpandedOffsets.Palette, 32},
                                          {kExpandedOffsets.Graphic, 640},
                                          {kExpandedOffsets.LevStrt, kLongestStreamBytes},
                                          {kExpandedOffsets.TstLvlNum, 1}};
  const FileStamp stamp = StampFile(rom, regions, &read);
  EXPECT_EQ(stamp.size, static_cast<uint64_t>(kHuge));
  EXPECT_EQ(read, 32u + 640u + static_cast<uint64_t>(kLongestStreamBytes) + 1u);

  {
    std::fstream file(rom, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(kExpandedOffsets.LevStrt + 10);
    file.put('\x5A');
  }
  EXPECT_TRUE(document.ChangedOnDisk()) << "a byte of the level data region";
  document.AcceptDiskState();
  EXPECT_FALSE(document.ChangedOnDisk());
  ASSERT_EQ(::truncate(rom.c_str(), kHuge + 1), 0);
  EXPECT_TRUE(document.ChangedOnDisk()) << "one byte longer";
}

TEST(BudgetLine, TellsTheBitsTheShareAndTheLevel) {
  struct Case { BudgetFigures figures; const char* text; bool fits; };
  const Case cases[] = {
      {{32720, 44048, 612}, "Bits: 32,720 of 44,048 (74%) \u00B7 this level 612", true},
      {{44048, 44048, 1000}, "Bits: 44,048 of 44,048 (100%) \u00B7 this level 1,000", true},
      {{44049, 44048, 87}, "Bits: 44,049 of 44,048 (100%) \u00B7 this level 87", false},
      {{65050, 1048576, 0}, "Bits: 65,050 of 1,048,576 (6%) \u00B7 this level 0", true},
      {{3250, 0, 65}, "Bits: 3,250 of 0 \u00B7 this level 65", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BudgetLineText(c.figures), c.text);
    EXPECT_EQ(c.figures.Fits(), c.fits) << c.text;
  }
}

}  // namespace
