// View > Compare With ROM… and Compare With Patch…: the framed cells, the status line, F7 and
// Shift+F7, and the end of a comparison.
#include <wx/menu.h>
#include <wx/statusbr.h>

#include <cstdio>
#include <map>
#include <sstream>

#include "editor/compare_view.h"
#include "editor/map_view.h"
#include "gui_support.h"
#include "saving_support.h"
#include "tests/support/run_program.h"

namespace {

using CellsByLevel = std::map<int, std::vector<CellPoint>>;

// The cells `mirk diff` reports, per level index.
CellsByLevel MirkDiffCells(const std::vector<std::string>& arguments) {
  std::vector<std::string> args = {"diff"};
  args.insert(args.end(), arguments.begin(), arguments.end());
  // The options go last, after the caller's ROM paths or its --patch pair.
  args.insert(args.end(), {"--preset", "expanded"});
  const ProgramRun run = RunMirk(args);
  // Exit status 1 stands for "differences found", so each caller must pass inputs that differ. It
  // is an EXPECT because gtest's ASSERT macros need a function that returns void.
  EXPECT_EQ(run.exitStatus, 1) << run.err;
  CellsByLevel cells;
  std::istringstream lines(run.out);
  // A cell line belongs to the last level heading above it. One that came before any heading would
  // land under key -1 and make the comparison of the maps fail.
  int level = -1;
  for (std::string line; std::getline(lines, line);) {
    int number = 0, x = 0, y = 0;
    // The headings count levels from 1 and the map's keys from 0: "Level 40:" gives key 39.
    if (std::sscanf(line.c_str(), "Level %d:", &number) == 1) level = number - 1;
    if (std::sscanf(line.c_str(), "  (%d, %d)", &x, &y) == 2) cells[level].push_back(CellPoint{x, y});
  }
  return cells;
}

// The cells the map view frames on every level, each level shown in turn.
CellsByLevel FramedCells() {
  CellsByLevel cells;
  for (int level = 0; level < kLevelCount; ++level) {
    Frame().SetLevel(level, false);
    const std::vector<CellPoint> marked = Frame().MapView()->MarkedCells();
    // The comparison's own answer for the level must agree with what the map view frames there.
    EXPECT_EQ(Frame().Comparison().LevelDiffers(level), !marked.empty()) << level;
    // A level without frames gets no entry, just as MirkDiffCells makes one only on a cell line;
    // otherwise the two maps could not be equal. The last level stays shown afterwards.
    if (!marked.empty()) cells[level] = marked;
  }
  return cells;
}

wxString StatusText() { return Frame().GetStatusBar()->GetStatusText(); }

// hack-base.nes, and hack.nes loaded: the same ROM with cells of levels 2 and 40 painted, a group
// sprite of level 7 moved and level 50 cleared.
class CompareViewTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    base = LoadGeneratedRom(5, "hack-base.nes");
    // Loaded second, so this is the ROM left open when a test begins, with hack-base.nes as the
    // file to compare it with.
    hack = LoadGeneratedRom(5, "hack.nes", [](LevelSet& levels) {
      // One kind further, wrapping at kTileKinds, keeps the cell a valid tile kind and makes it
      // differ from the base.
      levels.Level(1).cells[0][0] = static_cast<uint8_t>((levels.Level(1).cells[0][0] + 1) % kTileKinds);
      levels.Level(1).cells[5][2] = static_cast<uint8_t>((levels.Level(1).cells[5][2] + 1) % kTileKinds);
      // Cells are indexed by row, then column: this is cell (26, 9).
      levels.Level(39).cells[9][26] = static_cast<uint8_t>((levels.Level(39).cells[9][26] + 1) % kTileKinds);
      // Three rows down, wrapping within rows 0 to 12: row 11 goes to 14 % 13 = 1. No row maps
      // onto itself.
      levels.Level(6).groupY[0] = static_cast<uint8_t>((levels.Level(6).groupY[0] + 3) % 13);
      levels.Level(49).groupCount = 1;
      levels.Level(49).groupX[0] = 0, levels.Level(49).groupY[0] = 0;
      levels.Level(49).singleX = 0, levels.Level(49).singleY = 1;
      for (auto& row : levels.Level(49).cells) std::fill(std::begin(row), std::end(row), uint8_t{0});
    });
  }

  std::string Path(const wxString& path) const { return std::string(path.fn_str()); }

  wxString base, hack;
};

TEST_F(CompareViewTest, FramedCellsAreThoseOfMirkDiffAndFollowEdits) {
  FileSelectorAnswers answers({base});
  SendCommand(kIdCompareWithRom);
  ASSERT_TRUE(Frame().Comparison().Comparing());
  const CellsByLevel expected = MirkDiffCells({Path(base), Path(hack)});
  // Levels 2, 7, 40 and 50, the four that SetUp altered.
  ASSERT_EQ(expected.size(), 4u);
  EXPECT_EQ(FramedCells(), expected);
  std::size_t cells = 0;
  for (const auto& level : expected) cells += level.second.size();
  EXPECT_EQ(StatusText(), wxString::Format("%zu cells in 4 levels differ from hack-base.nes", cells));

  // Painted back as it was, the cell of level 40 no longer differs; a new cell of level 3 does.
  ChangeCell(39, 26, 9);
  // With the call above, this makes kTileKinds - 1 changes. SetUp had already moved the cell on by
  // one, so steps of one kind bring it full circle to the base's kind.
  for (int i = 0; i < kTileKinds - 2; ++i) ChangeCell(39, 26, 9);
  EXPECT_FALSE(Frame().Comparison().LevelDiffers(39));
  ChangeCell(2, 0, 0);
  Frame().SetLevel(2, false);
  EXPECT_EQ(Frame().MapView()->MarkedCells(), (std::vector<CellPoint>{{0, 0}}));
  // The totals stand: level 40 lost its only differing cell and level 3 gained one, so both the
  // cell count and the level count come out as before.
  EXPECT_EQ(StatusText(), wxString::Format("%zu cells in 4 levels differ from hack-base.nes", cells));
  SaveScreenshot("compare-level-3");
}

TEST_F(CompareViewTest, NextAndPreviousDifferenceGoRoundTheLevelsThatDiffer) {
  FileSelectorAnswers answers({base});
  SendCommand(kIdCompareWithRom);
  // Level index 0 does not differ, so the first step must skip ahead to index 1; the fifth wraps
  // from 49 back to 1.
  Frame().SetLevel(0, false);
  std::vector<int> shown;
  for (int i = 0; i < 5; ++i) {
    SendCommand(kIdNextDifference);
    shown.push_back(Frame().CurrentLevel());
  }
  EXPECT_EQ(shown, (std::vector<int>{1, 6, 39, 49, 1}));
  SendCommand(kIdPreviousDifference);
  EXPECT_EQ(Frame().CurrentLevel(), 49);
  EXPECT_TRUE(Frame().GetMenuBar()->FindItem(kIdNextDifference)->GetItemLabel().EndsWith("\tF7"));
  EXPECT_TRUE(Frame().GetMenuBar()->FindItem(kIdPreviousDifference)->GetItemLabel().EndsWith("\tShift+F7"));
}

TEST_F(CompareViewTest, StopComparingOrAnotherRomEndsIt) {
  {
    FileSelectorAnswers answers({base});
    SendCommand(kIdCompareWithRom);
  }
  SendCommand(kIdStopComparing);
  EXPECT_FALSE(Frame().Comparison().Comparing());
  // FramedCells also checks on every level that LevelDiffers now says no.
  EXPECT_TRUE(FramedCells().empty());
  EXPECT_FALSE(Frame().GetMenuBar()->IsEnabled(kIdNextDifference));
  {
    FileSelectorAnswers answers({base});
    SendCommand(kIdCompareWithRom);
  }
  ASSERT_TRUE(Frame().Comparison().Comparing());
  LoadGeneratedRom(5, "other.nes");
  EXPECT_FALSE(Frame().Comparison().Comparing());
  EXPECT_TRUE(FramedCells().empty());
}

TEST_F(CompareViewTest, APatchFramesWhatItWouldChange) {
  const std::string patch = Path(PathInTestFolder("hack.bps"));
  ASSERT_EQ(RunMirk({"patch", "create", Path(base), Path(hack), patch}).exitStatus, 0);
  const CellsByLevel expected = MirkDiffCells({Path(base), "--patch", patch});
  // The patch is compared against the open ROM, so the base must replace hack.nes, which SetUp
  // left open.
  LoadGeneratedRom(5, "hack-base.nes");
  FileSelectorAnswers answers({wxString(patch)});
  SendCommand(kIdCompareWithPatch);
  ASSERT_TRUE(Frame().Comparison().Comparing());
  EXPECT_EQ(FramedCells(), expected);
  EXPECT_TRUE(StatusText().EndsWith(" in 4 levels differ from hack.bps")) << StatusText();
}

TEST_F(CompareViewTest, ADamagedPatchIsRefusedWithAMessage) {
  const wxString junk = PathInTestFolder("junk.ips");
  // An IPS file begins with the text "PATCH", which a run of equal bytes cannot.
  WriteFileBytes(junk, std::vector<uint8_t>(64, 0xAB));
  FileSelectorAnswers answers({junk});
  ShownMessage shown;
  wxTEST_DIALOG(SendCommand(kIdCompareWithPatch), ExpectMessageBox(wxID_OK, &shown));
  EXPECT_EQ(shown.caption, "Error");
  EXPECT_TRUE(shown.message.Contains("junk.ips")) << shown.message;
  EXPECT_FALSE(Frame().Comparison().Comparing());
}

}  // namespace
