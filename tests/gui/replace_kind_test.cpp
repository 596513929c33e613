// Edit > Replace Kind: the dialog's counts before OK, the replace as one step, the warning colour.
#include <cstring>
#include <memory>

#include <wx/image.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "document/level_bit_counts.h"
#include "editor/main_frame.h"
#include "editor/map_view.h"
#include "editor/replace_kind_dlg.h"
#include "gui_support.h"
#include "level/level_grid.h"
#include "saving_support.h"

namespace {

struct ReplaceAnswer {
  int from = 0;
  int to = 0;
  ReplaceScope scope = ReplaceScope::ShownLevel;
  bool ok = true;
};

// What the dialog showed once its fields were set.
struct ReplaceSeen {
  wxString countText;
  bool warns = false;
  bool selectionOffered = false;
  ReplaceScope scopeOffered = ReplaceScope::AllLevels;
  int count = 0;
};

// Sets the dialog's fields as a user would and answers OK or Cancel.
class AnswerReplaceKind : public wxExpectModalBase<ReplaceKindDlg, AnswerReplaceKind> {
 public:
  AnswerReplaceKind(ReplaceAnswer answer, ReplaceSeen* seen) : answer_(answer), seen_(seen) {}

 protected:
  int OnInvoked(ReplaceKindDlg* dialog) const override {
    seen_->selectionOffered = dialog->CanChooseSelection();
    seen_->scopeOffered = dialog->Scope();
    dialog->SetKinds(answer_.from, answer_.to);
    dialog->SetScope(answer_.scope);
    seen_->countText = dialog->CountText();
    seen_->warns = dialog->Warns();
    ++seen_->count;
    return answer_.ok ? wxID_OK : wxID_CANCEL;
  }

 private:
  ReplaceAnswer answer_;
  ReplaceSeen* seen_;
};

const LevelSet& Levels() { return App().Document().Levels(); }

// The count line the dialog shows for `cells` changed and the bits the levels take now.
wxString CountLine(int cells) {
  const BudgetFigures figures = App().Document().Budget(0);
  wxString text = wxString::Format(cells == 1 ? "%d cell changes" : "%d cells change", cells);
  text += wxString::Format("; the levels then take %s of %s bits", GroupThousands(figures.total),
                           GroupThousands(figures.budget));
  if (!figures.Fits()) text += wxString::Format(" (%s over)", GroupThousands(figures.total - figures.budget));
  return text;
}

// Cell (x, y) of the map's back buffer shows block `kind`.
bool MapShows(int x, int y, int kind) {
  const wxImage back = Frame().MapView()->BackBufferImage();
  const wxImage& sheet = *App().Tiles().SheetImage();
  for (int py = 0; py < 16; ++py) {
    for (int px = 0; px < 16; ++px) {
      const int bx = 16 * x + px, by = 16 * y + py, sx = 16 * kind + px;
      if (back.GetRed(bx, by) != sheet.GetRed(sx, py) || back.GetGreen(bx, by) != sheet.GetGreen(sx, py) ||
          back.GetBlue(bx, by) != sheet.GetBlue(sx, py)) {
        return false;
      }
    }
  }
  return true;
}

struct ScopeCase {
  const char* name;
  ReplaceScope scope;
  int from, to;
  CellRect selection;  // on the level shown (3) before the dialog opens; empty: none

  bool Covers(int level, int x, int y) const {
    if (scope == ReplaceScope::AllLevels) return true;
    return level == 2 && (scope == ReplaceScope::ShownLevel || selection.Contains(CellPoint{x, y}));
  }
};

class ReplaceKindScopeTest : public EditorTest, public testing::WithParamInterface<ScopeCase> {};

// Tile kind A becomes B wherever it shows in the levels covered, and nowhere else; the dialog
// told beforehand exactly the cells and bits the replace then gave; one step undoes it all.
TEST_P(ReplaceKindScopeTest, ReplacesWhatTheDialogCountedAsOneStep) {
  const ScopeCase& c = GetParam();
  LoadGeneratedRom(5);
  Frame().SetLevel(2, false);
  Frame().MapView()->SetSelection(c.selection);
  const auto before = std::make_unique<LevelSet>(Levels());
  int expectedCells = 0;
  for (int level = 0; level < kLevelCount; ++level) {
    const LevelGrid grid = ShownGrid(*before, level);
    for (int y = 0; y < kRows; ++y)
      for (int x = 0; x < kColumns; ++x) expectedCells += c.Covers(level, x, y) && grid[y][x] == c.from ? 1 : 0;
  }
  ASSERT_GT(expectedCells, 0) << "the fixture shows kind " << c.from;

  ReplaceSeen seen;
  wxTEST_DIALOG(SendCommand(kIdReplaceKind), AnswerReplaceKind({c.from, c.to, c.scope, true}, &seen));
  EXPECT_EQ(seen.selectionOffered, !c.selection.Empty());
  EXPECT_EQ(seen.scopeOffered, c.selection.Empty() ? ReplaceScope::ShownLevel : ReplaceScope::Selection);

  for (int level = 0; level < kLevelCount; ++level) {
    LevelGrid expected = ShownGrid(*before, level);
    for (int y = 0; y < kRows; ++y)
      for (int x = 0; x < kColumns; ++x)
        if (c.Covers(level, x, y) && expected[y][x] == c.from) expected[y][x] = static_cast<uint8_t>(c.to);
    EXPECT_TRUE(ShownGrid(Levels(), level) == expected) << "level " << level + 1;
  }
  EXPECT_EQ(seen.countText, CountLine(expectedCells)) << "what the dialog showed is what the replace did";
  EXPECT_FALSE(seen.warns);
  EXPECT_EQ(Frame().GetMenuBar()->GetLabel(kIdUndo), "&Undo Replace Kind\tCtrl+Z");
  EXPECT_EQ(Frame().GetTitle(), "*Mirk Toller");
  EXPECT_EQ(Frame().CurrentLevel(), 2);
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kColumns; ++x)
      ASSERT_TRUE(MapShows(x, y, Levels().GetCell(2, x, y))) << "the map shows the replace: " << x << "," << y;

  SendCommand(kIdUndo);
  EXPECT_EQ(std::memcmp(Levels().Record(0), before->Record(0), kLevelSetSize), 0);
  EXPECT_FALSE(App().Document().CanUndo()) << "one step";
  EXPECT_FALSE(App().Document().IsModified());
}

INSTANTIATE_TEST_SUITE_P(Scopes, ReplaceKindScopeTest,
                         testing::Values(ScopeCase{"ShownLevel", ReplaceScope::ShownLevel, 3, 6, {}},
                                         ScopeCase{"AllLevels", ReplaceScope::AllLevels, 1, 0, {}},
                                         ScopeCase{"Selection", ReplaceScope::Selection, 3, 6, {3, 2, 10, 6}},
                                         ScopeCase{"LevelDespiteSelection", ReplaceScope::ShownLevel, 3, 6,
                                                   {3, 2, 10, 6}}),
                         [](const testing::TestParamInfo<ScopeCase>& p) { return std::string(p.param.name); });

using ReplaceKindTest = EditorTest;

// Cancelled, a kind onto itself, or no ROM: nothing changes and no step is left. A replace whose
// only change is the tile hidden under the last group sprite still changes the level: one step,
// as painting that cell by hand.
TEST_F(ReplaceKindTest, CancelOrNothingToReplaceLeavesNoStep) {
  SendCommand(kIdReplaceKind);  // no ROM: no dialog
  LoadGeneratedRom(5);
  const auto before = std::make_unique<LevelSet>(Levels());
  ReplaceSeen seen;
  wxTEST_DIALOG(SendCommand(kIdReplaceKind), AnswerReplaceKind({3, 6, ReplaceScope::AllLevels, false}, &seen));
  wxTEST_DIALOG(SendCommand(kIdReplaceKind), AnswerReplaceKind({4, 4, ReplaceScope::AllLevels, true}, &seen));
  EXPECT_TRUE(seen.countText.StartsWith("0 cells change;")) << seen.countText;
  EXPECT_EQ(std::memcmp(Levels().Record(0), before->Record(0), kLevelSetSize), 0);
  EXPECT_FALSE(App().Document().CanUndo());
  EXPECT_FALSE(App().Document().IsModified());

  LoadPlainLevelOne();  // one group sprite, at (10, 5)
  const auto byHand = std::make_unique<LevelSet>(Levels());
  int oldX = -1, oldY = -1;
  byHand->SetCell(0, 10, 5, 3, &oldX, &oldY);
  ASSERT_NE(std::memcmp(byHand->Record(0), Levels().Record(0), kLevelSetSize), 0);
  wxTEST_DIALOG(SendCommand(kIdReplaceKind), AnswerReplaceKind({8, 3, ReplaceScope::ShownLevel, true}, &seen));
  EXPECT_TRUE(seen.countText.StartsWith("0 cells change;")) << seen.countText;
  EXPECT_EQ(std::memcmp(Levels().Record(0), byHand->Record(0), kLevelSetSize), 0);
  EXPECT_EQ(Frame().GetMenuBar()->GetLabel(kIdUndo), "&Undo Replace Kind\tCtrl+Z");
  EXPECT_TRUE(App().Document().IsModified());
}

bool BudgetWarns() {
  return Frame().BudgetText()->GetForegroundColour() != wxStaticText::GetClassDefaultAttributes().colFg;
}

// In a region with 9 bits to spare, group sprites in place of every tile 0 no longer fit: the
// dialog says so in the warning colour, and the replace is still made. Lone tiles 2 in place of
// lone tiles 1 take the same bits.
TEST_F(ReplaceKindTest, AReplaceThatNoLongerFitsIsShownInTheWarningColourAndCanBeMade) {
  const wxString rom = PathInTestFolder("small.nes");
  ASSERT_EQ(App().OpenRomWithOffsets(rom, WriteSmallRegionRom(rom, 413)), 0);  // 3,295 of 3,304 bits
  PumpEvents();
  ReplaceSeen seen;
  wxTEST_DIALOG(SendCommand(kIdReplaceKind), AnswerReplaceKind({1, 2, ReplaceScope::AllLevels, false}, &seen));
  EXPECT_EQ(seen.countText, "5 cells change; the levels then take 3,295 of 3,304 bits");
  EXPECT_FALSE(seen.warns);

  wxTEST_DIALOG(SendCommand(kIdReplaceKind), AnswerReplaceKind({0, 8, ReplaceScope::ShownLevel, true}, &seen));
  EXPECT_TRUE(seen.warns) << seen.countText;
  EXPECT_NE(seen.countText.Find("over)"), wxNOT_FOUND) << seen.countText;
  EXPECT_FALSE(App().Document().Budget(0).Fits()) << "made all the same";
  EXPECT_TRUE(BudgetWarns());
  int groupSprites = 0;
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kColumns; ++x) groupSprites += Levels().GetCell(0, x, y) == 8 ? 1 : 0;
  EXPECT_EQ(groupSprites, 7) << "the sprite rules hold: seven group sprites at most";
  EXPECT_EQ(seen.countText.AfterFirst(';'), CountLine(0).AfterFirst(';')) << "the bits it then took";
}

// Ctrl+H, a real key press, opens the dialog.
TEST_F(ReplaceKindTest, CtrlHOpensTheDialog) {
  LoadGeneratedRom(5);
  Frame().Raise();
  Frame().MapView()->SetFocus();
  PumpEvents(100);
  ReplaceSeen seen;
  wxUIActionSimulator input;
  auto press = [&] {
    input.Char('H', wxMOD_CONTROL);
    PumpEvents(100);
  };
  wxTEST_DIALOG(press(), AnswerReplaceKind({3, 6, ReplaceScope::ShownLevel, true}, &seen));
  EXPECT_EQ(seen.count, 1);
  EXPECT_EQ(Frame().GetMenuBar()->GetLabel(kIdUndo), "&Undo Replace Kind\tCtrl+Z");
}

}  // namespace
