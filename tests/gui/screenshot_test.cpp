// Pictures of the main window for a person to look at: build/screenshots/*.png.
#include <wx/filename.h>

#include "editor/main_frame.h"
#include "gui_support.h"

namespace {

using ScreenshotTest = EditorTest;

TEST_F(ScreenshotTest, MainWindowBeforeAndAfterALevelIsShown) {
  SaveScreenshot("main-window-no-rom");
  LoadGeneratedRom(21);
  Frame().SetLevel(4, false);
  Frame().SetCurrentTile(8);
  SaveScreenshot("main-window-level-5");
  for (const char* name : {"main-window-no-rom", "main-window-level-5"}) {
    EXPECT_TRUE(wxFileName::FileExists(wxString(MIRK_BUILD_DIR) + "/screenshots/" + name + ".png")) << name;
  }
}

}  // namespace
