// The main window on a screen of any size: at every zoom it lies within the display's work area
// and no two of its texts overlap; Zoom In stops at the largest zoom that fits. ctest runs
// these on screens of 800x600, 1024x768 and 1600x1200 too.
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/stattext.h>

#include "editor/main_frame.h"
#include "editor/map_view.h"
#include "editor/view_options.h"
#include "gui_support.h"
#include "saving_support.h"

namespace {

using WindowFitTest = EditorTest;

std::string Describe(const wxRect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height) + ")";
}

// The controls of the main window's panel, in screen coordinates.
std::vector<std::pair<wxWindow*, wxRect>> Controls() {
  std::vector<std::pair<wxWindow*, wxRect>> controls;
  wxWindow* panel = Frame().MapView()->GetParent();
  for (wxWindow* child : panel->GetChildren()) {
    if (child->IsShown()) controls.emplace_back(child, child->GetScreenRect());
  }
  return controls;
}

TEST_F(WindowFitTest, EveryZoomKeepsTheWindowOnTheScreenAndItsTextsApart) {
  LoadGeneratedRom(2);
  const wxRect area = wxDisplay(&Frame()).GetClientArea();
  int reached = 0;
  for (int zoom = MirkMap::kMinZoom; zoom <= MirkMap::kMaxZoom; ++zoom) {
    Frame().Views().SetZoom(zoom);
    PumpEvents(100);
    const int shown = Frame().Views().Zoom();
    EXPECT_LE(shown, zoom);
    if (shown < zoom) {
      EXPECT_EQ(shown, reached) << "it stays at the largest zoom that fits";
      EXPECT_TRUE(Frame().StatusText().StartsWith(wxString::Format(L"Zoom In stops at %d\u00D7", shown)))
          << Frame().StatusText();
    }
    reached = shown;
    EXPECT_TRUE(area.Contains(Frame().GetScreenRect()))
        << "zoom " << zoom << ": window " << Frame().GetScreenRect().GetSize().x << "x"
        << Frame().GetScreenRect().GetSize().y << " on a work area " << area.width << "x" << area.height;
    const wxRect panel = Frame().MapView()->GetParent()->GetScreenRect();
    const auto controls = Controls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
      EXPECT_TRUE(panel.Contains(controls[i].second)) << "zoom " << zoom << ": " << controls[i].first->GetName()
                                                     << " " << controls[i].first->GetLabel();
      for (std::size_t j = i + 1; j < controls.size(); ++j) {
        // Texts: the map view's frame may meet the budget line's first row, which draws nothing.
        if (!controls[i].first->IsKindOf(wxCLASSINFO(wxStaticText)) ||
            !controls[j].first->IsKindOf(wxCLASSINFO(wxStaticText))) {
          continue;
        }
        EXPECT_FALSE(controls[i].second.Intersects(controls[j].second))
            << "zoom " << zoom << ": " << controls[i].first->GetClassInfo()->GetClassName() << " "
            << controls[i].first->GetLabel() << " " << Describe(controls[i].second) << " / "
            << controls[j].first->GetClassInfo()->GetClassName() << " " << controls[j].first->GetLabel() << " "
            << Describe(controls[j].second);
      }
    }
  }
  // Zoom In greys out where the next zoom would not fit, and a request beyond it is refused.
  const int largest = Frame().Views().Zoom();
  EXPECT_FALSE(Frame().GetMenuBar()->IsEnabled(kIdZoomIn));
  SendCommand(kIdZoomIn);
  EXPECT_EQ(Frame().Views().Zoom(), largest);
  EXPECT_TRUE(area.Contains(Frame().GetScreenRect()));
  for (int zoom = MirkMap::kMinZoom; zoom < largest; ++zoom) {
    Frame().Views().SetZoom(zoom);
    EXPECT_TRUE(Frame().GetMenuBar()->IsEnabled(kIdZoomIn)) << "zoom " << zoom;
  }
}

}  // namespace
