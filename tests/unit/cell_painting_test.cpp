// The document's side of the editing tools: a list of cells painted as one named step, its
// preview, and replacing a kind in a level or in all of them.
#include "document/cell_painting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/level_document.h"
#include "render/tile_pixels.h"
#include "tests/support/files.h"
#include "tests/support/level_sets.h"
#include "tests/support/rom_image.h"

namespace {

// gtest builds a new fixture for each test, so every test opens its own ROM file and starts with
// an unmodified document and no steps left over from another test.
class CellPaintingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto levels = std::make_unique<LevelSet>();
    MakeLevels(levels.get(), 23);
    WriteFileBytes(rom, MakeRomImage(*levels, std::vector<uint8_t>(kChrBytes, 0),
                                     std::vector<uint8_t>(kPaletteBytes, 0), kExpandedOffsets));
    std::string error;
    // A fatal failure here makes gtest skip the test body, so no test runs on a document that did
    // not open.
    ASSERT_TRUE(document.Open(rom, kExpandedOffsets, &error)) << error;
    document.SetChangeListener(this, [this] { ++heard; });
    loaded = std::make_unique<LevelSet>(document.Levels());
    // Reset last, so that the tests count only notifications caused by their own edits and not any
    // from setting up.
    heard = 0;
  }

  // The same cells painted one by one, as by hand, on a copy of the levels.
  std::unique_ptr<LevelSet> ByHand(int level, const CellPaints& paints) const {
    // Works on a copy of the current levels, so it has to be called before the document is
    // painted; the old positions SetCell hands back are not needed.
    auto levels = std::make_unique<LevelSet>(document.Levels());
    for (const CellPaint& paint : paints) {
      int oldX = -1, oldY = -1;
      levels->SetCell(level, paint.x, paint.y, paint.kind, &oldX, &oldY);
    }
    return levels;
  }

  // Members are initialized in this order: rom's path comes from scratch, so scratch must stay
  // above it. Destruction runs in reverse, so the document goes before the folder.
  ScratchFolder scratch;
  const std::string rom = scratch.Path("game.nes");
  LevelDocument document;
  std::unique_ptr<LevelSet> loaded;
  int heard = 0;
};

TEST_F(CellPaintingTest, AFillIsOneNamedStepThatLandsAsByHandAndUndoesExactly) {
  const CellPaints paints = FloodFillPaints(ShownGrid(document.Levels(), 4), {3, 13}, 5);
  // With a single cell the test could not tell one step for the whole list from one step per cell.
  ASSERT_GT(paints.size(), 1u);
  const auto byHand = ByHand(4, paints);
  const PaintPreview preview = PreviewPaints(document, 4, paints);
  EXPECT_TRUE(SameLevels(document.Levels(), *loaded)) << "a preview changes nothing";
  EXPECT_FALSE(document.CanUndo());
  // Taken before painting, because the preview's bitChange is checked below as the total after
  // minus the total before.
  const BudgetFigures before = document.Budget(4);

  const PaintOutcome outcome = PaintCells(document, 4, paints, "Fill");
  EXPECT_TRUE(SameLevels(document.Levels(), *byHand));
  EXPECT_EQ(outcome.changedCells, static_cast<int>(paints.size()));
  EXPECT_TRUE(outcome.changed);
  EXPECT_EQ(document.History().Size(), 1u);
  EXPECT_EQ(document.UndoName(), "Fill");
  EXPECT_TRUE(document.IsModified());
  EXPECT_GT(heard, 0);

  EXPECT_EQ(ShownGrid(document.Levels(), 4), preview.shown) << "what floats is what lands";
  EXPECT_EQ(preview.outcome.changedCells, outcome.changedCells);
  EXPECT_EQ(document.Budget(4).total - before.total, preview.bitChange);

  // Undo reports the level it changed, here the painted level 4.
  EXPECT_EQ(document.Undo(0), 4);
  EXPECT_TRUE(SameLevels(document.Levels(), *loaded));
  EXPECT_FALSE(document.IsModified());
}

TEST_F(CellPaintingTest, PaintingThatChangesNothingLeavesNoStep) {
  const LevelGrid shown = ShownGrid(document.Levels(), 9);
  // The block goes back to the corner it was copied from, (2, 2), so each paint carries the kind
  // its cell already shows.
  const CellPaints same = PastePaints(CopyBlock(shown, {2, 2, 6, 4}), {2, 2});
  const PaintOutcome outcome = PaintCells(document, 9, same, "Paste");
  EXPECT_FALSE(outcome.changed);
  EXPECT_EQ(outcome.changedCells, 0);
  EXPECT_FALSE(document.CanUndo());
  EXPECT_FALSE(document.IsModified());
  EXPECT_EQ(heard, 0);
  EXPECT_EQ(PreviewPaints(document, 9, same).bitChange, 0);
  // Levels count from 0, so kLevelCount is one past the last and the paint has to be turned down
  // without leaving a step.
  EXPECT_FALSE(PaintCells(document, kLevelCount, RectanglePaints(CellRect::Level(), 1), "Rectangle").changed);
  EXPECT_FALSE(document.CanUndo());
}

TEST_F(CellPaintingTest, WithinAStepUnderWayThePaintsJoinItAndTheListenerFollowsEach) {
  // The step is opened by the caller, so both PaintCells calls must add to it instead of recording
  // their own. The second line starts at (9, 3), where the first ended, as in one drag.
  document.BeginStep("Paint");
  PaintCells(document, 2, LinePaints({0, 0}, {9, 3}, 6), "Paint");
  const int afterFirst = heard;
  PaintCells(document, 2, LinePaints({9, 3}, {20, 1}, 6), "Paint");
  EXPECT_GT(afterFirst, 0) << "the budget line follows a stroke";
  EXPECT_GT(heard, afterFirst);
  EXPECT_TRUE(document.IsModified());
  document.EndStep();
  EXPECT_EQ(document.History().Size(), 1u);
  EXPECT_EQ(document.UndoName(), "Paint");
}

TEST_F(CellPaintingTest, ReplaceInAllLevelsIsCountedExactlyAndIsOneStep) {
  // Level -1 stands for all levels. The count's bits foretell the total after the replace, which
  // is compared with the real budget below.
  const ReplaceCount count = CountReplace(document, 2, 7, -1);
  EXPECT_TRUE(SameLevels(document.Levels(), *loaded)) << "counting changes nothing";
  EXPECT_GT(count.cells, 0);
  EXPECT_EQ(count.budget, document.Budget(0).budget);

  EXPECT_EQ(ReplaceKind(document, 2, 7, -1), count.cells);
  EXPECT_EQ(document.Budget(0).total, count.bits);
  EXPECT_EQ(document.History().Size(), 1u);
  EXPECT_EQ(document.UndoName(), "Replace Kind");
  for (int level = 0; level < kLevelCount; ++level) {
    const LevelGrid shown = ShownGrid(document.Levels(), level);
    for (const auto& row : shown)
      for (uint8_t kind : row) ASSERT_NE(kind, 2) << "level " << level;
  }
  document.Undo(0);
  EXPECT_TRUE(SameLevels(document.Levels(), *loaded));
}

TEST_F(CellPaintingTest, ReplaceInOneLevelWithinASelectionLeavesTheRestAlone) {
  const CellRect within{0, 0, 10, 5};
  const CellPaints paints = ReplacePaints(ShownGrid(document.Levels(), 6), 0, 3, &within);
  ASSERT_FALSE(paints.empty());
  // Both the by-hand copy and the count must be taken while the document still holds its old
  // kinds.
  const auto byHand = ByHand(6, paints);
  const ReplaceCount count = CountReplace(document, 0, 3, 6, &within);
  EXPECT_EQ(count.cells, static_cast<int>(paints.size()));
  EXPECT_EQ(ReplaceKind(document, 0, 3, 6, &within), count.cells);
  EXPECT_TRUE(SameLevels(document.Levels(), *byHand));
  EXPECT_EQ(document.Budget(6).total, count.bits);

  EXPECT_EQ(ReplaceKind(document, 4, 4, -1), 0) << "a kind into itself";
  EXPECT_EQ(ReplaceKind(document, 0, 3, kLevelCount), 0) << "no such level";
  // Still the one step from the replace above.
  EXPECT_EQ(document.History().Size(), 1u) << "replaces that change nothing leave no step";
}

}  // namespace
