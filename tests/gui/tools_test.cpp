// The map view's tools as a user drives them: the pencil's strokes and lines, the rectangle, the
// fill, the selection and its keys, the tool keys and the keyboard cell cursor. Levels are
// compared as `mirk dump` prints them: rows of digits.
#include <functional>
#include <regex>
#include <string>

#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/uiaction.h>

#include "document/level_document.h"
#include "editor/key_map.h"
#include "editor/main_frame.h"
#include "editor/map_view.h"
#include "editor/tile_views.h"
#include "editor/tool_box.h"
#include "editor/tool_buttons.h"
#include "gui_support.h"
#include "level/cell_edits.h"
#include "level/level_grid.h"
#include "saving_support.h"
#include "tests/support/run_program.h"
#include "tools/tool_table.h"

namespace {

// Level 1 made plain: tile kind 0 everywhere, one group sprite at (10, 5) and the single sprite
// at (12, 5); kind 5 is the current kind and the pencil the current tool.
class ToolsTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    LoadPlainLevelOne();
  }

  void TearDown() override {
    if (Map().HasCapture()) Map().ReleaseMouse();
  }

  static MirkMap& Map() { return *Frame().MapView(); }
  static LevelDocument& Document() { return App().Document(); }

  // The cells of `rect` on level 1 as `mirk dump` prints them.
  static std::string Dump(const CellRect& rect) {
    return BlockText(CopyBlock(ShownGrid(Document().Levels(), 0), rect));
  }
  // Sets cells of level 1 from rows of digits at `topLeft`, as one step that is not the test's.
  static void Shape(CellPoint topLeft, const std::string& rows) {
    CellBlock block;
    ASSERT_EQ(ParseBlockText(rows, kColumns, kRows, &block), "");
    LevelRecord& record = Document().EditLevel(0);
    for (int y = 0; y < block.height; ++y)
      for (int x = 0; x < block.width; ++x) record.cells[topLeft.y + y][topLeft.x + x] = block.At(x, y);
    Document().EndStep();
    Frame().RefreshMap();
  }

  // Mouse events at the centre of a cell, with Shift when asked.
  static void Mouse(wxEventType type, CellPoint cell, bool shift = false) {
    wxMouseEvent event(type);
    event.SetEventObject(&Map());
    event.SetPosition(wxPoint(16 * cell.x + 8, 16 * cell.y + 8));
    event.SetLeftDown(type == wxEVT_LEFT_DOWN || (type == wxEVT_MOTION && Map().IsDragging()));
    event.SetShiftDown(shift);
    Map().GetEventHandler()->ProcessEvent(event);
  }
  static void Drag(CellPoint from, CellPoint to) {
    Mouse(wxEVT_LEFT_DOWN, from);
    Mouse(wxEVT_MOTION, to);
    Mouse(wxEVT_LEFT_UP, to);
  }
  static void Click(CellPoint cell, bool shift = false) {
    Mouse(wxEVT_LEFT_DOWN, cell, shift);
    Mouse(wxEVT_LEFT_UP, cell, shift);
  }

  // Real key presses, the main window active.
  void Keys(std::initializer_list<int> keys, int modifiers = wxMOD_NONE) {
    if (!focused) {
      Frame().Raise();
      Map().SetFocus();
      PumpEvents(100);
      focused = true;
    }
    for (int key : keys) {
      input.Char(key, modifiers);
      PumpEvents(40);
    }
  }
  void Undo() { Keys({'Z'}, wxMOD_CONTROL); }

  static wxBitmapToggleButton& ButtonOf(const char* name) {
    return Frame().Tools().Buttons()->Button(static_cast<std::size_t>(ToolIndexOf(name)));
  }
  // The names of the pressed tool buttons, in the row's order.
  static std::string Pressed() {
    std::string names;
    for (const ToolSpec& row : ToolSpecs()) {
      if (ButtonOf(row.name).GetValue()) names += (names.empty() ? "" : " ") + std::string(row.name);
    }
    return names;
  }
  // A real click on the middle of a tool's button, the map view focused.
  void ClickButton(const char* name) {
    Keys({});
    const wxBitmapToggleButton& button = ButtonOf(name);
    input.MouseMove(button.GetScreenRect().GetPosition() + button.GetSize() / 2);
    PumpEvents(60);
    input.MouseClick();
    PumpEvents(120);
  }

  static std::string UndoName() { return Document().UndoName(); }
  static std::string StatusText() { return std::string(Frame().StatusText().utf8_str()); }

  wxUIActionSimulator input;
  bool focused = false;
};

const CellRect kCorner{0, 0, 8, 5};  // the top left cells, where most tests paint

const char kEmptyCorner[] =
    "00000000\n"
    "00000000\n"
    "00000000\n"
    "00000000\n"
    "00000000\n";

TEST_F(ToolsTest, AFastRealDragPaintsEveryCellOnThePathAsOneStep) {
  wxUIActionSimulator mouse;
  // Real events reach the view when the X server and the toolkit get to them (later under the
  // sanitizers): each move is awaited before the next.
  auto moveTo = [&mouse](CellPoint cell) {
    mouse.MouseMove(Map().ClientToScreen(wxPoint(16 * cell.x + 8, 16 * cell.y + 8)));
    for (int i = 0; i < 80 && Map().PointerCell() != cell; ++i) PumpEvents(25);
    ASSERT_EQ(Map().PointerCell(), cell) << "the pointer's move did not arrive";
  };
  moveTo({1, 1});
  mouse.MouseDown();
  for (int i = 0; i < 80 && !Map().IsDragging(); ++i) PumpEvents(25);
  ASSERT_TRUE(Map().IsDragging());
  moveTo({6, 3});  // one motion event
  moveTo({6, 0});
  mouse.MouseUp();
  for (int i = 0; i < 80 && Map().IsDragging(); ++i) PumpEvents(25);
  EXPECT_EQ(Dump(kCorner),
            "00000050\n"
            "05500050\n"
            "00055050\n"
            "00000550\n"
            "00000000\n");
  EXPECT_EQ(UndoName(), "Paint");
  Undo();
  EXPECT_EQ(Dump(kCorner), kEmptyCorner);
  EXPECT_FALSE(Document().CanUndo()) << "the stroke was one step";
}

// A second press soon after the first, on the same spot, comes from the toolkit as a double
// click: it paints as any press does.
TEST_F(ToolsTest, AQuickSecondClickPaintsToo) {
  wxUIActionSimulator mouse;
  const CellPoint cell{2, 1};
  mouse.MouseMove(Map().ClientToScreen(wxPoint(16 * cell.x + 8, 16 * cell.y + 8)));
  for (int i = 0; i < 80 && Map().PointerCell() != cell; ++i) PumpEvents(25);
  ASSERT_EQ(Map().PointerCell(), cell) << "the pointer's move did not arrive";
  const auto shown = [cell] { return Document().Levels().GetCell(Frame().CurrentLevel(), cell.x, cell.y); };
  mouse.MouseClick();
  for (int i = 0; i < 40 && shown() != 5; ++i) PumpEvents(5);
  ASSERT_EQ(shown(), 5);
  App().SetCurrentTile(3);
  mouse.MouseClick();
  for (int i = 0; i < 80 && shown() != 3; ++i) PumpEvents(5);
  EXPECT_EQ(shown(), 3);
}

// An undo in the middle of a drag ends the stroke's step; the rest of the drag is another.
TEST_F(ToolsTest, UndoInTheMiddleOfAStrokeLeavesTheRestAsAStepOfItsOwn) {
  Mouse(wxEVT_LEFT_DOWN, {1, 1});
  Mouse(wxEVT_MOTION, {3, 1});
  SendCommand(kIdUndo);
  EXPECT_EQ(Dump(CellRect{0, 1, 7, 1}), "0000000\n");
  Mouse(wxEVT_MOTION, {5, 1});
  Mouse(wxEVT_LEFT_UP, {5, 1});
  EXPECT_EQ(Dump(CellRect{0, 1, 7, 1}), "0000550\n");
  EXPECT_EQ(UndoName(), "Paint");
  SendCommand(kIdUndo);
  EXPECT_EQ(Dump(CellRect{0, 1, 7, 1}), "0000000\n");
  EXPECT_FALSE(Document().CanUndo());
}

TEST_F(ToolsTest, ShiftClickPaintsALineFromTheLastCellPaintedAfterShowingIt) {
  Click({1, 1});
  Mouse(wxEVT_MOTION, {5, 3}, true);  // Shift held: the line floats
  ASSERT_NE(Map().Preview(), nullptr);
  EXPECT_EQ(Dump(kCorner),
            "00000000\n"
            "05000000\n"
            "00000000\n"
            "00000000\n"
            "00000000\n")
      << "a floating line changes nothing yet";
  Mouse(wxEVT_MOTION, {4, 3});  // without Shift it goes
  EXPECT_EQ(Map().Preview(), nullptr);
  Click({5, 3}, true);
  EXPECT_EQ(Dump(kCorner),
            "00000000\n"
            "05000000\n"
            "00550000\n"
            "00005500\n"
            "00000000\n");
  EXPECT_EQ(UndoName(), "Paint");
  Undo();
  EXPECT_EQ(Dump(kCorner),
            "00000000\n"
            "05000000\n"
            "00000000\n"
            "00000000\n"
            "00000000\n")
      << "the line was a step of its own";
  Frame().SetLevel(1, false);
  Frame().SetLevel(0, false);
  Click({3, 0}, true);  // the last cell painted was on the level before: a plain click
  EXPECT_EQ(Dump(CellRect{0, 0, 8, 1}), "00050000\n");
}

TEST_F(ToolsTest, AnotherRomForgetsTheLastCellPaintedAndTheSelection) {
  Click({1, 1});
  Map().SetSelection(CellRect{0, 0, 4, 4});
  LoadPlainLevelOne();  // another ROM; its level 1 is shown
  EXPECT_FALSE(Map().HasSelection());
  Click({5, 3}, true);  // no line from a cell of the ROM before: a plain click
  EXPECT_EQ(Dump(kCorner),
            "00000000\n"
            "00000000\n"
            "00000000\n"
            "00000500\n"
            "00000000\n");
}

TEST_F(ToolsTest, RectangleFloatsWithItsBitsAndFillsOnRelease) {
  Keys({'R'});
  ASSERT_EQ(std::string(Frame().Tools().CurrentName()), "Rectangle");
  const int64_t bitsBefore = Document().Budget(0).total;
  Mouse(wxEVT_LEFT_DOWN, {1, 1});
  Mouse(wxEVT_MOTION, {4, 3});
  const PaintPreview* preview = Map().Preview();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(Map().PreviewOutline(), (CellRect{1, 1, 4, 3})) << "the floating rectangle is framed";
  const int32_t change = preview->bitChange;
  EXPECT_NE(change, 0);
  const std::string line(Frame().BudgetText()->GetLabel().utf8_str());
  EXPECT_TRUE(std::regex_search(line, std::regex(" \xC2\xB7 [+-][0-9,]+ bits$"))) << line;
  EXPECT_NE(line.find((change > 0 ? "+" : "-") + std::to_string(std::abs(change)) + " bits"), std::string::npos) << line;
  EXPECT_EQ(Dump(kCorner), kEmptyCorner) << "the level is unchanged while the rectangle floats";
  Mouse(wxEVT_MOTION, {3, 2});  // dragged back: a smaller rectangle
  Mouse(wxEVT_LEFT_UP, {3, 2});
  EXPECT_EQ(Map().Preview(), nullptr);
  EXPECT_EQ(Dump(kCorner),
            "00000000\n"
            "05550000\n"
            "05550000\n"
            "00000000\n"
            "00000000\n");
  EXPECT_EQ(UndoName(), "Rectangle");
  EXPECT_EQ(std::string(Frame().BudgetText()->GetLabel().utf8_str()).find(" bits"), std::string::npos)
      << "no change shown once it landed";

  // What floats is what lands: the bits it showed are the bits it adds.
  Undo();
  EXPECT_EQ(Dump(kCorner), kEmptyCorner);
  Drag({1, 1}, {4, 3});
  EXPECT_EQ(Document().Budget(0).total, bitsBefore + change);
  Undo();
  Frame().FindWindow(kIdLevelSlider)->SetFocus();  // the view need not have the focus
  PumpEvents(50);
  Mouse(wxEVT_LEFT_DOWN, {1, 1});
  Mouse(wxEVT_MOTION, {4, 3});
  Keys({WXK_ESCAPE});
  EXPECT_EQ(Map().Preview(), nullptr);
  EXPECT_FALSE(Map().IsDragging());
  EXPECT_FALSE(Map().HasCapture());
  Mouse(wxEVT_LEFT_UP, {4, 3});
  EXPECT_EQ(Dump(kCorner), kEmptyCorner) << "Esc drops the rectangle";
  Mouse(wxEVT_LEFT_DOWN, {1, 1});
  Mouse(wxEVT_MOTION, {4, 3});
  Mouse(wxEVT_RIGHT_DOWN, {12, 5});  // so does a right press, which picks
  EXPECT_EQ(Map().Preview(), nullptr);
  EXPECT_FALSE(Map().IsDragging());
  Mouse(wxEVT_LEFT_UP, {4, 3});
  EXPECT_EQ(Dump(kCorner), kEmptyCorner);
  EXPECT_EQ(Map().Tile(), 9);
}

TEST_F(ToolsTest, FillFillsTheAreaOfTheKindUnderThePointerWithinTheSelection) {
  Shape({0, 0},
        "333333\n"
        "300003\n"
        "300003\n"
        "333303\n"
        "000333\n");
  Keys({'F'});
  Click({2, 1});
  EXPECT_EQ(Dump(kCorner),
            "33333300\n"
            "35555300\n"
            "35555300\n"
            "33335300\n"
            "00033300\n");
  EXPECT_EQ(UndoName(), "Fill");
  Undo();
  EXPECT_EQ(Dump(CellRect{1, 1, 4, 1}), "0000\n");

  Keys({'S'});
  Drag({1, 1}, {2, 3});
  EXPECT_EQ(Map().Selection(), (CellRect{1, 1, 2, 3}));
  Keys({'F'});
  const std::size_t steps = Document().History().Size();
  Click({4, 1});  // outside the selection: nothing
  EXPECT_EQ(Document().History().Size(), steps);
  Click({1, 1});
  EXPECT_EQ(Dump(kCorner),
            "33333300\n"
            "35500300\n"
            "35500300\n"
            "33330300\n"
            "00033300\n");
  EXPECT_EQ(UndoName(), "Fill");
  Undo();
  EXPECT_EQ(Dump(CellRect{1, 1, 2, 2}), "00\n00\n");
}

TEST_F(ToolsTest, SelectAllEscAndDeleteWorkOnTheSelection) {
  Shape({0, 0},
        "4444\n"
        "4444\n"
        "4444\n");
  Keys({'S'});
  Drag({2, 2}, {1, 1});  // dragged up and left
  EXPECT_EQ(Map().Selection(), (CellRect{1, 1, 2, 2}));
  Keys({WXK_DELETE});
  EXPECT_EQ(Dump(CellRect{0, 0, 4, 3}),
            "4444\n"
            "4004\n"
            "4004\n");
  EXPECT_EQ(UndoName(), "Delete");
  Undo();
  EXPECT_EQ(Dump(CellRect{0, 0, 4, 3}), "4444\n4444\n4444\n");

  Keys({WXK_ESCAPE});
  EXPECT_FALSE(Map().HasSelection());
  const std::size_t steps = Document().History().Size();
  Keys({WXK_DELETE});
  EXPECT_EQ(Document().History().Size(), steps) << "Delete without a selection does nothing";
  Keys({'A'}, wxMOD_CONTROL | wxMOD_SHIFT);
  EXPECT_EQ(Map().Selection(), CellRect::Level());
}

TEST_F(ToolsTest, ToolKeysMenuAndButtonsChooseTheSameTool) {
  EXPECT_EQ(std::string(Frame().Tools().CurrentName()), "Pencil") << "the tool at start";
  EXPECT_EQ(Pressed(), "Pencil");
  struct Case { int key; const char* name; };
  for (const Case c : {Case{'R', "Rectangle"}, Case{'F', "Fill"}, Case{'S', "Select"}, Case{'L', "Line"},
                       Case{'B', "Pencil"}}) {
    Keys({c.key});
    EXPECT_EQ(std::string(Frame().Tools().CurrentName()), c.name) << char(c.key);
    EXPECT_TRUE(Checked(ToolBox::IdOf(c.name))) << char(c.key);
    EXPECT_EQ(Pressed(), c.name) << char(c.key);
  }
  SendCommand(ToolBox::IdOf("Fill"));  // the menu
  EXPECT_EQ(std::string(Frame().Tools().CurrentName()), "Fill");
  EXPECT_EQ(Pressed(), "Fill");
  Keys({'R'}, wxMOD_CONTROL | wxMOD_SHIFT);  // not a tool key
  EXPECT_EQ(std::string(Frame().Tools().CurrentName()), "Fill");
  EXPECT_EQ(Pressed(), "Fill");
}

// The buttons above the level, one per tool in the menu's order, named after their tools; a
// click chooses the tool, ticks its menu item and leaves the keys with the map view.
TEST_F(ToolsTest, AClickOnAToolsButtonChoosesItAndLeavesTheFocusOnTheMap) {
  const std::vector<ToolSpec>& specs = ToolSpecs();
  int lastX = -1;
  for (std::size_t i = 0; i < specs.size(); ++i) {
    const wxBitmapToggleButton& button = ButtonOf(specs[i].name);
    EXPECT_EQ(button.GetId(), ToolBox::IdOf(i));
    EXPECT_EQ(button.GetLabel(), specs[i].name);
    EXPECT_EQ(button.GetToolTipText(), wxString::Format("%s (%c)", specs[i].name, specs[i].key));
    EXPECT_EQ(KeyMap::KindOf(&button), KeyMap::Control::Button) << "keeps Space and Enter when focused";
    EXPECT_GT(button.GetPosition().x, lastX) << specs[i].name;
    EXPECT_LT(button.GetScreenRect().GetBottom(), Map().GetScreenRect().GetTop()) << "above the level";
    lastX = button.GetPosition().x;
  }
  for (const char* name : {"Fill", "Select", "Select", "Pencil"}) {  // the pressed one again: it stays
    ClickButton(name);
    EXPECT_EQ(std::string(Frame().Tools().CurrentName()), name);
    EXPECT_EQ(Pressed(), name);
    EXPECT_TRUE(Checked(ToolBox::IdOf(name))) << name;
    EXPECT_EQ(wxWindow::FindFocus(), &Map()) << name;
  }
  Keys({WXK_SPACE});  // the pencil at the cursor's cell, not the focused button's press
  EXPECT_EQ(UndoName(), "Paint");
  Keys({'R'});
  EXPECT_EQ(Pressed(), "Rectangle");
}

// A tool-like object that floats cells under the pointer (as a paste does) stands in for the
// chosen tool until it is done or a tool is chosen, and sees the keys first.
TEST_F(ToolsTest, AFloatingToolStandsInForTheChosenOne) {
  struct Floating : MapTool {
    void Press(CellPoint cell, const ToolInput&) override {
      Frame().MapView()->Apply({{cell.x, cell.y, 7}}, "Paste");
      Frame().Tools().StopFloating();
    }
    void Move(CellPoint cell, const ToolInput&) override { Frame().MapView()->ShowPreview({{cell.x, cell.y, 7}}); }
    void Release(CellPoint, const ToolInput&) override {}
    void Cancel() override {
      ++cancelled;
      Frame().MapView()->ClearPreview();
      Frame().Tools().StopFloating();  // may choose again from inside the change of tool
    }
    bool Key(int keyCode, int) override { return keyCode == 'X' && ++flips > 0; }
    bool Busy() const override { return true; }
    int cancelled = 0, flips = 0;
  } floating;
  struct Unfloat {
    ~Unfloat() { Frame().Tools().StopFloating(); }  // the view never keeps the test's tool
  } unfloat;
  Frame().Tools().Float(floating);
  Mouse(wxEVT_MOTION, {3, 1});
  EXPECT_EQ(Dump(CellRect{3, 1, 1, 1}), "0\n");
  ASSERT_NE(Map().Preview(), nullptr);
  Keys({'X'});
  EXPECT_EQ(floating.flips, 1);
  Click({4, 1});
  EXPECT_EQ(Dump(CellRect{3, 1, 2, 1}), "07\n");
  EXPECT_EQ(UndoName(), "Paste");
  EXPECT_EQ(Map().Tool(), &Frame().Tools().CurrentTool()) << "the pencil again";
  EXPECT_FALSE(Map().HasCapture());
  Click({5, 1});
  EXPECT_EQ(Dump(CellRect{3, 1, 3, 1}), "075\n");

  Frame().Tools().Float(floating);
  Keys({WXK_ESCAPE});  // Esc drops it
  EXPECT_EQ(floating.cancelled, 2);
  EXPECT_EQ(Map().Preview(), nullptr);
  EXPECT_EQ(Map().Tool(), &Frame().Tools().CurrentTool());
  Frame().Tools().Float(floating);
  EXPECT_EQ(Pressed(), "Pencil") << "the chosen tool's button, while the other floats";
  Keys({'F'});
  EXPECT_EQ(floating.cancelled, 3);
  EXPECT_EQ(Map().Tool(), &Frame().Tools().CurrentTool());
  EXPECT_EQ(std::string(Frame().Tools().CurrentName()), "Fill");
  Frame().Tools().Float(floating);
  ClickButton("Select");  // as the key does
  EXPECT_EQ(floating.cancelled, 4);
  EXPECT_EQ(Map().Tool(), &Frame().Tools().CurrentTool());
  EXPECT_EQ(Pressed(), "Select");
}

// A text field in the main window keeps its keys: typing a letter, an arrow or Space is no tool.
TEST_F(ToolsTest, KeysGoToATextFieldThatHasTheFocus) {
  auto* field = new wxTextCtrl(Frame().MapView()->GetParent(), wxID_ANY);
  Frame().Raise();
  field->SetFocus();
  PumpEvents(100);
  focused = true;
  Keys({'R', WXK_SPACE, WXK_RIGHT});
  EXPECT_EQ(field->GetValue(), "r ");
  EXPECT_EQ(std::string(Frame().Tools().CurrentName()), "Pencil");
  EXPECT_FALSE(Map().CursorShown());
  EXPECT_FALSE(Document().CanUndo());
  field->Destroy();
}

TEST_F(ToolsTest, RightButtonPicksWithEveryTool) {
  for (const char* name : {"Pencil", "Rectangle", "Fill", "Select", "Line"}) {
    const int id = ToolBox::IdOf(name);
    SendCommand(id);
    Frame().SetCurrentTile(2);
    Mouse(wxEVT_RIGHT_DOWN, {12, 5});
    EXPECT_EQ(Map().Tile(), 9) << id;
    EXPECT_EQ(Frame().TilesetView()->Current(), 9) << "the picker frames the current kind";
  }
  EXPECT_FALSE(Document().IsModified());
}

TEST_F(ToolsTest, KeyboardAloneMovesTheCursorPaintsAndSelects) {
  Keys({WXK_RIGHT, WXK_RIGHT, WXK_DOWN, WXK_SPACE});
  EXPECT_EQ(Frame().CurrentLevel(), 0);
  EXPECT_EQ(Map().Cursor(), (CellPoint{2, 1}));
  EXPECT_TRUE(Map().CursorShown());
  EXPECT_EQ(StatusText(), "Cell 2, 1 \u00B7 kind 5") << "the status line names the cursor's cell";
  Keys({WXK_DOWN, WXK_RETURN});
  Keys({WXK_LEFT, WXK_LEFT, WXK_LEFT, WXK_UP, WXK_UP, WXK_UP, WXK_UP});  // stops at the edges
  EXPECT_EQ(Map().Cursor(), (CellPoint{0, 0}));
  EXPECT_EQ(Dump(kCorner),
            "00000000\n"
            "00500000\n"
            "00500000\n"
            "00000000\n"
            "00000000\n");
  Undo();
  EXPECT_EQ(Dump(CellRect{2, 1, 1, 2}), "5\n0\n") << "each Space or Enter is one step";

  Keys({WXK_RIGHT});
  Keys({WXK_RIGHT, WXK_DOWN, WXK_DOWN}, wxMOD_SHIFT);
  EXPECT_EQ(Map().Selection(), (CellRect{1, 0, 2, 3}));
  Keys({WXK_LEFT}, wxMOD_SHIFT);  // the selection shrinks back towards where it began
  EXPECT_EQ(Map().Selection(), (CellRect{1, 0, 1, 3}));
  Keys({'R', WXK_SPACE, WXK_SPACE});  // the rectangle from the cursor to the cursor: one cell
  EXPECT_EQ(UndoName(), "Rectangle");
  Keys({'F', WXK_UP, WXK_RETURN});  // the fill within the selection, from a cell of kind 0
  EXPECT_EQ(Dump(kCorner),
            "05000000\n"
            "05500000\n"
            "05000000\n"
            "00000000\n"
            "00000000\n");
  EXPECT_EQ(UndoName(), "Fill");
}

TEST_F(ToolsTest, AnEighthGroupSpriteGivesWayAndTheStatusLineSaysSo) {
  Frame().SetCurrentTile(8);
  Keys({'R'});
  Drag({0, 9}, {6, 9});  // seven more group sprites: eight in all
  EXPECT_EQ(Document().Levels().Level(0).groupCount, 7);
  EXPECT_EQ(StatusText(), "Seven group sprites at most: the one placed last gave way");
  EXPECT_EQ(Dump(CellRect{0, 9, 7, 1}), "8888808\n") << "the one placed last gave way to the next";
  EXPECT_EQ(Dump(CellRect{10, 5, 1, 1}), "8\n");
}

// Every way of painting an eighth group sprite says that one gave way, also after the status line
// has named the cell painted.
TEST_F(ToolsTest, EveryWayOfPaintingAnEighthGroupSpriteSaysSo) {
  Frame().SetCurrentTile(8);
  Keys({'R'});
  Drag({0, 9}, {5, 9});  // seven group sprites
  ASSERT_EQ(Document().Levels().Level(0).groupCount, 7);
  Keys({'B'});
  struct Way {
    const char* name;
    std::function<void()> paint;
  };
  const Way ways[] = {
      {"a pencil click", [] {
         Mouse(wxEVT_MOTION, {3, 12});  // the status line names the cell under the pointer
         Click({3, 12});
       }},
      {"a pencil drag", [] { Drag({3, 12}, {5, 12}); }},
      {"Space with the pencil", [this] { Keys({WXK_DOWN, WXK_SPACE}); }},
      {"a rectangle", [this] {
         Keys({'R'});
         Drag({3, 12}, {3, 12});
         Keys({'B'});
       }},
  };
  for (const Way& way : ways) {
    Frame().ShowStatus("");
    way.paint();
    EXPECT_EQ(StatusText(), "Seven group sprites at most: the one placed last gave way") << way.name;
    EXPECT_EQ(Document().Levels().Level(0).groupCount, 7) << way.name;
    Undo();
  }
}

TEST_F(ToolsTest, TheLineToolFloatsALineWithItsBitsAndPaintsItAsOneStep) {
  Keys({'L'});
  Mouse(wxEVT_LEFT_DOWN, {1, 1});
  Mouse(wxEVT_MOTION, {5, 3});
  ASSERT_NE(Map().Preview(), nullptr);
  const std::string line(Frame().BudgetText()->GetLabel().utf8_str());
  EXPECT_TRUE(std::regex_search(line, std::regex(" \xC2\xB7 [+-][0-9,]+ bits$"))) << line;
  EXPECT_EQ(Dump(kCorner), kEmptyCorner) << "the level is unchanged while the line floats";
  Mouse(wxEVT_LEFT_UP, {5, 3});
  EXPECT_EQ(Map().Preview(), nullptr);
  EXPECT_EQ(Dump(kCorner),
            "00000000\n"
            "05000000\n"
            "00550000\n"
            "00005500\n"
            "00000000\n");
  EXPECT_EQ(UndoName(), "Line");
  Undo();
  EXPECT_EQ(Dump(kCorner), kEmptyCorner) << "one step";
}

// With the keyboard alone: the rectangle's first Space marks a corner, the arrows float it with
// its bits, the next Space fills it and Esc drops it; Shift+Space draws the pencil's line.
TEST_F(ToolsTest, KeyboardRectangleAndPencilLine) {
  Keys({'R', WXK_RIGHT, WXK_DOWN, WXK_SPACE, WXK_RIGHT, WXK_RIGHT, WXK_DOWN});
  ASSERT_NE(Map().Preview(), nullptr);
  EXPECT_EQ(Map().PreviewOutline(), (CellRect{1, 1, 3, 2}));
  const std::string line(Frame().BudgetText()->GetLabel().utf8_str());
  EXPECT_TRUE(std::regex_search(line, std::regex(" \xC2\xB7 [+-][0-9,]+ bits$"))) << line;
  Keys({WXK_ESCAPE});
  EXPECT_EQ(Map().Preview(), nullptr);
  EXPECT_EQ(Dump(kCorner), kEmptyCorner) << "Esc drops it";
  Keys({WXK_SPACE, WXK_LEFT, WXK_SPACE});
  EXPECT_EQ(Dump(kCorner),
            "00000000\n"
            "00000000\n"
            "00550000\n"
            "00000000\n"
            "00000000\n");
  EXPECT_EQ(UndoName(), "Rectangle");
  Undo();

  Keys({'B', WXK_UP, WXK_LEFT, WXK_SPACE, WXK_RIGHT, WXK_RIGHT, WXK_RIGHT, WXK_DOWN, WXK_DOWN});
  Keys({WXK_SPACE}, wxMOD_SHIFT);
  EXPECT_EQ(Dump(kCorner),
            "00000000\n"
            "05000000\n"
            "00550000\n"
            "00005000\n"
            "00000000\n");
  EXPECT_EQ(UndoName(), "Paint");
  Undo();
  EXPECT_EQ(Dump(kCorner),
            "00000000\n"
            "05000000\n"
            "00000000\n"
            "00000000\n"
            "00000000\n")
      << "the line was a step of its own";
  Keys({WXK_LEFT});
  Keys({WXK_RETURN}, wxMOD_SHIFT);  // Shift+Enter too, from the last cell painted
  EXPECT_EQ(Dump(CellRect{0, 0, 8, 4}),
            "00000000\n"
            "05000000\n"
            "00000000\n"
            "00055000\n");
}

}  // namespace

namespace {

// For the guide: the demo ROM with a selection, the keyboard cursor and a Shift+click line
// floating with its bits.
TEST_F(ToolsTest, Screenshot) {
  const wxString rom = wxFileName(TestFolder(), "demo.nes").GetFullPath();
  const ProgramRun demo = RunMirk({"demo", std::string(rom.utf8_str())});
  ASSERT_EQ(demo.exitStatus, 0) << demo.err;
  ASSERT_EQ(App().OpenRomWithOffsets(rom, kOriginalOffsets), 0);
  Frame().SetCurrentTile(3);
  Click({14, 3});
  Keys({'S'});
  Drag({2, 2}, {9, 6});
  Keys({WXK_RIGHT, WXK_DOWN, 'B'});
  Mouse(wxEVT_MOTION, {24, 8}, true);
  ASSERT_NE(Map().Preview(), nullptr);
  SaveScreenshot("tools");
}

}  // namespace
