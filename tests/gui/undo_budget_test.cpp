// Undo and redo through the Edit menu and its keys, unsaved changes that follow the history, and
// the bit budget line under the map.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "document/level_bit_counts.h"
#include "editor/main_frame.h"
#include "editor/map_view.h"
#include "gui_support.h"
#include "level/level_file.h"
#include "saving_support.h"
#include "tests/support/run_program.h"

namespace {

// Drives the running editor as a user would, with mouse events, menu commands and key presses,
// then compares what comes out: the level records in the document, the Edit menu's labels, the
// window title and the budget line. A generated ROM is loaded first to give known cells, strokes
// or an import then add steps to the history, and undo and redo walk through them. The fixture
// supplies the map view and the stroke; the free helpers read the live state of the one
// application object, so a state needed later has to be copied before the next command.
const LevelRecord& Level(int index) { return App().Document().Levels().Level(index); }

wxMenuItem* EditItem(int id) { return Frame().GetMenuBar()->FindItem(id); }

wxString BudgetLine() { return Frame().BudgetText()->GetLabel(); }

// The line is drawn in another colour than a static text's own.
bool BudgetWarns() {
  return Frame().BudgetText()->GetForegroundColour() != wxStaticText::GetClassDefaultAttributes().colFg;
}

class UndoTest : public EditorTest {
 protected:
  static MirkMap& Map() { return *Frame().MapView(); }

  // A stroke on the shown level from cell (x0, y) to cell (x1, y) with kind `kind`.
  static void Drag(int kind, int x0, int x1, int y) {
    // The extra 8 aims at the middle of a 16-pixel cell, so cell 10 is hit at x = 168; this holds
    // only at zoom 1. One move is sent per cell, so no cell of the stroke is skipped. x1 must not
    // be less than x0, or the loop sends no moves.
    Frame().SetCurrentTile(kind);
    SendMouse(&Map(), wxEVT_LEFT_DOWN, 16 * x0 + 8, 16 * y + 8);
    for (int x = x0 + 1; x <= x1; ++x) SendMouse(&Map(), wxEVT_MOTION, 16 * x + 8, 16 * y + 8, true);
    SendMouse(&Map(), wxEVT_LEFT_UP, 16 * x1 + 8, 16 * y + 8);
  }
};

// The single sprite of level 1 stands on a hidden tile 6 at (12, 5), among tiles of kind 1.
wxString LoadSpriteLevel() {
  // The callback fills in the levels that go into the ROM, so these values are the loaded state
  // and not a step to undo. Every cell becomes 1, also the one under the single sprite; the 6
  // comes from HideSix().
  return LoadGeneratedRom(3, "generated.nes", [](LevelSet& levels) {
    LevelRecord& record = levels.Level(0);
    for (auto& row : record.cells) std::fill(std::begin(row), std::end(row), uint8_t{1});
    record.groupCount = 1;
    record.groupX[0] = 2, record.groupY[0] = 2;
    record.singleX = 12, record.singleY = 5;
  });
}

// Cells are indexed row first, so [5][12] is the cell at (12, 5). EndStep() closes the change as a
// history step of its own, so undoing a later stroke leaves the 6 in place.
void HideSix() {
  App().Document().EditLevel(0).cells[5][12] = 6;
  App().Document().EndStep();
}

TEST_F(UndoTest, ADragIsOneStepUndoneAndRedoneWithItsHiddenTiles) {
  LoadSpriteLevel();
  HideSix();
  // A copy, since Level() returns a reference to the record the stroke is about to change.
  const LevelRecord before = Level(0);
  Drag(3, 10, 14, 5);  // over the single sprite: its hidden tile becomes 3
  const LevelRecord after = Level(0);
  ASSERT_EQ(after.cells[5][12], 3);
  // GetCell() reports the sprite as kind 9, while the record's own cell holds the 3 hidden below
  // it.
  EXPECT_EQ(App().Document().Levels().GetCell(0, 12, 5), 9);
  EXPECT_EQ(EditItem(kIdUndo)->GetItemLabel(), "&Undo Paint\tCtrl+Z");
  EXPECT_TRUE(EditItem(kIdUndo)->IsEnabled());
  EXPECT_FALSE(EditItem(kIdRedo)->IsEnabled());

  SendCommand(kIdUndo);
  EXPECT_TRUE(SameRecord(Level(0), before));
  EXPECT_EQ(EditItem(kIdRedo)->GetItemLabel(), "&Redo Paint\tCtrl+Y");
  EXPECT_TRUE(EditItem(kIdRedo)->IsEnabled());
  // With the stroke undone, the next step to undo is the one HideSix() made.
  EXPECT_EQ(EditItem(kIdUndo)->GetItemLabel(), "&Undo Edit Level\tCtrl+Z");
  // Compares the first colour byte of the top left pixels of cells (10, 5) and (20, 5) in an image
  // 448 pixels wide, three bytes a pixel. The stroke covered only columns 10 to 14, so both cells
  // are kind 1 again and must look alike.
  EXPECT_EQ(Map().BackBufferImage().GetData()[3 * (16 * 5 * 448 + 16 * 10)],
            Map().BackBufferImage().GetData()[3 * (16 * 5 * 448 + 16 * 20)])
      << "the map shows the undone cells again";

  SendCommand(kIdRedo);
  EXPECT_TRUE(SameRecord(Level(0), after));
  EXPECT_FALSE(EditItem(kIdRedo)->IsEnabled());
  EXPECT_EQ(EditItem(kIdRedo)->GetItemLabel(), "&Redo\tCtrl+Y");
}

TEST_F(UndoTest, TheKeysUndoAndRedo) {
  LoadSpriteLevel();
  Drag(4, 0, 3, 9);
  const LevelRecord after = Level(0);
  // The simulator's keys go to whichever window has the focus, so the map must have it before the
  // first press.
  Frame().Raise();
  Map().SetFocus();
  PumpEvents(100);
  wxUIActionSimulator input;
  struct Key { int key, modifiers; bool painted; };
  for (const Key k : {Key{'Z', wxMOD_CONTROL, false}, Key{'Y', wxMOD_CONTROL, true},
                      Key{'Z', wxMOD_CONTROL, false}, Key{'Z', wxMOD_CONTROL | wxMOD_SHIFT, true}}) {
    input.Char(k.key, k.modifiers);
    PumpEvents(100);
    EXPECT_EQ(SameRecord(Level(0), after), k.painted) << char(k.key) << " " << k.modifiers;
  }
}

TEST_F(UndoTest, UndoBackToTheStateLoadedOrSavedMeansNoUnsavedChanges) {
  const wxString rom = LoadSpriteLevel();
  EXPECT_EQ(Frame().GetTitle(), "Mirk Toller");
  Drag(2, 0, 1, 0);
  EXPECT_EQ(Frame().GetTitle(), "*Mirk Toller");
  SendCommand(kIdSave);
  EXPECT_EQ(Frame().GetTitle(), "Mirk Toller");
  EXPECT_TRUE(EditItem(kIdUndo)->IsEnabled()) << "a save keeps the history";
  // The unsaved mark depends on the distance from the saved state, not on whether steps remain.
  // Undoing this second stroke returns to the save, one more undo goes behind it and sets the mark
  // again, and a redo clears it.
  Drag(5, 3, 4, 0);
  SendCommand(kIdUndo);
  EXPECT_FALSE(App().Document().IsModified());
  EXPECT_EQ(Frame().GetTitle(), "Mirk Toller");
  SendCommand(kIdUndo);
  EXPECT_EQ(Frame().GetTitle(), "*Mirk Toller") << "before the save";
  SendCommand(kIdRedo);
  EXPECT_TRUE(CloseEditor()) << "no question: the levels are as saved";
}

TEST_F(UndoTest, UndoShowsTheLevelTheStepChangedAndLoadingClearsTheHistory) {
  LoadSpriteLevel();
  Frame().SetLevel(3, false);
  Drag(7, 5, 6, 6);
  Frame().SetLevel(20, false);
  SendCommand(kIdUndo);
  EXPECT_EQ(Frame().CurrentLevel(), 3);
  SendCommand(kIdRedo);
  EXPECT_EQ(Frame().CurrentLevel(), 3);

  LoadGeneratedRom(4, "other.nes");
  EXPECT_FALSE(EditItem(kIdUndo)->IsEnabled());
  EXPECT_FALSE(EditItem(kIdRedo)->IsEnabled());
  EXPECT_EQ(EditItem(kIdUndo)->GetItemLabel(), "&Undo\tCtrl+Z");
}

TEST_F(UndoTest, ImportAllLevelsIsUndoneInOneStep) {
  LoadSpriteLevel();
  const wxString previous = wxGetCwd();
  ASSERT_TRUE(wxSetWorkingDirectory(TestFolder()));
  ASSERT_TRUE(wxFileName::Mkdir("Levels"));
  for (int i = 0; i < 3; ++i) {
    // Level file i is filled with kind i + 2, which is why the third level must read 4 after the
    // import.
    Bytes file(kLevelFileSize, static_cast<uint8_t>(i + 2));
    std::fill(file.begin() + 392, file.end(), 0xFF);
    file[392] = 1, file[393] = 1, file[406] = 3, file[407] = 3;
    WriteFileBytes("Levels/" + LevelFileName(i), file);
  }
  auto before = std::make_unique<LevelSet>(App().Document().Levels());
  ShownMessage missing;
  wxTEST_DIALOG(SendCommand(kIdImportAllLevels), ExpectMessageBox(wxID_OK, &missing));  // level 4
  wxSetWorkingDirectory(previous);
  ASSERT_EQ(Level(2).cells[0][0], 4);
  EXPECT_EQ(EditItem(kIdUndo)->GetItemLabel(), "&Undo Import All Levels\tCtrl+Z");

  SendCommand(kIdUndo);
  // Compares the whole set byte for byte, so a change left behind in any level would show.
  EXPECT_EQ(std::memcmp(before.get(), &App().Document().Levels(), sizeof(LevelSet)), 0);
  EXPECT_FALSE(App().Document().CanUndo());
  EXPECT_FALSE(App().Document().IsModified());
}

using BudgetLineTest = UndoTest;

wxString LoadSmallRegion(int32_t regionBytes) {
  const wxString rom = PathInTestFolder("small.nes");
  // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that returns
  // a value.
  EXPECT_EQ(App().OpenRomWithOffsets(rom, WriteSmallRegionRom(rom, regionBytes)), 0);
  return rom;
}

TEST_F(BudgetLineTest, FollowsEveryPaintedCellAndUndoAndWarnsOverBudget) {
  EXPECT_EQ(BudgetLine(), "");
  LoadSmallRegion(413);  // 3304 bits
  EXPECT_EQ(BudgetLine(), wxString::FromUTF8("Bits: 3,295 of 3,304 (99%) \u00B7 this level 74"));
  EXPECT_FALSE(BudgetWarns());

  Frame().SetLevel(7, false);
  Frame().SetCurrentTile(2);
  // Each lone tile costs 9 bits: this level goes from 65 to 74, and the total from 3,295 to 3,304,
  // exactly 413 * 8.
  SendMouse(&Map(), wxEVT_LEFT_DOWN, 16 * 4, 16 * 9);
  EXPECT_EQ(BudgetLine(), wxString::FromUTF8("Bits: 3,304 of 3,304 (100%) \u00B7 this level 74"));
  EXPECT_FALSE(BudgetWarns()) << "a full region still fits";
  SendMouse(&Map(), wxEVT_MOTION, 16 * 4, 16 * 10, true);
  // The percentage is rounded down: 3,313 of 3,304 is 100.27%, shown as 100%. Only the colour
  // tells it from a full region.
  EXPECT_EQ(BudgetLine(), wxString::FromUTF8("Bits: 3,313 of 3,304 (100%) \u00B7 this level 83"))
      << "during the drag";
  EXPECT_TRUE(BudgetWarns());
  SendMouse(&Map(), wxEVT_LEFT_UP, 16 * 4, 16 * 10);

  SendCommand(kIdUndo);
  // Press and move form one step, so a single undo takes back both tiles, 18 bits.
  EXPECT_EQ(BudgetLine(), wxString::FromUTF8("Bits: 3,295 of 3,304 (99%) \u00B7 this level 65"));
  EXPECT_FALSE(BudgetWarns());
  Frame().SetLevel(0, false);
  EXPECT_EQ(BudgetLine(), wxString::FromUTF8("Bits: 3,295 of 3,304 (99%) \u00B7 this level 74"));
}

TEST_F(BudgetLineTest, CountingForTheLineLeavesHiddenTilesAloneCalculateBitsUsedDoesNot) {
  LoadSpriteLevel();
  HideSix();
  // Both strokes and the undo change the level in rows 1 and 2, away from the hidden 6 in row 5.
  Drag(3, 0, 5, 1);
  Drag(4, 0, 5, 2);
  SendCommand(kIdUndo);
  EXPECT_EQ(Level(0).cells[5][12], 6) << "the line was counted many times";

  ShownMessage shown;
  wxTEST_DIALOG(SendCommand(kIdCalculateBits), ExpectMessageBox(wxID_OK, &shown));
  EXPECT_EQ(Level(0).cells[5][12], 1) << "the save's counting fills hidden tiles, as it always did";
  int bits = 0;
  ASSERT_EQ(std::sscanf(shown.message.utf8_str(), "Maps compress to %d bits.", &bits), 1);
  // The total survives the filling of the hidden tile, so the line and the command must agree on
  // it.
  EXPECT_TRUE(BudgetLine().StartsWith("Bits: " + GroupThousands(bits) + " of ")) << BudgetLine();
}

TEST_F(BudgetLineTest, TheWindowGrowsByTheLinesHeightOnly) {
  wxStaticText* line = Frame().BudgetText();
  wxSizer* sizer = line->GetContainingSizer();
  const wxSize with = Frame().GetSizer()->GetMinSize();
  // Hiding the line takes it out of the sizer's minimum size; the difference between the two sizes
  // is what the line adds. It is shown again before the window itself is measured.
  sizer->Show(line, false);
  const wxSize without = Frame().GetSizer()->GetMinSize();
  sizer->Show(line, true);
  EXPECT_EQ(with.x, without.x);
  EXPECT_EQ(with.y - without.y, line->GetSize().y);
  EXPECT_EQ(line->GetSize().y, line->GetCharHeight());
  EXPECT_EQ(Frame().GetClientSize(), with);
  LoadSpriteLevel();
  EXPECT_EQ(Frame().GetClientSize(), with) << "the text fits the line";
  // The text's natural width must not exceed the control's, or its end would be cut off.
  EXPECT_LE(line->GetBestSize().x, line->GetSize().x);
}

// The picture for the README: the demo ROM after a stroke, the line under its level.
TEST_F(BudgetLineTest, Screenshot) {
  const wxString rom = wxFileName(TestFolder(), "demo.nes").GetFullPath();
  // The program's own demo command writes the ROM, so its exit status is checked before the file
  // is opened.
  const ProgramRun demo = RunMirk({"demo", std::string(rom.utf8_str())});
  ASSERT_EQ(demo.exitStatus, 0) << demo.err;
  ASSERT_EQ(App().OpenRomWithOffsets(rom, kOriginalOffsets), 0);
  Drag(2, 20, 24, 3);
  SaveScreenshot("budget-line");
  EXPECT_TRUE(wxFileName::FileExists(wxString(MIRK_BUILD_DIR) + "/screenshots/budget-line.png"));
}

}  // namespace
