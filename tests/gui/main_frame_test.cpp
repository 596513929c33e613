// The main window: start state, menus, layout, level navigation.
#include <wx/button.h>
#include <wx/menu.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include "gui_support.h"
#include "ui/main_frame.h"
#include "ui/map_view.h"
#include "ui/tile_views.h"

namespace {

template <typename T>
T* Child(int id) {
  return dynamic_cast<T*>(Frame().FindWindow(id));
}

wxSlider* Slider() { return Child<wxSlider>(kIdLevelSlider); }

// The static text whose label is `label`, or null.
wxStaticText* TextLabelled(const wxString& label) {
  for (wxWindow* child : Frame().GetChildren().front()->GetChildren()) {
    auto* text = dynamic_cast<wxStaticText*>(child);
    if (text != nullptr && text->GetLabel() == label) return text;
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
