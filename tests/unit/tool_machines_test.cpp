// The editing tools' state machines without a display: each case drives one tool, made from its
// row of the tool table, through presses, moves, releases and keys on a stand-in for the map
// view, and compares what the tool asked of it.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "level/cell_edits.h"
#include "level/level_set.h"
#include "tools/tool_context.h"
#include "tools/tool_table.h"

namespace {

// Gives a rectangle as its corner and size, so columns 1 to 3 of rows 1 and 2 read "1,1 3x2". The
// expected logs are matched against this text exactly.
std::string RectText(const CellRect& rect) {
  return std::to_string(rect.x) + "," + std::to_string(rect.y) + " " + std::to_string(rect.width) + "x" +
         std::to_string(rect.height);
}

// Level 1 plain: kind 0 everywhere, its group sprite at (10, 5), the single sprite at (12, 5).
// Paints land in it; every request is written to `log`.
class StandIn : public ToolContext {
 public:
  StandIn() : levels(new LevelSet) {
    LevelRecord& record = levels->Level(0);
    ResetLevelRecord(record);
    // The grid has 28 x 14 = 392 cells, and the Fill case started at (0, 0) expects 390 paints,
    // two fewer. Moving or removing a sprite here can change that count.
    record.groupX[0] = 10, record.groupY[0] = 5;
    record.singleX = 12, record.singleY = 5;
  }

  int Level() const override { return 0; }
  LevelGrid Shown() const override { return ShownGrid(*levels, 0); }
  int Kind() const override { return kind; }
  // Hides the preview without logging "clear", which is why an "apply" follows a "preview"
  // directly in the expected logs. The number logged is the count of paints asked for, taken
  // before they land, so an empty request still shows as "apply Fill 0".
  PaintOutcome Apply(const CellPaints& paints, const std::string& stepName) override {
    previewShown = false;
    log.push_back("apply " + stepName + " " + std::to_string(paints.size()));
    return ApplyPaints(*levels, 0, paints);
  }
  // Counts depth instead of setting a flag, so that a begin without its end, or an end too many,
  // leaves a value other than 0 for the test to find.
  void BeginStep(const std::string& name) override {
    ++depth;
    log.push_back("begin " + name);
  }
  void EndStep() override {
    --depth;
    log.push_back("end");
  }
  bool InStep() const override { return depth > 0; }
  // The outline is logged only when it is not empty. That tells the framed preview of a rectangle,
  // "preview 6 in 1,1 3x2", from the unframed one of a line, "preview 4".
  void ShowPreview(const CellPaints& paints, const CellRect& outline) override {
    previewShown = true;
    log.push_back("preview " + std::to_string(paints.size()) + (outline.Empty() ? "" : " in " + RectText(outline)));
  }
  // Logs even when no preview is up, so a tool that clears once too often fails the comparison.
  // The case with two Esc in a row expects one "clear".
  void ClearPreview() override {
    previewShown = false;
    log.push_back("clear");
  }
  bool PreviewShown() const override { return previewShown; }
  const CellRect& Selection() const override { return selection; }
  // Logs each call, also when the rectangle stays the same: one Space with the Select tool is
  // expected to log the same selection twice.
  void SetSelection(const CellRect& rect) override {
    selection = rect;
    log.push_back("select " + RectText(rect));
  }
  // The pointer is off the grid and the cursor stays at (0, 0) whatever the events say. The cells
  // of a case reach the tool only as arguments of its calls.
  CellPoint PointerCell() const override { return {-1, -1}; }
  CellPoint Cursor() const override { return {0, 0}; }

  std::unique_ptr<LevelSet> levels;
  // Differs from the kind 0 that fills the level, so painting a cell really changes it.
  int kind = 5;
  int depth = 0;
  bool previewShown = false;
  CellRect selection;
  std::vector<std::string> log;
};

// One event for the tool: a press, a move with the button held (Drag) or without (Hover), a
// release, a move of the keyboard cell cursor, Space or Enter there, and Esc.
struct Event {
  enum Type { Press, Drag, Hover, Release, CursorTo, SpaceAt, Esc } type;
  CellPoint cell{};
  bool shift = false;
};

struct Case {
  // Becomes part of the test's name, so it has to be unique and made of letters, digits and
  // underscores, as GoogleTest demands.
  const char* name;
  const char* tool;
  std::vector<Event> events;
  std::vector<std::string> log;
  CellRect selection{};  // the selection before the events
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of a dump
// of its bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Builds a fresh input for each event, so no flag carries over from the one before. Drag, Hover
// and CursorTo all end in Move and differ only in buttonHeld and fromKeys.
void Drive(MapTool& tool, const Event& event) {
  ToolInput input;
  input.shift = event.shift;
  switch (event.type) {
    case Event::Press: input.buttonHeld = true; tool.Press(event.cell, input); break;
    case Event::Drag: input.buttonHeld = true; tool.Move(event.cell, input); break;
    case Event::Hover: tool.Move(event.cell, input); break;
    case Event::Release: tool.Release(event.cell, input); break;
    case Event::CursorTo: input.fromKeys = true; tool.Move(event.cell, input); break;
    case Event::SpaceAt: input.fromKeys = true; tool.PressKey(event.cell, input); break;
    case Event::Esc: tool.Cancel(); break;
  }
}

class ToolMachines : public ::testing::TestWithParam<Case> {};

TEST_P(ToolMachines, AskTheViewForWhatTheyDo) {
  const Case& c = GetParam();
  const int index = ToolIndexOf(c.tool);
  // Stops the test here, because a tool missing from the table gives -1, which must not index the
  // vector below.
  ASSERT_GE(index, 0) << c.tool;
  StandIn view;
  // Set in the field and not through SetSelection, which would put a "select" entry at the head of
  // the log.
  view.selection = c.selection;
  const std::unique_ptr<MapTool> tool = ToolSpecs()[static_cast<std::size_t>(index)].make(view);
  for (const Event& event : c.events) Drive(*tool, event);
  EXPECT_EQ(view.log, c.log);
  EXPECT_EQ(view.depth, 0) << "every step begun was ended";
  EXPECT_FALSE(tool->Busy()) << "nothing is left under way";
}

using E = Event;
// Each row runs on its own StandIn, so rows do not affect one another. In the first, the press
// paints (1, 1), the drag to (4, 1) adds the three cells 2 to 4, the repeated drag asks for
// nothing and the release ends the step. In the last, (4, 4) lies outside the 2 x 2 selection and
// gives 0 paints, while (1, 1) gives all 4.
const Case kCases[] = {
    {"PencilDragIsOneStepWithoutHoles", "Pencil",
     {{E::Press, {1, 1}}, {E::Drag, {4, 1}}, {E::Drag, {4, 1}}, {E::Release, {4, 1}}},
     {"begin Paint", "apply Paint 1", "apply Paint 3", "end"}},
    {"PencilShiftClickDrawsTheLineFromTheLastCellPainted", "Pencil",
     {{E::Press, {1, 1}}, {E::Release, {1, 1}}, {E::Hover, {4, 3}, true}, {E::Hover, {4, 4}},
      {E::Press, {4, 3}, true}, {E::Release, {4, 3}}},
     {"begin Paint", "apply Paint 1", "end", "preview 4", "clear", "begin Paint", "apply Paint 4", "end"}},
    {"PencilShiftSpaceDrawsTheLineToTheCursor", "Pencil",
     {{E::SpaceAt, {1, 1}}, {E::CursorTo, {6, 1}}, {E::SpaceAt, {6, 1}, true}},
     {"begin Paint", "apply Paint 1", "end", "begin Paint", "apply Paint 6", "end"}},
    {"PencilShiftWithNothingPaintedIsAPlainClick", "Pencil",
     {{E::Hover, {3, 3}, true}, {E::Press, {3, 3}, true}, {E::Release, {3, 3}}},
     {"begin Paint", "apply Paint 1", "end"}},
    {"RectangleFloatsFramedAndFillsOnRelease", "Rectangle",
     {{E::Release, {2, 2}}, {E::Press, {3, 2}}, {E::Drag, {1, 1}}, {E::Release, {1, 1}}, {E::Drag, {9, 9}}},
     {"preview 1 in 3,2 1x1", "preview 6 in 1,1 3x2", "apply Rectangle 6"}},
    {"RectangleByKeysFloatsWithTheCursorAndFillsOnTheSecondSpace", "Rectangle",
     {{E::SpaceAt, {1, 1}}, {E::Hover, {9, 9}}, {E::Release, {9, 9}}, {E::CursorTo, {2, 3}}, {E::SpaceAt, {2, 3}}},
     {"preview 1 in 1,1 1x1", "preview 6 in 1,1 2x3", "apply Rectangle 6"}},
    {"EscDropsARectangleSpannedByKeys", "Rectangle",
     {{E::SpaceAt, {1, 1}}, {E::CursorTo, {2, 2}}, {E::Esc}, {E::Esc}, {E::CursorTo, {3, 3}}},
     {"preview 1 in 1,1 1x1", "preview 4 in 1,1 2x2", "clear"}},
    {"APressDuringASpanByKeysStartsADrag", "Rectangle",
     {{E::SpaceAt, {1, 1}}, {E::Press, {5, 5}}, {E::Drag, {6, 5}}, {E::Release, {6, 5}}},
     {"preview 1 in 1,1 1x1", "preview 1 in 5,5 1x1", "preview 2 in 5,5 2x1", "apply Rectangle 2"}},
    {"LineFloatsUnframedAndIsOneStep", "Line",
     {{E::Press, {0, 0}}, {E::Drag, {3, 1}}, {E::Release, {3, 1}}},
     {"preview 1", "preview 4", "apply Line 4"}},
    {"LineByKeys", "Line",
     {{E::SpaceAt, {0, 2}}, {E::CursorTo, {0, 6}}, {E::SpaceAt, {0, 6}}},
     {"preview 1", "preview 5", "apply Line 5"}},
    {"SelectFollowsTheDragAndKeepsItOnEsc", "Select",
     {{E::Press, {2, 2}}, {E::Drag, {1, 1}}, {E::Esc}, {E::Drag, {0, 0}}},
     {"select 2,2 1x1", "select 1,1 2x2"}},
    {"SelectSpaceSelectsTheCursorsCell", "Select",
     {{E::SpaceAt, {3, 4}}},
     {"select 3,4 1x1", "select 3,4 1x1"}},
    {"FillFillsTheAreaAroundTheSprites", "Fill",
     {{E::Press, {0, 0}}, {E::Drag, {5, 5}}, {E::Release, {5, 5}}},
     {"apply Fill 390"}},
    {"FillStaysWithinTheSelection", "Fill",
     {{E::Press, {4, 4}}, {E::Press, {1, 1}}},
     {"apply Fill 0", "apply Fill 4"},
     CellRect{0, 0, 2, 2}},
};

INSTANTIATE_TEST_SUITE_P(, ToolMachines, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

// Every tool of the table has a name, a key and an icon of its own, so that the menu, the tool
// bar and the key map can tell them apart.
TEST(ToolTable, NamesKeysAndIconsAreDistinct) {
  const std::vector<ToolSpec>& specs = ToolSpecs();
  for (std::size_t i = 0; i < specs.size(); ++i) {
    // Looking each name up again also proves the names distinct: of two equal ones, at least one
    // would come back with the other's index. The same holds for the keys.
    EXPECT_EQ(ToolIndexOf(specs[i].name), static_cast<int>(i));
    EXPECT_EQ(ToolIndexOfKey(specs[i].key), static_cast<int>(i));
    EXPECT_TRUE(specs[i].key >= 'A' && specs[i].key <= 'Z') << specs[i].name;
    // Searching backwards from position 0 can match only there, so this asks whether the text
    // starts with "<svg".
    EXPECT_EQ(std::string(specs[i].iconSvg).rfind("<svg", 0), 0u) << specs[i].name;
    // Compares the text, not the pointers, and only with earlier rows, so each pair is checked
    // once.
    for (std::size_t j = 0; j < i; ++j) EXPECT_STRNE(specs[i].iconSvg, specs[j].iconSvg) << specs[i].name;
  }
  EXPECT_EQ(ToolIndexOf("Eraser"), -1);
  EXPECT_EQ(ToolIndexOfKey('Q'), -1);
}

}  // namespace
