// View > Zoom In, Zoom Out, Actual Size, Show Grid and Show Hidden Tiles: the map view and the
// tile views at 1x to 4x, the window fitted to them, the pointer's cells, the grid's lines, the
// sprites seen through, and the preferences that keep them.
#include <algorithm>
#include <cstring>
#include <vector>

#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include "editor/main_frame.h"
#include "editor/map_view.h"
#include "editor/tile_views.h"
#include "editor/view_options.h"
#include "gui_support.h"
#include "level/record_as_saved.h"
#include "render/level_picture.h"
#include "saving_support.h"
#include "screen_grab.h"

namespace {

MirkMap& Map() { return *Frame().MapView(); }
int Zoom() { return Frame().Views().Zoom(); }

// The map view's client area as the X server shows it.
wxImage MapOnScreen() {
  wxUIActionSimulator().MouseMove(wxGetDisplaySize().x - 1, wxGetDisplaySize().y - 1);  // no pointer drawn over the view
  Frame().Raise();
  Map().Refresh(false);
  PumpEvents(200);
  wxImage image;
  EXPECT_TRUE(GrabScreen(wxRect(Map().ClientToScreen(wxPoint(0, 0)), Map().GetClientSize()), &image));
  return image;
}

// Level `level`'s picture as `mirk render` makes it, every pixel repeated `scale` times.
std::vector<uint8_t> LevelPicture(int level, int scale) {
  const LevelDocument& document = App().Document();
  const IndexedImage sheet = SheetImage(document.Chr(), document.Palette());
  return RgbPixels(ScaleImage(LevelImage(document.Levels(), level, sheet), scale));
}

// The theme's sunken border rounds the view's four corners over its client area (a few pixels
// each, at every zoom and as before zooming existed); they are left out of the comparisons.
bool InRoundedCorner(int x, int y, int width, int height) {
  return std::min(x, width - 1 - x) + std::min(y, height - 1 - y) <= 3;
}

// The pixels of `shown` that differ from the RGB pixels `expected` of the same size.
int DifferingPixels(const wxImage& shown, const uint8_t* expected) {
  int differing = 0;
  const int width = shown.GetWidth(), height = shown.GetHeight();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (InRoundedCorner(x, y, width, height)) continue;
      if (std::memcmp(shown.GetData() + 3 * (y * width + x), expected + 3 * (y * width + x), 3) != 0) ++differing;
    }
  }
  return differing;
}

bool OnGridLine(int x, int y, int cellSize) {
  return (x % cellSize == 0 && x > 0) || (y % cellSize == 0 && y > 0);
}

using ZoomTest = EditorTest;

TEST_F(ZoomTest, ZoomedMapViewIsTheLevelsPictureScaledPixelForPixelAndTheWindowFits) {
  LoadGeneratedRom(5);
  Frame().SetLevel(3, false);
  for (const int zoom : {2, 3, 1}) {
    SCOPED_TRACE(zoom);
    Frame().Views().SetZoom(zoom);
    EXPECT_EQ(Map().GetClientSize(), wxSize(448 * zoom, 224 * zoom));
    EXPECT_EQ(Frame().TilesetView()->GetClientSize(), wxSize(320 * zoom, 32 * zoom));
    EXPECT_EQ(Frame().SelView()->GetClientSize(), wxSize(32 * zoom, 32 * zoom));
    EXPECT_EQ(Frame().GetClientSize(), Frame().GetSizer()->GetMinSize()) << "the window fits its contents";
    const wxImage shown = MapOnScreen();
    ASSERT_EQ(shown.GetSize(), wxSize(448 * zoom, 224 * zoom));
    const std::vector<uint8_t> expected = LevelPicture(3, zoom);
    ASSERT_EQ(expected.size(), std::size_t{448u * 224u * 3u} * zoom * zoom);
    EXPECT_EQ(DifferingPixels(shown, expected.data()), 0);
    EXPECT_EQ(std::memcmp(Map().BackBufferImage().GetData(), expected.data(), expected.size()), 0);
  }
}

TEST_F(ZoomTest, ZoomStaysWithinOneToFourAndActualSizeGivesTheWindowOfBefore) {
  const wxSize before = Frame().GetSize();
  SendCommand(kIdZoomOut);
  EXPECT_EQ(Zoom(), 1);
  for (int i = 0; i < 5; ++i) SendCommand(kIdZoomIn);
  EXPECT_EQ(Zoom(), 4);
  EXPECT_GT(Frame().GetSize().x, before.x);
  SendCommand(kIdZoomOut);
  EXPECT_EQ(Zoom(), 3);
  SendCommand(kIdActualSize);
  EXPECT_EQ(Zoom(), 1);
  PumpEvents(100);
  EXPECT_EQ(Frame().GetSize(), before) << "the window shrinks back";
}

TEST_F(ZoomTest, WithTheGridOnlyTheLinesDifferAndTheyAreBlackOrWhite) {
  LoadGeneratedRom(6);
  Frame().Views().SetZoom(2);
  const wxImage plain = MapOnScreen();
  Toggle(kIdShowGrid);
  EXPECT_TRUE(Map().GridShown());
  const wxImage lined = MapOnScreen();
  ASSERT_EQ(plain.GetSize(), lined.GetSize());
  int linePixels = 0, differing = 0;
  for (int y = 0; y < lined.GetHeight(); ++y) {
    for (int x = 0; x < lined.GetWidth(); ++x) {
      const bool same = plain.GetRed(x, y) == lined.GetRed(x, y) && plain.GetGreen(x, y) == lined.GetGreen(x, y) &&
                        plain.GetBlue(x, y) == lined.GetBlue(x, y);
      if (InRoundedCorner(x, y, lined.GetWidth(), lined.GetHeight())) continue;
      if (!OnGridLine(x, y, 32)) {
        ASSERT_TRUE(same) << "off the lines at " << x << "," << y;
        continue;
      }
      ++linePixels;
      if (!same) ++differing;
      const int r = lined.GetRed(x, y);
      ASSERT_TRUE((r == 0 || r == 0xFF) && lined.GetGreen(x, y) == r && lined.GetBlue(x, y) == r) << x << "," << y;
    }
  }
  EXPECT_EQ(linePixels, 27 * 448 + 13 * 896 - 27 * 13);
  EXPECT_GT(differing, 0);
  Toggle(kIdShowGrid);
  const wxImage again = MapOnScreen();
  EXPECT_EQ(DifferingPixels(again, plain.GetData()), 0) << "the grid goes again";
}

// Level 1 plain (tile kind 0), the single sprite at (12, 5) and group sprites at (3, 2) and
// (20, 9); kind 6 is current.
void LoadPlainLevel() {
  LoadGeneratedRom(3, "generated.nes", [](LevelSet& levels) {
    LevelRecord& record = levels.Level(0);
    for (auto& row : record.cells) std::fill(std::begin(row), std::end(row), uint8_t{0});
    record.groupCount = 2;
    record.groupX[0] = 3, record.groupY[0] = 2;
    record.groupX[1] = 20, record.groupY[1] = 9;
    record.singleX = 12, record.singleY = 5;
  });
  Frame().SetCurrentTile(6);
}

TEST_F(ZoomTest, PointerPositionsMapToCellsAtThreeTimes) {
  LoadPlainLevel();
  Frame().Views().SetZoom(3);
  struct Case { int x, y, cellX, cellY; };
  for (const Case c : {Case{0, 0, 0, 0}, Case{47, 47, 0, 0}, Case{48, 47, 1, 0}, Case{48 * 7 + 20, 48 * 4, 7, 4},
                       Case{1343, 671, 27, 13}}) {
    SendMouse(&Map(), wxEVT_LEFT_DOWN, c.x, c.y);
    SendMouse(&Map(), wxEVT_LEFT_UP, c.x, c.y);
    EXPECT_EQ(App().Document().Levels().GetCell(0, c.cellX, c.cellY), 6) << c.x << "," << c.y;
  }
  EXPECT_EQ(Map().CellAt(wxPoint(48 * 7 + 20, 48 * 4)), (CellPoint{7, 4}));
  EXPECT_EQ(Map().CellBounds(CellPoint{7, 4}), wxRect(336, 192, 48, 48));
  SendMouse(&Map(), wxEVT_RIGHT_DOWN, 48 * 12 + 47, 48 * 5 + 1);
  EXPECT_EQ(Frame().SelView()->Tile(), 9) << "the right button picks the single sprite at (12, 5)";

  Frame().Views().SetZoom(2);
  SendMouse(Frame().TilesetView(), wxEVT_LEFT_DOWN, 64 * 4 + 63, 10);
  EXPECT_EQ(Frame().SelView()->Tile(), 4) << "the picker's blocks are 64 pixels wide at 2x";
}

TEST_F(ZoomTest, ControlWheelOverTheMapZoomsTheWheelAloneDoesNot) {
  LoadPlainLevel();
  auto wheel = [](int rotation, bool control) {
    wxMouseEvent event(wxEVT_MOUSEWHEEL);
    event.SetEventObject(&Map());
    event.SetPosition(wxPoint(100, 100));
    event.m_wheelRotation = rotation;
    event.m_wheelDelta = 120;
    event.m_controlDown = control;
    Map().GetEventHandler()->ProcessEvent(event);
  };
  wheel(120, true);
  EXPECT_EQ(Zoom(), 2);
  wheel(120, false);
  EXPECT_EQ(Zoom(), 2);
  wheel(120, true);
  wheel(120, true);
  wheel(120, true);
  EXPECT_EQ(Zoom(), 4);
  wheel(-120, true);
  EXPECT_EQ(Zoom(), 3);
  EXPECT_EQ(Map().GetClientSize(), wxSize(1344, 672));
}

TEST_F(ZoomTest, ThePreferencesKeepTheZoomTheGridAndTheHiddenTiles) {
  SendCommand(kIdZoomIn);
  SendCommand(kIdZoomIn);
  Toggle(kIdShowGrid);
  Toggle(kIdShowHiddenTiles);
  ASSERT_TRUE(CloseEditor());
  const std::string written = ReadPrefs();
  EXPECT_NE(written.find("0_Zoom=3\n"), std::string::npos) << written;
  EXPECT_NE(written.find("0_Grid=1\n"), std::string::npos) << written;
  EXPECT_NE(written.find("0_HiddenTiles=1\n"), std::string::npos) << written;

  RestartEditor();
  EXPECT_EQ(Zoom(), 3);
  EXPECT_EQ(Map().GetClientSize(), wxSize(1344, 672));
  EXPECT_TRUE(Map().GridShown());
  EXPECT_TRUE(Map().HiddenTilesShown());
  EXPECT_TRUE(Checked(kIdShowGrid));
  EXPECT_TRUE(Checked(kIdShowHiddenTiles));

  // Back to the defaults, the keys go: a file of today's editor is what it was.
  SendCommand(kIdActualSize);
  Toggle(kIdShowGrid);
  Toggle(kIdShowHiddenTiles);
  ASSERT_TRUE(CloseEditor());
  EXPECT_EQ(ReadPrefs().find("0_Zoom"), std::string::npos) << ReadPrefs();
  EXPECT_EQ(ReadPrefs().find("0_Grid"), std::string::npos);

  WritePrefs("0_Zoom=9\n");
  RestartEditor();
  EXPECT_EQ(Zoom(), 4) << "a zoom beyond 4x is shown at 4x";
}

// With Show Hidden Tiles a sprite is drawn seen through over the tile the next save leaves under
// it: in a row of runs its left neighbour, whatever the record keeps there now.
TEST_F(ZoomTest, HiddenTilesShowTheTileASaveLeavesUnderEachSprite) {
  LoadGeneratedRom(4, "generated.nes", [](LevelSet& levels) {
    LevelRecord& record = levels.Level(0);
    for (auto& row : record.cells) std::fill(std::begin(row), std::end(row), uint8_t{2});
    record.groupCount = 1;
    record.groupX[0] = 5, record.groupY[0] = 3;
    record.singleX = 9, record.singleY = 7;
  });
  App().Document().EditLevel(0).cells[3][4] = 5;  // the group sprite's left neighbour
  App().Document().EditLevel(0).cells[3][5] = 7;  // kept under the sprite now; a save writes 5
  App().Document().EndAllSteps();
  Frame().Views().SetZoom(2);
  Toggle(kIdShowHiddenTiles);
  ASSERT_EQ(RecordAsSaved(App().Document().Levels().Level(0)).cells[3][5], 5);

  std::vector<uint8_t> faded(kFadedPixelBytes);
  DecodeFadedSpritePixels(App().Document().Chr(), App().Document().Palette(), faded.data());
  auto expectCell = [&](int cellX, int cellY, int block) {
    const wxImage back = Map().BackBufferImage();
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const uint8_t* pixel = faded.data() + 3 * (kFadedWidth * (y / 2) + kBlockSize * block + x / 2);
        const int bx = 32 * cellX + x, by = 32 * cellY + y;
        ASSERT_TRUE(back.GetRed(bx, by) == pixel[0] && back.GetGreen(bx, by) == pixel[1] &&
                    back.GetBlue(bx, by) == pixel[2])
            << cellX << "," << cellY << " at " << x << "," << y;
      }
    }
  };
  expectCell(5, 3, 0 * kTileKinds + 5);  // group sprite over kind 5
  expectCell(9, 7, 1 * kTileKinds + 2);  // single sprite over kind 2

  // Painting its left neighbour changes what a save leaves under the sprite at once.
  SendMouse(&Map(), wxEVT_LEFT_DOWN, 32 * 4 + 3, 32 * 3 + 3);
  SendMouse(&Map(), wxEVT_LEFT_UP, 32 * 4 + 3, 32 * 3 + 3);
  ASSERT_EQ(App().Document().Levels().GetCell(0, 4, 3), 0) << "kind 0 is current after a load";
  expectCell(5, 3, 0 * kTileKinds + 0);
  EXPECT_EQ(App().Document().Levels().Level(0).cells[3][5], 7) << "showing changes nothing";

  Toggle(kIdShowHiddenTiles);
  const wxImage plain = Map().BackBufferImage();
  const wxImage& sheet = *App().Tiles().SheetImage();
  EXPECT_EQ(plain.GetRed(32 * 5 + 10, 32 * 3 + 10), sheet.GetRed(16 * 8 + 5, 5)) << "the sprite again";
}

}  // namespace

namespace {

// For a person to look at: build/screenshots/main-window-2x-grid-hidden-tiles.png.
TEST_F(ZoomTest, ScreenshotAtTwiceTheSizeWithGridAndHiddenTiles) {
  LoadGeneratedRom(21);
  Frame().SetLevel(4, false);
  Frame().SetCurrentTile(8);
  Frame().Views().SetZoom(2);
  Toggle(kIdShowGrid);
  Toggle(kIdShowHiddenTiles);
  SaveScreenshot("main-window-2x-grid-hidden-tiles");
  EXPECT_TRUE(wxFileName::FileExists(wxString(MIRK_BUILD_DIR) + "/screenshots/main-window-2x-grid-hidden-tiles.png"));
}

}  // namespace

namespace {

// The accelerators as a user types them.
TEST_F(ZoomTest, TheMenusKeysZoomAndToggle) {
  LoadPlainLevel();
  Frame().Raise();
  Map().SetFocus();
  PumpEvents(100);
  wxUIActionSimulator input;
  struct Key { int key, zoom; };
  for (const Key k : {Key{'=', 2}, Key{'=', 3}, Key{'-', 2}, Key{'0', 1}, Key{WXK_NUMPAD_ADD, 2}, Key{'+', 3}}) {
    input.Char(k.key, wxMOD_CONTROL);
    PumpEvents(100);
    EXPECT_EQ(Zoom(), k.zoom) << k.key;
  }
  input.Char('G', wxMOD_CONTROL);
  PumpEvents(100);
  EXPECT_TRUE(Map().GridShown());
  input.Char('J', wxMOD_CONTROL);
  PumpEvents(100);
  EXPECT_TRUE(Map().HiddenTilesShown());
  EXPECT_EQ(Frame().SelView()->Tile(), 6) << "Ctrl+0 is no digit key";
}

}  // namespace
