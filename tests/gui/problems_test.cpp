// View > Problems: the findings of the open ROM, as mirk check gives them, kept current; a
// double-click goes to the level and selects the cells. The budget line and the overview tell of
// them too.
#include <string>
#include <vector>

#include <wx/listctrl.h>
#include <wx/stattext.h>

#include "document/level_document.h"
#include "editor/main_frame.h"
#include "editor/map_view.h"
#include "editor/mirk_app.h"
#include "editor/overview_window.h"
#include "editor/problems_view.h"
#include "editor/problems_window.h"
#include "gui_support.h"
#include "saving_support.h"
#include "tests/support/problem_rom.h"
#include "tests/support/run_program.h"

namespace {

enum Column { kCode, kSeverity, kLevel, kCells, kText };

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
  return text;
}

// A row of the list written as mirk check --json writes a finding.
std::string RowAsJson(wxListCtrl* list, long row, const std::string& file) {
  auto cell = [&](int column) { return std::string(list->GetItemText(row, column).utf8_str()); };
  std::string text = cell(kText);
  std::string bits = "null";
  const std::size_t suffix = text.rfind(" (level: ");
  if (cell(kSeverity) == "warning" && suffix != std::string::npos) {
    bits = text.substr(suffix + 9, text.size() - suffix - 9 - std::string(" bits)").size());
    text.resize(suffix);
  }
  const std::string cells = Replaced(Replaced(Replaced(cell(kCells), ") (", "], ["), "(", "["), ")", "]");
  return "{\"file\": \"" + file + "\", \"code\": \"" + cell(kCode) + "\", \"severity\": \"" + cell(kSeverity) +
         "\", \"level\": " + (cell(kLevel).empty() ? "null" : cell(kLevel)) + ", \"cells\": [" + cells +
         "], \"text\": \"" + text + "\", \"bits\": " + bits + "}";
}

// The objects of mirk check --json, one a line.
std::vector<std::string> MirkFindings(const std::string& file) {
  const ProgramRun run = RunMirk({"check", "--json", file});
  std::vector<std::string> objects;
  std::size_t start = 0;
  for (std::size_t end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = run.out.substr(start, end - start);
    if (line.rfind("  {", 0) != 0) continue;
    if (line.back() == ',') line.pop_back();
    objects.push_back(line.substr(2));
  }
  return objects;
}

class ProblemsTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    RomOffsets offsets{};
    path = PathInTestFolder("problems.nes");
    WriteFileBytes(path, MakeProblemRom(&offsets));
    ASSERT_EQ(App().OpenRomWithOffsets(path, offsets), 0);
    SendCommand(kIdProblems);
    PumpEvents();
    ASSERT_NE(Frame().Problems().Window(), nullptr);
    list = Frame().Problems().Window()->List();
  }

  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (long row = 0; row < list->GetItemCount(); ++row) rows.push_back(RowAsJson(list, row, std::string(path.utf8_str())));
    return rows;
  }

  long RowOf(const wxString& code) const {
    for (long row = 0; row < list->GetItemCount(); ++row)
      if (list->GetItemText(row, kCode) == code) return row;
    return -1;
  }

  wxString path;
  wxListCtrl* list = nullptr;
};

TEST_F(ProblemsTest, ListEqualsMirkCheck) {
  const std::vector<std::string> expected = MirkFindings(std::string(path.utf8_str()));
  ASSERT_GE(expected.size(), 4u);
  EXPECT_EQ(Rows(), expected);
  EXPECT_NE(Frame().BudgetText()->GetLabel().Find(wxString::FromUTF8(" \u00B7 2 warnings")), wxNOT_FOUND)
      << Frame().BudgetText()->GetLabel();
}

// Double-click or Enter on a finding shows its level with its cell selected.
TEST_F(ProblemsTest, ActivatingARowSelectsItsCells) {
  const long row = RowOf("W4");
  ASSERT_GE(row, 0);
  const LevelRecord& seven = App().Document().Levels().Level(6);
  wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
  activated.SetEventObject(list);
  activated.SetIndex(row);
  list->GetEventHandler()->ProcessEvent(activated);
  PumpEvents();
  EXPECT_EQ(Frame().CurrentLevel(), 6);
  const CellRect selection = Frame().MapView()->Selection();
  EXPECT_EQ(selection.x, seven.singleX);
  EXPECT_EQ(selection.y, seven.singleY);
  EXPECT_EQ(selection.width, 1);
  EXPECT_EQ(selection.height, 1);
}

// An edit that parts the two sprites takes the warning away from the list, the budget line and
// the overview's marks; nothing changes the levels by itself.
TEST_F(ProblemsTest, FollowsTheEdits) {
  SendCommand(kIdAllLevels);
  PumpEvents();
  EXPECT_TRUE(Frame().Overview()->Canvas()->LevelsWithFindings()[6]);
  EXPECT_FALSE(App().Document().IsModified());

  const LevelRecord& seven = App().Document().Levels().Level(6);
  int freeX = 0;
  while (App().Document().Levels().GetCell(6, freeX, 0) >= kTileKinds) ++freeX;
  Paint(6, freeX, 0, kKindSingleSprite);
  PumpEvents();
  ASSERT_EQ(seven.singleX, freeX);
  ASSERT_EQ(seven.singleY, 0);
  EXPECT_EQ(RowOf("W4"), -1);
  EXPECT_GE(RowOf("W3"), 0);
  EXPECT_NE(Frame().BudgetText()->GetLabel().Find(wxString::FromUTF8(" \u00B7 1 warning")), wxNOT_FOUND)
      << Frame().BudgetText()->GetLabel();
  bool levelSevenListed = false;
  for (long row = 0; row < list->GetItemCount(); ++row) levelSevenListed |= list->GetItemText(row, kLevel) == "7";
  EXPECT_EQ(Frame().Overview()->Canvas()->LevelsWithFindings()[6], levelSevenListed);
}

}  // namespace
