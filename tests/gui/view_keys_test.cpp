// The main window's keys without a menu (digits choose the kind; Page Up, Page Down, Home and End
// the level), the menus' mnemonics, and the status line's texts.
#include <cstring>
#include <set>

#include <wx/menu.h>
#include <wx/slider.h>
#include <wx/statusbr.h>
#include <wx/image.h>
#include <wx/uiaction.h>

#include "editor/main_frame.h"
#include "editor/map_view.h"
#include "editor/tile_views.h"
#include "editor/view_options.h"
#include "gui_support.h"
#include "screen_grab.h"
#include "saving_support.h"

namespace {

using ViewKeysTest = EditorTest;

wxString Status() { return Frame().StatusText(); }

// Real key presses to the focused map view, as a user types them.
void Type(int key) {
  wxUIActionSimulator input;
  input.Char(key);
  PumpEvents(60);
}

wxSlider* LevelSlider() {
  for (wxWindow* child : Frame().MapView()->GetParent()->GetChildren()) {
    if (auto* found = dynamic_cast<wxSlider*>(child)) return found;
  }
  return nullptr;
}

void FocusMap() {
  Frame().Raise();
  Frame().MapView()->SetFocus();
  PumpEvents(100);
}

TEST_F(ViewKeysTest, DigitsChooseTheKindOfThePickersBlockFromTheLeft) {
  LoadGeneratedRom(2);
  FocusMap();
  for (const int kind : {3, 9, 0, 8, 5}) {
    Type('0' + kind);
    EXPECT_EQ(Frame().SelView()->Tile(), kind);
    EXPECT_EQ(Frame().MapView()->Tile(), kind) << "the kind the left button paints";
  }
}

TEST_F(ViewKeysTest, PageKeysHomeAndEndShowTheLevels) {
  LoadGeneratedRom(2);
  FocusMap();
  struct Step { int key, level; };
  for (const Step s : {Step{WXK_PAGEDOWN, 1}, Step{WXK_PAGEDOWN, 2}, Step{WXK_PAGEUP, 1}, Step{WXK_END, 49},
                       Step{WXK_PAGEDOWN, 49}, Step{WXK_HOME, 0}, Step{WXK_PAGEUP, 0}}) {
    Type(s.key);
    EXPECT_EQ(Frame().CurrentLevel(), s.level) << s.key;
  }
  EXPECT_EQ(Frame().MapView()->Level(), 0);
}

// The slider keeps its own keys while it has the focus: Page Down moves five levels.
TEST_F(ViewKeysTest, AFocusedSliderKeepsItsOwnPageKeys) {
  LoadGeneratedRom(2);
  Frame().Raise();
  wxSlider* slider = LevelSlider();
  ASSERT_NE(slider, nullptr);
  slider->SetFocus();
  PumpEvents(100);
  Type(WXK_PAGEDOWN);
  Type('4');
  EXPECT_EQ(Frame().CurrentLevel() % 5, 0) << Frame().CurrentLevel();
  EXPECT_NE(Frame().CurrentLevel(), 1);
  EXPECT_EQ(Frame().SelView()->Tile(), 4) << "digits work there too";
}

// The slider is drawn at the level a key, or Lvl + and Lvl -, went to at once, not only once the
// pointer passes over it: what the screen shows then is what a full repaint shows.
TEST_F(ViewKeysTest, TheSliderIsDrawnAtTheLevelReached) {
  LoadGeneratedRom(2);
  FocusMap();
  wxSlider* slider = LevelSlider();
  ASSERT_NE(slider, nullptr);
  auto step = [](int key) {
    if (key == 0) {
      SendCommand(kIdLevelUp);
    } else {
      Type(key);
    }
  };
  for (const int key : {int{WXK_END}, int{WXK_HOME}, 0, int{WXK_PAGEDOWN}}) {
    step(key);
    PumpEvents(150);
    wxImage shown, repainted;
    ASSERT_TRUE(GrabScreen(slider->GetScreenRect(), &shown));
    slider->Refresh();
    slider->Update();
    PumpEvents(150);
    ASSERT_TRUE(GrabScreen(slider->GetScreenRect(), &repainted));
    EXPECT_EQ(std::memcmp(shown.GetData(), repainted.GetData(), static_cast<std::size_t>(shown.GetWidth()) *
                                                                    static_cast<std::size_t>(shown.GetHeight()) * 3),
              0)
        << "key " << key << ", level " << Frame().CurrentLevel() + 1;
  }
}

TEST_F(ViewKeysTest, KeysBeforeARomIsLoadedChangeNoLevel) {
  FocusMap();
  Type(WXK_END);
  Type(WXK_PAGEDOWN);
  EXPECT_EQ(Frame().CurrentLevel(), 0);
}

TEST_F(ViewKeysTest, EveryMenuHasAMnemonicOfItsOwn) {
  wxMenuBar* bar = Frame().GetMenuBar();
  std::set<wxChar> letters;
  for (size_t m = 0; m < bar->GetMenuCount(); ++m) {
    const wxString title = bar->GetMenuLabel(m);
    const int amp = title.Find('&');
    ASSERT_NE(amp, wxNOT_FOUND) << title;
    ASSERT_LT(static_cast<size_t>(amp) + 1, title.length()) << title;
    EXPECT_TRUE(letters.insert(wxTolower(title[static_cast<size_t>(amp) + 1])).second) << "taken twice: " << title;
  }
}

// Level 1 plain (tile kind 0) with two group sprites, at (3, 2) and (20, 9), and the single
// sprite at (12, 5); cell (7, 4) holds kind 3.
void LoadPlainLevel() {
  LoadGeneratedRom(3, "demo.nes", [](LevelSet& levels) {
    LevelRecord& record = levels.Level(0);
    for (auto& row : record.cells) std::fill(std::begin(row), std::end(row), uint8_t{0});
    record.cells[4][7] = 3;
    record.groupCount = 2;
    record.groupX[0] = 3, record.groupY[0] = 2;
    record.groupX[1] = 20, record.groupY[1] = 9;
    record.singleX = 12, record.singleY = 5;
  });
}

TEST_F(ViewKeysTest, TheStatusLineNamesTheCellUnderThePointerAtEveryZoom) {
  LoadPlainLevel();
  Frame().Views().SetZoom(2);
  struct Case { int x, y; const char* text; };
  for (const Case c : {Case{32 * 7 + 5, 32 * 4 + 31, "Cell 7, 4 \u00B7 kind 3"},
                       Case{32 * 20, 32 * 9, "Cell 20, 9 \u00B7 kind 8 \u00B7 group sprite 2 of 2"},
                       Case{32 * 12 + 1, 32 * 5 + 1, "Cell 12, 5 \u00B7 kind 9 \u00B7 single sprite"},
                       Case{0, 0, "Cell 0, 0 \u00B7 kind 0"}}) {
    SendMouse(Frame().MapView(), wxEVT_MOTION, c.x, c.y);
    PumpEvents(20);
    EXPECT_EQ(Status(), wxString::FromUTF8(c.text));
  }
  // A drag names the cell as painted.
  Frame().SetCurrentTile(6);
  SendMouse(Frame().MapView(), wxEVT_LEFT_DOWN, 32 * 1, 32 * 1);
  SendMouse(Frame().MapView(), wxEVT_MOTION, 32 * 2, 32 * 1, true);
  SendMouse(Frame().MapView(), wxEVT_LEFT_UP, 32 * 2, 32 * 1);
  PumpEvents(20);
  EXPECT_EQ(Status(), wxString::FromUTF8("Cell 2, 1 \u00B7 kind 6"));
}

TEST_F(ViewKeysTest, TheStatusLineTellsASaveAndLevelsOverTheBudget) {
  LoadPlainLevel();
  ChangeALevel();
  SendCommand(kIdSave);
  EXPECT_EQ(Status(), "Saved demo.nes");

  const wxString small = PathInTestFolder("small.nes");
  ASSERT_EQ(App().OpenRomWithOffsets(small, WriteSmallRegionRom(small, 413)), 0);  // 3295 of 3304 bits
  Frame().SetLevel(7, false);
  Paint(7, 4, 9, 2);  // a lone tile in an empty row: 9 bits more
  EXPECT_EQ(Status(), "") << "what was said of the ROM before goes with it; a full region still fits";
  Paint(7, 4, 10, 2);
  EXPECT_EQ(Status(), "9 bits over the budget");
  ShownMessage refused;
  wxTEST_DIALOG(SendCommand(kIdSave), ExpectMessageBox(wxID_OK, &refused));
  EXPECT_EQ(refused.caption, "Cannot Save");
  EXPECT_EQ(Status(), "9 bits over the budget");
}

}  // namespace
