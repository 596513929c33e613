// The main window: start state, menus, layout, level navigation.
#include <set>
#include <vector>

#include <wx/button.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "editor/main_frame.h"
#include "editor/tool_box.h"
#include "editor/map_view.h"
#include "editor/tile_views.h"
#include "gui_support.h"
#include "tools/tool_table.h"

namespace {

template <typename T>
T* Child(int id) {
  return dynamic_cast<T*>(Frame().FindWindow(id));
}

wxSlider* Slider() { return Child<wxSlider>(kIdLevelSlider); }

// The static text that shows `label` on screen, or null.
wxStaticText* TextLabelled(const wxString& label) {
  for (wxWindow* child : Frame().GetChildren().front()->GetChildren()) {
    auto* text = dynamic_cast<wxStaticText*>(child);
    if (text != nullptr && text->GetLabelText() == label) return text;
  }
  return nullptr;
}

using MainFrameTest = EditorTest;

TEST_F(MainFrameTest, StartsWithLevelControlsDisabledAndNothingLoaded) {
  for (int id : {kIdLevelDown, kIdLevelUp, kIdSave, kIdTest}) {
    ASSERT_NE(Child<wxButton>(id), nullptr) << id;
    EXPECT_FALSE(Child<wxButton>(id)->IsEnabled()) << id;
  }
  EXPECT_FALSE(Slider()->IsEnabled());
  EXPECT_EQ(Slider()->GetMin(), 0);
  EXPECT_EQ(Slider()->GetMax(), 49);
  EXPECT_EQ(Slider()->GetPageSize(), 5);
  EXPECT_NE(TextLabelled("No File Loaded"), nullptr);
  EXPECT_NE(TextLabelled("Editing File:"), nullptr);
  EXPECT_FALSE(App().IsRomLoaded());
  EXPECT_EQ(Frame().GetTitle(), "Mirk Toller");
  EXPECT_TRUE(Frame().GetMenuBar()->IsChecked(kIdSaveTestLevelNumber));
  EXPECT_FALSE(Frame().GetMenuBar()->IsChecked(kIdOffsetDlgAtStart));
}

}  // namespace

namespace {

struct MenuEntry {
  const char* menu;
  int id;
  const char* label;
  wxItemKind kind;
};

TEST_F(MainFrameTest, MenusHoldEveryItemWithItsLabelIdAndKind) {
  const MenuEntry expected[] = {
      {"&File", 1, "L&oad File\tCtrl+O", wxITEM_NORMAL},
      {"&File", kIdRecentFiles, "Recent &Files", wxITEM_NORMAL},
      {"&File", 2, "&Save File\tCtrl+S", wxITEM_NORMAL},
      {"&File", kIdSaveAs, "Sa&ve As\u2026\tCtrl+Shift+S", wxITEM_NORMAL},
      {"&File", 20, "Create &Patch\u2026\tCtrl+P", wxITEM_NORMAL},
      {"&File", wxID_SEPARATOR, "", wxITEM_SEPARATOR},
      {"&File", 3, "&Calculate Bits Used\tCtrl+C", wxITEM_NORMAL},
      {"&File", wxID_SEPARATOR, "", wxITEM_SEPARATOR},
      {"&File", 12, "&About\tCtrl+A", wxITEM_NORMAL},
      {"&File", wxID_SEPARATOR, "", wxITEM_SEPARATOR},
      {"&File", 4, "E&xit\tCtrl+X", wxITEM_NORMAL},
      {"&Edit", 13, "&Undo\tCtrl+Z", wxITEM_NORMAL},
      {"&Edit", 14, "&Redo\tCtrl+Y", wxITEM_NORMAL},
      {"&Edit", wxID_SEPARATOR, "", wxITEM_SEPARATOR},
      {"&Edit", kIdCut, "Cu&t\tCtrl+Shift+X", wxITEM_NORMAL},
      {"&Edit", kIdCopy, "&Copy\tCtrl+Shift+C", wxITEM_NORMAL},
      {"&Edit", kIdPaste, "&Paste\tCtrl+Shift+V", wxITEM_NORMAL},
      {"&Edit", wxID_SEPARATOR, "", wxITEM_SEPARATOR},
      {"&Edit", kIdReplaceKind, "Replace &Kind\u2026\tCtrl+H", wxITEM_NORMAL},
      {"&View", kIdAllLevels, "&All Levels\tCtrl+L", wxITEM_NORMAL},
      {"&View", kIdProblems, "&Problems\tCtrl+Shift+P", wxITEM_NORMAL},
      {"&View", wxID_SEPARATOR, "", wxITEM_SEPARATOR},
      {"&View", kIdZoomIn, "Zoom &In\tCtrl++", wxITEM_NORMAL},
      {"&View", kIdZoomOut, "Zoom &Out\tCtrl+-", wxITEM_NORMAL},
      {"&View", kIdActualSize, "Actual &Size\tCtrl+0", wxITEM_NORMAL},
      {"&View", wxID_SEPARATOR, "", wxITEM_SEPARATOR},
      {"&View", kIdShowGrid, "Show &Grid\tCtrl+G", wxITEM_CHECK},
      {"&View", kIdShowHiddenTiles, "Show &Hidden Tiles\tCtrl+J", wxITEM_CHECK},
      {"&View", wxID_SEPARATOR, "", wxITEM_SEPARATOR},
      {"&View", kIdCompareWithRom, "&Compare With ROM\u2026", wxITEM_NORMAL},
      {"&View", kIdCompareWithPatch, "Compare With &Patch\u2026", wxITEM_NORMAL},
      {"&View", kIdStopComparing, "S&top Comparing", wxITEM_NORMAL},
      {"&View", kIdNextDifference, "&Next Difference\tF7", wxITEM_NORMAL},
      {"&View", kIdPreviousDifference, "Pre&vious Difference\tShift+F7", wxITEM_NORMAL},
      {"&Tools", ToolBox::IdOf("Pencil"), "&Pencil\tB", wxITEM_RADIO},
      {"&Tools", ToolBox::IdOf("Rectangle"), "&Rectangle\tR", wxITEM_RADIO},
      {"&Tools", ToolBox::IdOf("Fill"), "&Fill\tF", wxITEM_RADIO},
      {"&Tools", ToolBox::IdOf("Select"), "&Select\tS", wxITEM_RADIO},
      {"&Tools", ToolBox::IdOf("Line"), "&Line\tL", wxITEM_RADIO},
      {"&Tools", wxID_SEPARATOR, "", wxITEM_SEPARATOR},
      {"&Tools", kIdSelectAll, "Select &All\tCtrl+Shift+A", wxITEM_NORMAL},
      {"&Level", 5, "&Import Level\tCtrl+I", wxITEM_NORMAL},
      {"&Level", 6, "&Export Level\tCtrl+E", wxITEM_NORMAL},
      {"&Level", wxID_SEPARATOR, "", wxITEM_SEPARATOR},
      {"&Level", 7, "&Import All Levels\tCtrl+V", wxITEM_NORMAL},
      {"&Level", 8, "&Export All Levels\tCtrl+B", wxITEM_NORMAL},
      {"&Level", wxID_SEPARATOR, "", wxITEM_SEPARATOR},
      {"&Level", kIdImportFromTiled, "Import from &Tiled\u2026", wxITEM_NORMAL},
      {"&Level", kIdExportToTiled, "Export t&o Tiled\u2026", wxITEM_NORMAL},
      {"&Level", wxID_SEPARATOR, "", wxITEM_SEPARATOR},
      {"&Level", kIdCopyLevel, "&Copy Level To\u2026", wxITEM_NORMAL},
      {"&Level", kIdSwapLevels, "S&wap With\u2026", wxITEM_NORMAL},
      {"&Level", kIdMoveLevel, "&Move To\u2026", wxITEM_NORMAL},
      {"&Level", kIdClearLevel, "C&lear Level", wxITEM_NORMAL},
      {"&Options", 9, "&Save Test Level Number\tCtrl+T", wxITEM_CHECK},
      {"&Options", wxID_SEPARATOR, "", wxITEM_SEPARATOR},
      {"&Options", 10, "&Offset Dlg At Start\tCtrl+D", wxITEM_CHECK},
      {"&Options", wxID_SEPARATOR, "", wxITEM_SEPARATOR},
      {"&Options", 11, "&Select Emulator\tCtrl+R", wxITEM_NORMAL},
      {"&Options", kIdReuseEmulator, "Re&use Running Emulator", wxITEM_CHECK},
      {"&Options", wxID_SEPARATOR, "", wxITEM_SEPARATOR},
      {"&Options", 21, "&Keep Backups", wxITEM_CHECK},
  };
  wxMenuBar* bar = Frame().GetMenuBar();
  ASSERT_EQ(bar->GetMenuCount(), 6u);
  std::vector<MenuEntry> actual;
  std::vector<std::string> labels;
  for (size_t m = 0; m < bar->GetMenuCount(); ++m) {
    const wxString title = bar->GetMenuLabel(m);
    for (wxMenuItem* item : bar->GetMenu(m)->GetMenuItems()) {
      EXPECT_TRUE(item->GetHelp().empty());
      // Undo and Redo wait for a step, Save As, Create Patch, All Levels, Paste and the comparisons
      // for a loaded ROM, Cut and Copy for a selection, Recent Files for a ROM opened, the steps of
      // a comparison for one under way; every other item is always enabled.
      const int id = item->GetId();
      const bool waits = id == kIdUndo || id == kIdRedo || id == kIdSaveAs || id == kIdCreatePatch ||
                         id == kIdAllLevels || id == kIdRecentFiles || id == kIdCut || id == kIdCopy ||
                         id == kIdPaste || (id >= kIdCompareWithRom && id <= kIdPreviousDifference);
      EXPECT_EQ(item->IsEnabled(), !waits) << item->GetItemLabel();
      labels.push_back(std::string(title.utf8_str()) + "|" + std::string(item->GetItemLabel().utf8_str()));
      actual.push_back({nullptr, item->IsSeparator() ? wxID_SEPARATOR : item->GetId(), nullptr, item->GetKind()});
    }
  }
  ASSERT_EQ(actual.size(), std::size(expected));
  for (size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(labels[i], std::string(expected[i].menu) + "|" + expected[i].label) << i;
    EXPECT_EQ(actual[i].id, expected[i].id) << expected[i].label;
    EXPECT_EQ(actual[i].kind, expected[i].kind) << expected[i].label;
  }
}

TEST_F(MainFrameTest, WindowHasAFixedSizeAndTheButtonColumnInOrder) {
  EXPECT_FALSE(Frame().HasFlag(wxRESIZE_BORDER));
  EXPECT_FALSE(Frame().HasFlag(wxMAXIMIZE_BOX));
  EXPECT_TRUE(Frame().HasFlag(wxMINIMIZE_BOX));
  EXPECT_TRUE(Frame().HasFlag(wxCLOSE_BOX));
  EXPECT_EQ(Frame().GetName(), "frame");
  EXPECT_EQ(Frame().GetClientSize(), Frame().GetSizer()->GetMinSize());
  int lastY = -1;
  for (int id : {kIdLevelUp, kIdLevelDown, kIdSave, kIdTest}) {
    wxWindow* button = Child<wxButton>(id);
    EXPECT_GT(button->GetPosition().y, lastY) << id;
    EXPECT_GT(button->GetPosition().x, Frame().MapView()->GetRect().GetRight()) << id;
    lastY = button->GetPosition().y;
  }
  EXPECT_EQ(Child<wxButton>(kIdLevelUp)->GetPosition().y, Frame().MapView()->GetPosition().y + 52 + 4);
  ASSERT_EQ(Frame().GetIcons().GetIconCount(), 1u);
  const wxIcon icon = Frame().GetIcons().GetIconByIndex(0);
  ASSERT_TRUE(icon.IsOk());
  EXPECT_EQ(icon.GetWidth(), 16);
  EXPECT_EQ(icon.GetHeight(), 16);
  // Black, #FC3800, #FCA048 and #0088FC, and transparent around them.
  wxBitmap bitmap;
  bitmap.CopyFromIcon(icon);
  const wxImage image = bitmap.ConvertToImage();
  std::set<unsigned long> colours;
  int transparent = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      if (image.IsTransparent(x, y)) {
        ++transparent;
      } else {
        colours.insert((unsigned long)image.GetRed(x, y) << 16 | image.GetGreen(x, y) << 8 | image.GetBlue(x, y));
      }
    }
  }
  EXPECT_GT(transparent, 0);
  EXPECT_EQ(colours, (std::set<unsigned long>{0x000000, 0xFC3800, 0xFCA048, 0x0088FC}));
}

// The keys start with the map view; Tab goes on from it through the tool buttons above it, in
// the tools' order, to the current-tile view.
TEST_F(MainFrameTest, TheKeysStartWithTheMapViewAndTabGoesOnThroughTheToolButtons) {
  LoadGeneratedRom(2);
  Frame().Raise();
  PumpEvents(100);
  EXPECT_EQ(wxWindow::FindFocus(), Frame().MapView());
  std::vector<wxWindow*> order;
  for (const ToolSpec& row : ToolSpecs()) order.push_back(Frame().FindWindow(ToolBox::IdOf(row.name)));
  order.push_back(Frame().SelView());
  wxUIActionSimulator input;
  for (wxWindow* next : order) {
    input.Char(WXK_TAB);
    PumpEvents(60);
    EXPECT_EQ(wxWindow::FindFocus(), next) << next->GetLabel();
  }
}

TEST_F(MainFrameTest, SetLevelDoesNothingBeforeARomIsLoaded) {
  Frame().SetLevel(7, true);
  EXPECT_EQ(Slider()->GetValue(), 0);
  EXPECT_EQ(TextLabelled("Editing Level:  8"), nullptr);
}

TEST_F(MainFrameTest, LoadingEnablesTheControlsAndShowsLevelOne) {
  const wxString path = LoadGeneratedRom(2);
  for (int id : {kIdLevelDown, kIdLevelUp, kIdSave}) EXPECT_TRUE(Child<wxButton>(id)->IsEnabled()) << id;
  EXPECT_FALSE(Child<wxButton>(kIdTest)->IsEnabled()) << "no emulator chosen";
  EXPECT_TRUE(Slider()->IsEnabled());
  EXPECT_NE(TextLabelled(path), nullptr);
  EXPECT_NE(TextLabelled("Editing Level:  1"), nullptr);
  EXPECT_EQ(Frame().SelView()->Tile(), 0);
  Frame().EnableTest();
  EXPECT_TRUE(Child<wxButton>(kIdTest)->IsEnabled());
}

TEST_F(MainFrameTest, LoadingWithAnEmulatorKnownEnablesTest) {
  App().Prefs().emulatorPath = "/usr/bin/true";
  LoadGeneratedRom(2);
  EXPECT_TRUE(Child<wxButton>(kIdTest)->IsEnabled());
}

TEST_F(MainFrameTest, SecondLoadReturnsToLevelOneAndKindZero) {
  LoadGeneratedRom(2, "first.nes");
  Frame().SetLevel(6, false);
  Frame().SetCurrentTile(4);
  // An ampersand in the path is shown as it is, not taken for a mnemonic.
  const wxString second = LoadGeneratedRom(3, "R&D second.nes");
  EXPECT_EQ(Frame().CurrentLevel(), 0);
  EXPECT_EQ(Slider()->GetValue(), 0);
  EXPECT_EQ(Frame().SelView()->Tile(), 0);
  EXPECT_EQ(Frame().MapView()->Tile(), 0);
  EXPECT_NE(TextLabelled(second), nullptr);
  EXPECT_NE(TextLabelled("Editing Level:  1"), nullptr);
}

TEST_F(MainFrameTest, SetLevelClampsAndMovesTheSlider) {
  LoadGeneratedRom(2);
  struct Case { int index, shown; };
  for (const Case c : {Case{6, 6}, Case{-5, 0}, Case{99, 49}, Case{50, 49}, Case{-1, 0}, Case{49, 49}}) {
    Frame().SetLevel(c.index, false);
    EXPECT_EQ(Frame().CurrentLevel(), c.shown) << c.index;
    EXPECT_EQ(Slider()->GetValue(), c.shown) << c.index;
    EXPECT_NE(TextLabelled(wxString::Format("Editing Level:  %d", c.shown + 1)), nullptr) << c.index;
  }
}

// Presses a button of the main window as the toolkit reports it.
void Click(int id) {
  wxCommandEvent event(wxEVT_BUTTON, id);
  event.SetEventObject(Child<wxButton>(id));
  Child<wxButton>(id)->GetEventHandler()->ProcessEvent(event);
}

TEST_F(MainFrameTest, LevelButtonsStepAndStopAtTheEnds) {
  LoadGeneratedRom(2);
  Click(kIdLevelDown);
  EXPECT_EQ(Frame().CurrentLevel(), 0);
  Click(kIdLevelUp);
  Click(kIdLevelUp);
  EXPECT_EQ(Frame().CurrentLevel(), 2);
  Click(kIdLevelDown);
  EXPECT_EQ(Frame().CurrentLevel(), 1);
  Frame().SetLevel(49, false);
  // An unchanged level is not redrawn: a cell changed behind the view's back stays unseen.
  const wxImage before = Frame().MapView()->BackBufferImage();
  App().Document().EditLevel(49).cells[0][0] ^= 1;  // (0, 0) never holds a generated sprite
  App().Document().EndStep();
  Click(kIdLevelUp);
  EXPECT_EQ(Frame().CurrentLevel(), 49);
  const wxImage after = Frame().MapView()->BackBufferImage();
  EXPECT_EQ(0, memcmp(before.GetData(), after.GetData(), 448 * 224 * 3));
}

TEST_F(MainFrameTest, EverySliderScrollEventMovesToItsPosition) {
  LoadGeneratedRom(2);
  const wxEventType types[] = {wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_LINEUP,
                               wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN,
                               wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED};
  int position = 3;
  for (wxEventType type : types) {
    wxScrollEvent event(type, kIdLevelSlider, position);
    event.SetEventObject(Slider());
    Slider()->GetEventHandler()->ProcessEvent(event);
    EXPECT_EQ(Frame().CurrentLevel(), position) << type;
    position += 5;
  }
}

TEST_F(MainFrameTest, SliderKeysMoveByPagesAndToTheEnds) {
  LoadGeneratedRom(2);
  Slider()->SetFocus();
  PumpEvents(100);
  wxUIActionSimulator input;
  struct Step { int key, level; };
  for (const Step step : {Step{WXK_PAGEDOWN, 5}, Step{WXK_PAGEDOWN, 10}, Step{WXK_PAGEUP, 5},
                          Step{WXK_END, 49}, Step{WXK_HOME, 0}}) {
    input.Char(step.key);
    PumpEvents(100);
    EXPECT_EQ(Frame().CurrentLevel(), step.level) << step.key;
    EXPECT_EQ(Slider()->GetValue(), step.level) << step.key;
  }
}

TEST_F(MainFrameTest, PickerChoosesTheKindUnderThePointer) {
  struct Case { int x, kind; };
  const Case cases[] = {{0, 0}, {31, 0}, {32, 1}, {100, 3}, {288, 9}, {319, 9}, {320, 0}, {500, 0}, {-1, 0}};
  for (wxEventType button : {wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN}) {
    for (const Case c : cases) {
      Frame().SetCurrentTile(5);
      SendMouse(Frame().TilesetView(), button, c.x, 40);
      EXPECT_EQ(Frame().SelView()->Tile(), c.kind) << c.x;
      EXPECT_EQ(Frame().MapView()->Tile(), c.kind) << c.x;
    }
  }
}

}  // namespace
