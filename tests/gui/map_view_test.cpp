// The map view: back buffer, painting by click and drag, picking, the drag state machine.
#include <cstring>

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/uiaction.h>

#include "editor/main_frame.h"
#include "editor/map_view.h"
#include "editor/tile_views.h"
#include "gui_support.h"

namespace {

// Level 1 of a loaded ROM made plain: tile kind 0 everywhere, one group sprite at (10, 5) and
// the single sprite at (12, 5); kind 5 is the current kind.
class MapViewTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    LoadPlainLevelOne();
  }

  // Changes level 1 without painting: within the stroke under way, or as a step of its own.
  static LevelRecord& Edit() { return App().Document().EditLevel(0); }

  void TearDown() override {
    if (Map().HasCapture()) Map().ReleaseMouse();
  }

  static MirkMap& Map() { return *Frame().MapView(); }
  static int Cell(int x, int y) { return App().Document().Levels().GetCell(0, x, y); }
  static void Press(int x, int y) { SendMouse(&Map(), wxEVT_LEFT_DOWN, x, y); }
  static void Move(int x, int y) { SendMouse(&Map(), wxEVT_MOTION, x, y, true); }
  static void Release(int x, int y) { SendMouse(&Map(), wxEVT_LEFT_UP, x, y); }
};

// Every cell of the back buffer shows the tile sheet's block of the kind the level set gives.
void ExpectBackBufferShowsLevel(int level) {
  const wxImage back = Frame().MapView()->BackBufferImage();
  const wxImage& sheet = *App().Tiles().SheetImage();
  ASSERT_EQ(back.GetSize(), wxSize(448, 224));
  for (int cy = 0; cy < kRows; ++cy) {
    for (int cx = 0; cx < kColumns; ++cx) {
      const int kind = App().Document().Levels().GetCell(level, cx, cy);
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          const int bx = 16 * cx + x, by = 16 * cy + y, sx = 16 * kind + x;
          ASSERT_TRUE(back.GetRed(bx, by) == sheet.GetRed(sx, y) &&
                      back.GetGreen(bx, by) == sheet.GetGreen(sx, y) &&
                      back.GetBlue(bx, by) == sheet.GetBlue(sx, y))
              << "level " << level << " cell " << cx << "," << cy << " kind " << kind;
        }
      }
    }
  }
}

TEST_F(EditorTest, MapViewClientAreaIsExactlyTheGrid) {
  EXPECT_EQ(Frame().MapView()->GetClientSize(), wxSize(448, 224));
  EXPECT_EQ(Frame().TilesetView()->GetClientSize(), wxSize(320, 32));
  EXPECT_EQ(Frame().SelView()->GetClientSize(), wxSize(32, 32));
}

TEST_F(EditorTest, BackBufferHoldsTheTileSheetsBlocksCellByCell) {
  LoadGeneratedRom(11);
  ExpectBackBufferShowsLevel(0);
  Frame().SetLevel(36, false);
  ExpectBackBufferShowsLevel(36);
}

TEST_F(EditorTest, MouseButtonsDoNothingBeforeARomIsLoaded) {
  MirkMap& map = *Frame().MapView();
  SendMouse(&map, wxEVT_LEFT_DOWN, 20, 20);
  EXPECT_FALSE(map.IsDragging());
  EXPECT_FALSE(map.HasCapture());
  SendMouse(&map, wxEVT_RIGHT_DOWN, 20, 20);
  EXPECT_FALSE(App().Document().IsModified());
  EXPECT_EQ(Frame().SelView()->Tile(), 0);
}

TEST_F(MapViewTest, ClickPaintsTheCellUnderThePointer) {
  struct Case { int x, y, cellX, cellY; };
  for (const Case c : {Case{0, 0, 0, 0}, Case{447, 223, 27, 13}, Case{16, 15, 1, 0}}) {
    Press(c.x, c.y);
    Release(c.x, c.y);
    EXPECT_EQ(Cell(c.cellX, c.cellY), 5) << c.x << "," << c.y;
  }
  EXPECT_TRUE(App().Document().IsModified());
  EXPECT_FALSE(Map().IsDragging());
  EXPECT_FALSE(Map().HasCapture());
  ExpectBackBufferShowsLevel(0);
}

TEST_F(MapViewTest, RealPointerDragPaintsTheCellsItReports) {
  wxUIActionSimulator input;
  input.MouseMove(Map().ClientToScreen(wxPoint(20, 20)));  // cell (1, 1)
  PumpEvents(50);
  input.MouseDown();
  PumpEvents(50);
  EXPECT_TRUE(Map().HasCapture());
  input.MouseMove(Map().ClientToScreen(wxPoint(60, 20)));  // cell (3, 1)
  PumpEvents(50);
  input.MouseUp();
  PumpEvents(50);
  EXPECT_EQ(Cell(1, 1), 5);
  EXPECT_EQ(Cell(3, 1), 5);
  EXPECT_FALSE(Map().IsDragging());
  EXPECT_FALSE(Map().HasCapture());
}

// Unsaved changes follow the levels: a click that changes nothing is no step and no change.
TEST_F(MapViewTest, ClickOnACellThatAlreadyShowsTheKindIsNoChange) {
  Frame().SetCurrentTile(0);
  Press(40, 40);
  Release(40, 40);
  EXPECT_FALSE(App().Document().IsModified());
  EXPECT_FALSE(App().Document().CanUndo());
}

TEST_F(MapViewTest, DragPaintsEachCellItEntersOnce) {
  Press(20, 20);  // cell (1, 1)
  EXPECT_TRUE(Map().IsDragging());
  EXPECT_TRUE(Map().HasCapture());
  EXPECT_EQ(Cell(1, 1), 5);
  Edit().cells[1][1] = 0;  // a second paint of the cell would bring 5 back
  Move(25, 30);   // still (1, 1)
  Move(17, 17);
  EXPECT_EQ(Cell(1, 1), 0) << "moving inside the painted cell paints nothing";
  Move(40, 20);   // (2, 1)
  Move(60, 40);   // (3, 2): (2, 2) and (3, 1) were passed without an event
  Release(60, 40);
  EXPECT_EQ(Cell(2, 1), 5);
  EXPECT_EQ(Cell(3, 2), 5);
  EXPECT_EQ(Cell(2, 2), 0);
  EXPECT_EQ(Cell(3, 1), 0);
  EXPECT_FALSE(Map().HasCapture());
  const std::size_t steps = App().Document().History().Size();
  Move(100, 100);
  EXPECT_EQ(App().Document().History().Size(), steps) << "motion after the release paints nothing";
  EXPECT_EQ(Cell(6, 6), 0);
}

TEST_F(MapViewTest, LeavingTheGridAndComingBackPaintsTheLastCellAgain) {
  Press(5, 20);  // cell (0, 1)
  Move(-20, 20);  // column -1: outside, nothing painted
  Edit().cells[1][0] = 2;
  Move(5, 20);
  EXPECT_EQ(Cell(0, 1), 5);
}

TEST_F(MapViewTest, PointerLeftOfTheWindowTruncatesTowardZero) {
  Press(40, 40);  // cell (2, 2)
  Move(-10, 40);  // -10 / 16 is column 0
  EXPECT_EQ(Cell(0, 2), 5);
  Move(-10, 70);  // column 0, row 4
  EXPECT_EQ(Cell(0, 4), 5);
  Move(-16, 90);  // column -1: nothing
  Move(-16, 120);
  Move(-16, -16);  // the path from the last position stays outside the grid
  Move(300, -16);  // row -1: nothing
  Release(300, -16);
  EXPECT_EQ(Cell(0, 5), 0);
  EXPECT_EQ(Cell(0, 7), 0);
  EXPECT_EQ(Cell(18, 0), 0);
}

TEST_F(MapViewTest, RightPressPicksTheKindShownAndEndsADrag) {
  Edit().cells[7][7] = 3;
  App().Document().EndStep();
  Frame().RefreshMap();
  struct Case { int x, y, kind; };
  for (const Case c : {Case{16 * 10 + 3, 16 * 5 + 3, 8}, Case{16 * 12, 16 * 5, 9}, Case{16 * 7, 16 * 7, 3}}) {
    Press(0, 200);
    ASSERT_TRUE(Map().IsDragging());
    const LevelRecord before = App().Document().Levels().Level(0);
    SendMouse(&Map(), wxEVT_RIGHT_DOWN, c.x, c.y);
    EXPECT_FALSE(Map().IsDragging());
    EXPECT_FALSE(Map().HasCapture());
    EXPECT_EQ(Frame().SelView()->Tile(), c.kind);
    EXPECT_EQ(Map().Tile(), c.kind);
    EXPECT_EQ(std::memcmp(&before, &App().Document().Levels().Level(0), sizeof before), 0)
        << "picking changes nothing";
    Move(300, 100);
    EXPECT_EQ(Cell(18, 6), 0) << "the drag has ended";
  }
}

TEST_F(MapViewTest, RightPressOutsideTheGridPicksNothing) {
  SendMouse(&Map(), wxEVT_RIGHT_DOWN, -16, 10);
  SendMouse(&Map(), wxEVT_RIGHT_DOWN, 10, 224);
  EXPECT_EQ(Frame().SelView()->Tile(), 5);
}

TEST_F(MapViewTest, LostCaptureEndsTheDrag) {
  Press(20, 20);
  ASSERT_TRUE(Map().HasCapture());
  LoseMouseCapture();
  EXPECT_FALSE(Map().IsDragging());
  EXPECT_FALSE(Map().HasCapture());
  Move(100, 100);
  EXPECT_EQ(Cell(6, 6), 0);
  Press(100, 100);  // a new press starts a new drag
  EXPECT_EQ(Cell(6, 6), 5);
  EXPECT_TRUE(Map().IsDragging());
}

TEST_F(MapViewTest, LeftPressDuringADragStartsANewOne) {
  Press(20, 20);
  Press(100, 100);
  EXPECT_TRUE(Map().IsDragging());
  EXPECT_TRUE(Map().HasCapture());
  EXPECT_EQ(Cell(6, 6), 5);
}

TEST_F(MapViewTest, MovingTheSingleSpriteRedrawsItsOldCell) {
  Edit().cells[5][12] = 4;  // the tile hidden under the single sprite
  App().Document().EndStep();
  Frame().SetCurrentTile(9);
  Press(16 * 20, 16 * 2);
  Release(16 * 20, 16 * 2);
  EXPECT_EQ(Cell(20, 2), 9);
  EXPECT_EQ(Cell(12, 5), 4);
  ExpectBackBufferShowsLevel(0);
}

TEST_F(MapViewTest, AnEighthGroupSpriteRedrawsTheDroppedOne) {
  Frame().SetCurrentTile(8);
  for (int i = 0; i < 6; ++i) Press(16 * (14 + i), 16 * 9);  // six more: seven in all
  Release(0, 0);
  ASSERT_EQ(App().Document().Levels().Level(0).groupCount, 7);
  const int droppedX = App().Document().Levels().Level(0).groupX[6];
  Press(16 * 2, 16 * 12);
  Release(16 * 2, 16 * 12);
  EXPECT_EQ(Cell(2, 12), 8);
  EXPECT_EQ(Cell(droppedX, 9), 0);
  ExpectBackBufferShowsLevel(0);
}

}  // namespace
