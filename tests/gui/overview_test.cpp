// View > All Levels: the overview of the 50 levels follows the edits and goes to a level on a
// click.
#include <memory>

#include <wx/image.h>
#include <wx/menu.h>

#include "document/level_bit_counts.h"
#include "editor/main_frame.h"
#include "editor/map_view.h"
#include "editor/overview_window.h"
#include "gui_support.h"
#include "saving_support.h"

namespace {

// The sizes are compared first because std::equal takes its length from `a` alone and would read
// beyond a smaller `b`. The data holds three bytes per pixel; an alpha channel is not compared.
bool SamePixels(const wxImage& a, const wxImage& b) {
  return a.GetSize() == b.GetSize() &&
         std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
}

// Levels count from 0 in code and from 1 in the label, so level 2 is labelled 3. The bit count is
// taken from the document at the time of the call, so this has to be called after the edit it is
// meant to reflect.
wxString ExpectedLabel(int level) {
  return wxString::Format("%d", level + 1) + wxString::FromUTF8(" \u00B7 ") +
         wxString::FromUTF8(GroupThousands(App().Document().LevelBits(level))) + " bits";
}

// SetUp loads a ROM and opens the overview through its menu command. The tests then change the
// document or the current level and compare the canvas's thumbnails, labels and scroll position
// from before and after.
class OverviewTest : public EditorTest {
 protected:
  // The ROM has to come first, since the command opens nothing without one. The fatal assertion
  // guards the use of the window on the line after it.
  void SetUp() override {
    EditorTest::SetUp();
    LoadGeneratedRom(4);
    SendCommand(kIdAllLevels);
    PumpEvents();
    ASSERT_NE(Frame().Overview(), nullptr);
    canvas = Frame().Overview()->Canvas();
  }

  // Every thumbnail as it is drawn now.
  std::vector<wxImage> Thumbnails() const {
    std::vector<wxImage> images;
    for (int level = 0; level < kLevelCount; ++level) images.push_back(canvas->ThumbnailImage(level));
    return images;
  }

  // The levels whose thumbnails differ between two moments.
  static std::vector<int> Differing(const std::vector<wxImage>& a, const std::vector<wxImage>& b) {
    // Level indices from 0, in ascending order, so the result can be compared with a literal list.
    std::vector<int> levels;
    for (int level = 0; level < kLevelCount; ++level)
      if (!SamePixels(a[level], b[level])) levels.push_back(level);
    return levels;
  }

  // Takes a point in the coordinates of ThumbnailRect, which ignore scrolling, and converts it to
  // window coordinates: with the canvas scrolled down by 100 pixels, y 300 becomes 200.
  void Click(const wxPoint& unscrolled) {
    const wxPoint at = canvas->CalcScrolledPosition(unscrolled);
    SendMouse(canvas, wxEVT_LEFT_DOWN, at.x, at.y);
    SendMouse(canvas, wxEVT_LEFT_UP, at.x, at.y);
  }

  MirkOverviewCanvas* canvas = nullptr;
};

TEST_F(OverviewTest, ShowsEveryLevelWithItsNumberAndBitsAndFollowsAStroke) {
  EXPECT_TRUE(Frame().Overview()->IsShown());
  EXPECT_EQ(Frame().Overview()->GetTitle(), "All Levels");
  EXPECT_EQ(Frame().Overview()->GetParent(), &Frame());
  for (int level = 0; level < kLevelCount; ++level) {
    // A quarter of the map's 448 by 224 pixels each way, which leaves 4 by 4 pixels for a cell.
    EXPECT_EQ(canvas->ThumbnailImage(level).GetSize(), wxSize(112, 56)) << level;
    EXPECT_EQ(canvas->Label(level), ExpectedLabel(level)) << level;
  }
  EXPECT_EQ(canvas->ShownLevel(), 0);

  // A stroke across row 6 of level 3 on the map, with real mouse events.
  Frame().SetLevel(2, false);
  EXPECT_EQ(canvas->ShownLevel(), 2);
  const std::vector<wxImage> before = Thumbnails();
  const wxString labelBefore = canvas->Label(2);
  MirkMap* map = Frame().MapView();
  Frame().SetCurrentTile(7);
  // The 8 added to both coordinates aims at the middle of a 16-pixel cell: row 6 is hit at y 104.
  SendMouse(map, wxEVT_LEFT_DOWN, 8, 6 * 16 + 8);
  // One motion event per column, because the map doesn't paint cells that the pointer passes
  // without an event.
  for (int x = 1; x < kColumns; ++x) SendMouse(map, wxEVT_MOTION, 16 * x + 8, 6 * 16 + 8, true);
  SendMouse(map, wxEVT_LEFT_UP, 27 * 16 + 8, 6 * 16 + 8);
  EXPECT_EQ(Differing(before, Thumbnails()), std::vector<int>{2});
  EXPECT_EQ(canvas->Label(2), ExpectedLabel(2));

  // A single undo takes back the whole stroke, all of its cells being one step.
  SendCommand(kIdUndo);
  EXPECT_TRUE(Differing(before, Thumbnails()).empty()) << "undo draws the level as it was";
  EXPECT_EQ(canvas->Label(2), labelBefore);
  SendCommand(kIdRedo);
  EXPECT_EQ(Differing(before, Thumbnails()), std::vector<int>{2});
  PumpEvents();  // and it paints
}

TEST_F(OverviewTest, FollowsLevelOperationsAndLoadsAndGoesToALevelOnAClick) {
  // Levels 0 and 9 are both cleared, which makes their records equal; their thumbnails must then
  // match whatever the levels held before.
  SendCommand(kIdClearLevel);
  const wxImage cleared = canvas->ThumbnailImage(0);
  Frame().SetLevel(9, false);
  SendCommand(kIdClearLevel);
  EXPECT_TRUE(SamePixels(canvas->ThumbnailImage(9), cleared)) << "the same records draw the same";

  Click(canvas->ThumbnailRect(12).GetTopLeft() + wxPoint(5, 5));
  EXPECT_EQ(Frame().CurrentLevel(), 12);
  EXPECT_EQ(canvas->ShownLevel(), 12);
  // GetBottomRight is the last pixel inside the thumbnail, so 5 more to the right lands outside
  // it, while the same corner of level 49 below still counts as a hit.
  Click(canvas->ThumbnailRect(12).GetBottomRight() + wxPoint(5, 0));  // a gap: nothing
  EXPECT_EQ(Frame().CurrentLevel(), 12);
  Click(canvas->ThumbnailRect(49).GetBottomRight());
  EXPECT_EQ(Frame().CurrentLevel(), 49);

  // Another ROM, other graphics: every thumbnail is drawn anew, and level 1 is shown.
  const std::vector<wxImage> before = Thumbnails();
  LoadGeneratedRom(6, "other.nes");
  EXPECT_EQ(Differing(before, Thumbnails()).size(), static_cast<std::size_t>(kLevelCount));
  EXPECT_EQ(canvas->ShownLevel(), 0);
  for (int level = 0; level < kLevelCount; ++level) EXPECT_EQ(canvas->Label(level), ExpectedLabel(level));

  // Closing hides it; the menu shows it again.
  MirkOverview* overview = Frame().Overview();
  // Closing only hides the window, so the pointer stays valid and the menu command must bring back
  // the same object instead of making a second one.
  overview->Close();
  PumpEvents();
  EXPECT_FALSE(overview->IsShown());
  SendCommand(kIdAllLevels);
  EXPECT_EQ(Frame().Overview(), overview);
  EXPECT_TRUE(overview->IsShown());
}

TEST_F(OverviewTest, ScrollsTheFramedLevelIntoView) {
  MirkOverview* overview = Frame().Overview();
  // Shrinks the height to the minimum and keeps the width, so that the levels can't all fit; the
  // scrolling checks would prove nothing otherwise.
  overview->SetClientSize(wxSize(overview->GetClientSize().x, overview->GetMinClientSize().y));
  PumpEvents();
  // Only the position needs converting, as scrolling doesn't change the size. Contains asks for
  // the whole thumbnail, so one that is cut off at the edge counts as out of view.
  const auto inView = [this](int level) {
    wxRect place = canvas->ThumbnailRect(level);
    place.SetPosition(canvas->CalcScrolledPosition(place.GetPosition()));
    return wxRect(canvas->GetClientSize()).Contains(place);
  };
  ASSERT_TRUE(inView(0));
  ASSERT_FALSE(inView(49)) << "the window shows a part of the levels";

  // The last level is reached by the menu command from the one before, so that this way of
  // changing levels is covered besides SetLevel.
  Frame().SetLevel(48, false);
  SendCommand(kIdLevelUp);
  EXPECT_TRUE(inView(49));
  Frame().SetLevel(22, false);
  EXPECT_TRUE(inView(22));
  Frame().SetLevel(0, false);
  EXPECT_TRUE(inView(0));

  // Opened again while the main window shows a level out of its view.
  overview->Close();
  // The level changes while the overview is hidden, so opening it again has to bring the new level
  // into view.
  Frame().SetLevel(40, false);
  SendCommand(kIdAllLevels);
  PumpEvents();
  EXPECT_TRUE(inView(40));
}

using NoRomOverviewTest = EditorTest;

// The window doesn't exist until the command first succeeds, so a null Overview shows that the
// command was ignored.
TEST_F(NoRomOverviewTest, AllLevelsIsDisabledUntilARomIsLoaded) {
  EXPECT_FALSE(Frame().GetMenuBar()->IsEnabled(kIdAllLevels));
  SendCommand(kIdAllLevels);  // a command that arrives all the same opens nothing
  EXPECT_EQ(Frame().Overview(), nullptr);
  LoadGeneratedRom();
  EXPECT_TRUE(Frame().GetMenuBar()->IsEnabled(kIdAllLevels));
  SendCommand(kIdAllLevels);
  EXPECT_NE(Frame().Overview(), nullptr);
}

}  // namespace
